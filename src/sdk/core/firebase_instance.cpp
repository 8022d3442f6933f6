#include "sdk/core/firebase_instance.h"

#include "engine/loop/player_loop.h"
#include "services/analytics/analytics_service.h"
#include "services/gate/dependency_check.h"

#include "sdk/core/varnel_logger.h"
#include "sdk/lifetime/sdk_state.h"

#include <optional>
#include <string>
#include <utility>

namespace VarnelSDK::Runtime::Core {

using VarnelDebug::LogObjects;
using VarnelDebug::VarnelLogger;

namespace {

// The core's default app, as far as the game needs it: it exists.
struct CoreApp {};

struct GateState {
    std::optional<CoreApp> _firebaseInstance;
    bool _isInitializing = false;
    std::vector<std::function<void()>> OnInitSuccessEvent;
    // Bumped on every reset, so that a check started in an earlier world
    // cannot open the gate of a later one.
    int generation = 0;
};

GateState& State() {
    static GateState& state = *new GateState;
    return state;
}

void RunQueued(std::vector<std::function<void()>> queued) {
    for (auto& callback : queued)
        if (callback)
            engine::CallGuarded("FirebaseInstance", "a queued callback", callback);
}

} // namespace

bool FirebaseInstance::HasInstance() {
    return State()._firebaseInstance.has_value();
}

void FirebaseInstance::TryCall(std::function<void()> callback) {
    GateState& s = State();
    if (HasInstance()) {
        VarnelLogger::LogInfo("Instance already exists. Call event");
        if (callback)
            engine::CallGuarded("FirebaseInstance", "a callback", callback);
        return;
    }
    if (s._isInitializing) {
        VarnelLogger::LogInfo("Instance is initializing. Push event to pending stack");
        s.OnInitSuccessEvent.push_back(std::move(callback));
        return;
    }
    VarnelLogger::LogInfo("Initializing Firebase Instance");
    s._isInitializing = true;
    s.OnInitSuccessEvent.push_back(std::move(callback));
    Init();
}

void FirebaseInstance::Init() {
    const int generation = State().generation;
    std::string error;
    const bool isStarted = services::DependencyCheck::CheckAndFixDependenciesAsync(
        [generation](services::DependencyStatus status) {
            if (State().generation == generation)
                OnCheckCompleted(static_cast<int>(status));
        },
        &error);
    if (!isStarted) {
        VarnelLogger::LogError(LogObjects{"Firebase initialization failed:", error});
        State()._isInitializing = false;
    }
}

void FirebaseInstance::OnCheckCompleted(int statusValue) {
    GateState& s = State();
    const auto status = static_cast<services::DependencyStatus>(statusValue);
    // The queue is taken and the check marked finished before any callback
    // runs: work a callback offers then either runs at once (gate open) or
    // starts a fresh check, instead of landing in a queue being emptied.
    std::vector<std::function<void()>> queued = std::exchange(s.OnInitSuccessEvent, {});
    s._isInitializing = false;
    if (status == services::DependencyStatus::Available) {
        s._firebaseInstance = CoreApp{};
        services::AnalyticsService::SetAnalyticsCollectionEnabled(true);
        RunQueued(std::move(queued));
        VarnelLogger::LogInfo("Firebase Available!");
    } else {
        RunQueued(std::move(queued));
        VarnelLogger::LogInfo(std::string("Could not resolve all Firebase dependencies: ") +
                              services::DependencyStatusName(status));
    }
}

} // namespace VarnelSDK::Runtime::Core

void sdk_state::ResetFirebaseInstance() {
    using namespace VarnelSDK::Runtime::Core;
    GateState& st = State();
    const int generation = st.generation + 1;
    st = GateState{};
    st.generation = generation;
}
