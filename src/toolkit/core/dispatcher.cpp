/*
 * Carries actions from worker threads to the frame loop: BeginInvoke appends under lockWord, and
 * Update empties the queue under the same lock, then runs the actions after releasing it. The
 * current instance sits in a static reference that Awake claims and the reset function clears.
 */
#include "toolkit/core/dispatcher.h"

#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <thread>
#include <utility>
#include <vector>

namespace Varnel {
namespace {

engine::Ref<Dispatcher>& CurrentRef() {
    static engine::Ref<Dispatcher> current;
    return current;
}

} // namespace

Dispatcher* Dispatcher::Current() {
    return CurrentRef().Get();
}

void Dispatcher::SetCurrent(Dispatcher* dispatcher) {
    CurrentRef() = dispatcher;
}

void Dispatcher::Awake() {
    Dispatcher* previous = Current();
    if (previous != nullptr && previous != this) {
        engine::Object::Destroy(previous);
    }
    SetCurrent(this);
}

void Dispatcher::BeginInvoke(std::function<void()> action) {
    while (lockWord.exchange(1, std::memory_order_acquire) != 0) {
        std::this_thread::yield();
    }
    queue.push_back(std::move(action));
    isPending.store(true, std::memory_order_relaxed);
    lockWord.store(0, std::memory_order_release);
}

void Dispatcher::Update() {
    // A relaxed read is enough, since the queue itself is touched only under lockWord; a stale
    // false merely delays the actions to a later frame.
    if (!isPending.load(std::memory_order_relaxed)) {
        return;
    }
    if (lockWord.exchange(1, std::memory_order_acquire) != 0) {
        return; // a worker holds it; try again next frame
    }
    // Moved out first so that an action may call BeginInvoke: with the lock still held it would
    // spin forever on its own thread.
    std::vector<std::function<void()>> actions;
    actions.reserve(queue.size());
    while (!queue.empty()) {
        actions.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    isPending.store(false, std::memory_order_relaxed);
    lockWord.store(0, std::memory_order_release);
    // One failing action must not take the rest of the batch with it.
    for (const auto& action : actions) {
        if (action) {
            engine::CallGuarded("Dispatcher", "queued action", action);
        }
    }
}

} // namespace Varnel

void toolkit_state::ResetDispatcher() {
    Varnel::CurrentRef().Reset();
}
