#pragma once

#include "sdk/analytics/legacy/i_analytic.h"

#include <atomic>
#include <memory>

namespace Varnel::Analytics {

// The older interface over the analytics service. Events without parameters
// are dropped while the services gate is closed; events with parameters wait
// on the gate.
class FirebaseAnalytics final : public IAnalytic {
public:
    bool InitSuccess() const override { return isInitSuccess->load(); }
    void SetInitSuccess(bool value) override { isInitSuccess->store(value); }
    // The texts are not read.
    void Init(const std::vector<std::string>& parameters) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName,
                    const VarnelSDK::Runtime::Analytics::ParameterMap& parameters) override;
    void ApplicationOnPause(bool) override {}

    std::string mUDID;

private:
    // Shared with work waiting on the gate, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> isInitSuccess = std::make_shared<std::atomic<bool>>(false);
};

} // namespace Varnel::Analytics
