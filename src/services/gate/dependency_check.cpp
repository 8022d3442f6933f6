/*
 * Simulates an asynchronous dependency check that answers with a configured status.
 * CheckAndFixDependenciesAsync queues a check with its due time and frame, and Pump, run by the
 * frame loop, calls the completions that have come due. The settings and the queue are shared
 * without a lock, so all calls must come from the thread that runs the frame loop.
 */
#include "services/gate/dependency_check.h"

#include "engine/loop/player_loop.h"
#include "engine/time/time.h"
#include "services/lifetime/services_state.h"

#include <vector>

namespace services {

namespace {

// The status is stored when the check starts, so a later Configure affects only checks started
// after it.
struct PendingCheck {
    double dueSec;
    int startFrame;
    DependencyStatus status;
    std::function<void(DependencyStatus)> done;
};

struct CheckState {
    DependencyCheckSettings settings;
    std::vector<PendingCheck> pending;
};

// Plain access to the state; ResetDependencyCheck uses it so that a reset does not wire the pump.
CheckState& Checks() {
    // Never destroyed: the frame loop may pump during static teardown.
    static CheckState& state = *new CheckState;
    return state;
}

// The checks, with their pump wired into the frame on first use only.
CheckState& State() {
    static const bool wired = [] {
        engine::PlayerLoop::AddSystem(engine::LoopPhase::PreUpdate, "DependencyCheck",
                                      [] { DependencyCheck::Pump(); });
        return true;
    }();
    (void)wired;
    return Checks();
}

} // namespace

const char* DependencyStatusName(DependencyStatus status) {
    // There is no default label, so compilers can warn when a new enumerator is not handled.
    // UnavailableOther and any value outside the enum reach the final return.
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

void DependencyCheck::Configure(DependencyCheckSettings settings) {
    // A negative delay is stored as zero, so settings() returns 0 after a Configure with -1.
    if (settings.delaySec < 0.0)
        settings.delaySec = 0.0;
    State().settings = std::move(settings);
}

DependencyCheckSettings DependencyCheck::settings() {
    return State().settings;
}

bool DependencyCheck::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done,
                                                   std::string* error) {
    CheckState& s = State();
    // A non-empty startError means the check never starts: done is not kept or called, and the
    // caller learns of it only from the false result and the optional error text.
    if (!s.settings.startError.empty()) {
        if (error)
            *error = s.settings.startError;
        return false;
    }
    s.pending.push_back({engine::Time::unscaledTimeAsDouble() + s.settings.delaySec,
                         engine::Time::frameCount(), s.settings.status, std::move(done)});
    return true;
}

int DependencyCheck::PendingCount() {
    return static_cast<int>(State().pending.size());
}

void DependencyCheck::Pump() {
    CheckState& s = State();
    if (s.pending.empty())
        return;
    const double now = engine::Time::unscaledTimeAsDouble();
    const int frame = engine::Time::frameCount();
    std::vector<PendingCheck> due;
    std::erase_if(s.pending, [&](PendingCheck& check) {
        // A check started in the current frame waits even with zero delay, so a completion never
        // runs in the frame of its request. One started at time 3 in frame 20 with a delay of 0.5
        // is due from 3.5, and from frame 21 at the earliest.
        if (check.dueSec > now || check.startFrame >= frame)
            return false;
        due.push_back(std::move(check));
        return true;
    });
    // Runs over the separate due list after the queue has been updated, so a completion may start
    // another check, which appends to s.pending, without disturbing this loop.
    for (PendingCheck& check : due) {
        if (check.done)
            engine::CallGuarded("DependencyCheck", "a check's completion", [&] { check.done(check.status); });
    }
}

} // namespace services

void services_state::ResetDependencyCheck() {
    services::CheckState& state = services::Checks();
    state.settings = {};
    // Waiting completions are dropped without being called; the pump stays wired and returns early
    // on the empty queue.
    state.pending.clear();
}
