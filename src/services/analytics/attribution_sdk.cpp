/*
 * Simulates the start and the callbacks of an attribution SDK. Start checks the settings and
 * token, records the start through AttributionService, then uses LaterQueue to report the session
 * success and, after it, the attribution. Settings and the started flag share one mutex, which is
 * released before other services are called.
 */
#include "services/analytics/attribution_sdk.h"

#include "engine/core/log.h"
#include "services/analytics/later_queue.h"
#include "services/lifetime/services_state.h"

#include <mutex>

namespace services {
namespace {

struct SdkState {
    std::mutex mutex;
    AttributionSdkSettings settings;
    bool isStarted = false;
};

SdkState& State() {
    static SdkState state;
    return state;
}

} // namespace

void AttributionSdk::Configure(AttributionSdkSettings settings) {
    SdkState& state = State();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(settings);
}

AttributionSdkSettings AttributionSdk::settings() {
    SdkState& state = State();
    std::lock_guard lock(state.mutex);
    return state.settings;
}

bool AttributionSdk::Start(AttributionConfig config, AttributionCallbacks callbacks) {
    SdkState& state = State();
    AttributionSdkSettings settings;
    {
        std::lock_guard lock(state.mutex);
        if (state.isStarted) {
            engine::Debug::LogWarning("Attribution: the service is already started; second start ignored");
            return false;
        }
        // Copies the settings under the lock, so the rest of Start works on one consistent set
        // even if Configure runs meanwhile.
        settings = state.settings;
        // Returns with isStarted still false, so a later call with a token, or after the failing
        // flag is cleared, can succeed.
        if (settings.isFailing || config.appToken.empty()) {
            engine::Debug::LogWarning(config.appToken.empty()
                                          ? "Attribution: no app token; service not started"
                                          : "Attribution: the service refused to start");
            return false;
        }
        // Set under the same lock as the check above, so two simultaneous calls cannot both start
        // the service.
        state.isStarted = true;
    }
    if (!settings.isRelease) {
        config.environment = "sandbox";
    }
    AttributionService::Start(config);
    // The nested braces make nlohmann build an object, {"adid": deviceId}, not an array.
    const nlohmann::ordered_json session = {{"adid", settings.deviceId}};
    LaterQueue::Schedule(settings.attributionDelaySec,
                         [session, callbacks, attribution = settings.attribution] {
                             if (callbacks.onSessionSuccess) {
                                 callbacks.onSessionSuccess(session);
                             }
                             // Scheduled from inside the first callback's work, so LaterQueue
                             // holds it for a later frame. With the default delay of 1 and a start
                             // at time 5, the session success comes on the first later frame at or
                             // after 6, the attribution on a frame after that.
                             LaterQueue::Schedule(0.0, [callbacks, attribution] {
                                 if (callbacks.onAttributionChanged) {
                                     callbacks.onAttributionChanged(attribution);
                                 }
                             });
                         });
    return true;
}

bool AttributionSdk::isStarted() {
    SdkState& state = State();
    std::lock_guard lock(state.mutex);
    return state.isStarted;
}

void AttributionSdk::GetAttribution(std::function<void(const nlohmann::ordered_json& attribution)> done) {
    // Here now is a copy of the settings, not a time. The answer is therefore the attribution as
    // configured at the call; before a start, done is dropped and never called.
    const AttributionSdkSettings now = settings();
    if (!isStarted() || !done) {
        return;
    }
    LaterQueue::Schedule(0.0, [done, attribution = now.attribution] { done(attribution); });
}

} // namespace services

void services_state::ResetAttributionSdk() {
    services::SdkState& state = services::State();
    std::lock_guard lock(state.mutex);
    state.settings = {};
    state.isStarted = false;
}
