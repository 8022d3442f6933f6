#pragma once

#include <functional>

namespace services {

// Work that a simulated analytics or attribution service answers later: run
// on the main thread by the frame loop, on a later frame than the one that
// asked, once delaySec of unscaled time has passed. Schedule may be called
// from any thread. Emptied with the object world.
class LaterQueue {
public:
    static void Schedule(double delaySec, std::function<void()> work);
    static int PendingCount();
    static void Pump();
};

} // namespace services
