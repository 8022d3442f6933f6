/*
 * Keeps one mutex-guarded list of callables that other threads append to and the frame loop swaps
 * out and runs without holding the lock.
 */
#include "engine/routines/main_thread_queue.h"

#include "engine/loop/player_loop.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

QueueState& State() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static QueueState& state = *new QueueState;
    return state;
}

} // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    // Calling an empty std::function throws std::bad_function_call, so one is dropped here.
    if (!work)
        return;
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    s.pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    QueueState& s = State();
    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap. A task may therefore call Post without deadlocking; its
        // work lands in the emptied list and waits for the next Drain.
        std::lock_guard lock(s.mutex);
        work.swap(s.pending);
    }
    for (auto& task : work)
        CallGuarded("MainThreadQueue", "a posted task", task);
}

int MainThreadQueue::PendingCount() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.pending.size());
}

void MainThreadQueue::Clear() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
}

} // namespace engine
