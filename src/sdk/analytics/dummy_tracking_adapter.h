#pragma once

#include "sdk/analytics/tracking_adapter.h"

namespace VarnelSDK::Runtime::Analytics {

// A console-only adapter for looking at events while developing; nothing
// registers it by default. Its lines go straight to the console.
class DummyTrackingAdapter final : public TrackingAdapter {
public:
    void Init(std::shared_ptr<const UlvTrackingSettings> settings) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const ParameterMap& parameters) override;
    void LogEvent(const std::string& eventName, const ParameterList& parameters) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
};

} // namespace VarnelSDK::Runtime::Analytics
