#pragma once

#include "services/analytics/analytics_service.h"

#include "sdk/analytics/tracking_adapter.h"

#include <memory>
#include <string>
#include <vector>

namespace VarnelSDK::Runtime::Analytics {

// The analytics adapter over the analytics service. Until the services gate
// is open its calls wait on the gate, in call order; afterwards they go to the
// service at once. A call the service refuses or cannot record throws (the
// hub logs it); one that fails after waiting on the gate is logged here.
class FirebaseTrackingAdapter final : public TrackingAdapter {
public:
    explicit FirebaseTrackingAdapter(std::shared_ptr<const UlvTrackingSettings> settings = nullptr);

    // Does not keep the settings: with the gate closed it waits on the gate
    // and sets InitSuccess when the gate completes.
    void Init(std::shared_ptr<const UlvTrackingSettings> settings) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const ParameterMap& parameters) override;
    void LogEvent(const std::string& eventName, const ParameterList& parameters) override;
    // A null or empty value is sent as "none".
    void SetUserProperty(const std::string& key, const std::string& value) override;

    // How one value reaches the service: null as "none", text as text, any
    // integer as a 64-bit integer, float and double as double, anything else
    // as its text ("True"/"False", a member's name).
    static services::AnalyticsValue ConvertValue(const TrackingValue& value);

private:
    // Sends now when the services are up, else through the start-up gate once its check has run.
    static void SendWhenReady(const std::string& eventName,
                              std::vector<services::AnalyticsParameter> parameters);
    static void Send(const std::string& eventName, std::vector<services::AnalyticsParameter> parameters);
};

} // namespace VarnelSDK::Runtime::Analytics
