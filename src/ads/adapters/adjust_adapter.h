#pragma once

#include "sdk/analytics/tracking_adapter.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace VarnelSDK::Runtime::Analytics::Adapters {

// The attribution back-end behind the analytics hub: starts the attribution
// service with the settings' app token, forwards attribution events and ad
// revenue to it, and turns the attribution it answers into user properties.
// The service's answers may lack members or hold the wrong kinds: what can be
// read is set, the rest is logged.
class AdjustAdapter : public MmpAdapter {
public:
    AdjustAdapter() = default;
    // Runs Init.
    explicit AdjustAdapter(std::shared_ptr<const UlvTrackingSettings> settings);

    void Init(std::shared_ptr<const UlvTrackingSettings> settings) override;
    // Whether the last Init started the service.
    bool isStarted() const { return hasStarted; }
    const std::string& AppToken() const { return _adjustSettings.appTokenAndroid; }

    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const ParameterMap& parameters) override;
    void LogEvent(const std::string& eventName, const ParameterList& parameters) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;
    void TrackAdRevenue(AdNetworkType source, double revenue, const std::string& adNetwork,
                        const std::string& adUnit, const std::string& placement) override;
    void TrackAdRevenue(const std::string& source, double revenue, const std::string& adNetwork,
                        const std::string& adUnit, const std::string& placement) override;

    // The service's callbacks.
    static void OnSessionSuccess(const nlohmann::ordered_json& data);
    static void SetAttribution(const nlohmann::ordered_json& attribution);

private:
    AdjustSettings _adjustSettings;
    bool hasStarted = false;
};

} // namespace VarnelSDK::Runtime::Analytics::Adapters
