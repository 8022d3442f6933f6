#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include <atomic>
#include <deque>
#include <functional>

namespace Varnel {

// A queue of actions that other threads hand to the main thread; each frame
// the waiting actions run, in order, on the main thread. The queue is guarded
// by a lock word that callers spin on and the frame tries once, so the main
// thread never waits. The newest Dispatcher to be created replaces (destroys)
// the one before it.
class Dispatcher : public engine::Behaviour {
public:
    // The live queue object, or nullptr. Read it on the main thread and hand
    // the pointer to a worker only while the object lives.
    static Dispatcher* Current();
    static void SetCurrent(Dispatcher* dispatcher);

    // Any thread.
    void BeginInvoke(std::function<void()> action);

protected:
    void Awake() override;
    void Update() override;

private:
    std::atomic<int> lockWord{0};
    std::atomic<bool> isPending{false};
    std::deque<std::function<void()>> queue;
};

} // namespace Varnel
