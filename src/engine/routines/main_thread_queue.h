#pragma once

#include <functional>

namespace engine {

// Work handed to the main thread from any other thread (service callbacks,
// downloads). Post is thread-safe; the queue is drained at the start of each
// frame, in posting order. Work posted while draining runs next frame.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Frame loop only: runs everything posted so far. An exception escaping a
    // task is logged and the next task runs.
    static void Drain();
    static int PendingCount();
    // Drops pending work (tests).
    static void Clear();
};

} // namespace engine
