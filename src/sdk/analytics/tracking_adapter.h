#pragma once

#include "sdk/analytics/tracking_names.h"
#include "sdk/analytics/tracking_value.h"
#include "sdk/analytics/ulv_tracking_settings.h"

#include <atomic>
#include <memory>
#include <string>

namespace VarnelSDK::Runtime::Analytics {

// One analytics back-end behind the hub. The hub calls it on the caller's
// thread, with event names already stripped of blanks. An adapter reports a
// failure by throwing a std::exception; the hub logs it and goes on with the
// next adapter, so a failing back-end never stops the game or the others.
class TrackingAdapter {
public:
    virtual ~TrackingAdapter() = default;

    // The base keeps the settings (which may be none).
    virtual void Init(std::shared_ptr<const UlvTrackingSettings> settings);
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const ParameterMap& parameters) = 0;
    virtual void LogEvent(const std::string& eventName, const ParameterList& parameters) = 0;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;

    const std::shared_ptr<const UlvTrackingSettings>& settings() const { return trackingSettings; }
    bool InitSuccess() const { return initSuccess->load(); }
    void SetInitSuccess(bool value) { initSuccess->store(value); }

protected:
    // Shared with work queued on the services gate, which may run after the
    // adapter is gone.
    std::shared_ptr<std::atomic<bool>> initSuccessFlag() const { return initSuccess; }

private:
    std::shared_ptr<const UlvTrackingSettings> trackingSettings;
    std::shared_ptr<std::atomic<bool>> initSuccess = std::make_shared<std::atomic<bool>>(false);
};

// An attribution back-end: also receives ad revenue, in currency units.
class MmpAdapter : public TrackingAdapter {
public:
    virtual void TrackAdRevenue(AdNetworkType source, double revenue, const std::string& adNetwork,
                                const std::string& adUnit, const std::string& placement) = 0;
    virtual void TrackAdRevenue(const std::string& source, double revenue, const std::string& adNetwork,
                                const std::string& adUnit, const std::string& placement) = 0;
};

// An attribution back-end this build does not ship: accepts everything, does nothing.
class AirBridgeAdapter final : public MmpAdapter {
public:
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const ParameterMap&) override {}
    void LogEvent(const std::string&, const ParameterList&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void TrackAdRevenue(AdNetworkType, double, const std::string&, const std::string&,
                        const std::string&) override {}
    void TrackAdRevenue(const std::string&, double, const std::string&, const std::string&,
                        const std::string&) override {}
};

} // namespace VarnelSDK::Runtime::Analytics
