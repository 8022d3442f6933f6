/*
 * Holds callbacks until their delay has passed and a later frame has begun, then runs them from
 * the frame loop. Schedule stores each with its due time and the current frame number; Pump takes
 * out the due ones under the mutex and calls them after releasing it.
 */
#include "services/analytics/later_queue.h"

#include "engine/loop/player_loop.h"
#include "engine/time/time.h"
#include "services/lifetime/services_state.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace services {
namespace {

struct Entry {
    double dueSec;
    int askedFrame;
    std::function<void()> work;
};

struct QueueState {
    std::mutex mutex;
    std::vector<Entry> entries;
};

// Gives the queue without wiring the pump, which lets ResetLaterQueue clear it without adding a
// system to the frame loop.
QueueState& Entries() {
    static QueueState state;
    return state;
}

// The queue, with its pump wired into the frame on first use only: a run
// that never schedules anything carries no pump.
QueueState& State() {
    static const bool wired = [] {
        engine::PlayerLoop::AddSystem(engine::LoopPhase::PreUpdate, "LaterQueue", [] { LaterQueue::Pump(); });
        return true;
    }();
    (void)wired;
    return Entries();
}

} // namespace

// A negative delay counts as zero. The work must be callable, since Pump invokes it without
// checking.
void LaterQueue::Schedule(double delaySec, std::function<void()> work) {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    state.entries.push_back({engine::Time::unscaledTimeAsDouble() + std::max(0.0, delaySec),
                             engine::Time::frameCount(), std::move(work)});
}

int LaterQueue::PendingCount() {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<int>(state.entries.size());
}

void LaterQueue::Pump() {
    QueueState& state = State();
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(state.mutex);
        const double now = engine::Time::unscaledTimeAsDouble();
        const int frame = engine::Time::frameCount();
        // Both conditions are needed: with zero delay the time test alone could pass in the frame
        // that asked. Work asked in frame 7 runs in frame 8 at the earliest.
        auto isDue = [&](const Entry& e) { return e.dueSec <= now && e.askedFrame < frame; };
        std::vector<Entry> waiting;
        // Keeps the order of scheduling in both lists, so work due together runs in the order it
        // was asked for, not by due time.
        for (Entry& e : state.entries) {
            if (isDue(e)) {
                due.push_back(std::move(e.work));
            } else {
                waiting.push_back(std::move(e));
            }
        }
        state.entries = std::move(waiting);
    }
    // Outside the lock: work may schedule more.
    for (const std::function<void()>& work : due) {
        work();
    }
}

} // namespace services

void services_state::ResetLaterQueue() {
    services::QueueState& state = services::Entries();
    std::lock_guard lock(state.mutex);
    // Drops waiting work without calling it; work that a running Pump has already taken out still
    // runs.
    state.entries.clear();
}
