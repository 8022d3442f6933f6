#pragma once

#include "sdk/analytics/legacy/i_analytic.h"

namespace Varnel::Analytics {

// The older interface over the attribution service.
class AdjustAnalytics final : public IAnalytic {
public:
    bool InitSuccess() const override { return isInitSuccess; }
    void SetInitSuccess(bool value) override { isInitSuccess = value; }
    // parameters[0] is the app token; the service starts in production, with
    // its logs suppressed, without sending in the background and with
    // deferred deep links opened. No token: logged, nothing started.
    void Init(const std::vector<std::string>& parameters) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string&, const VarnelSDK::Runtime::Analytics::ParameterMap&) override {}
    void ApplicationOnPause(bool) override {}

    std::string mUDID;

private:
    bool isInitSuccess = false;
};

} // namespace Varnel::Analytics
