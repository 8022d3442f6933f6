#pragma once

#include "sdk/analytics/tracking_value.h"

#include <string>
#include <vector>

namespace Varnel::Analytics {

// The framework's older analytics interface, kept beside the analytics hub
// for game features that still speak it.
class IAnalytic {
public:
    virtual ~IAnalytic() = default;

    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool value) = 0;
    virtual void Init(const std::vector<std::string>& parameters) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    virtual void TrackEvent(const std::string& eventName,
                            const VarnelSDK::Runtime::Analytics::ParameterMap& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

} // namespace Varnel::Analytics
