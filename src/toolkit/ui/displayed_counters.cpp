#include "toolkit/ui/displayed_counters.h"

#include "engine/loop/player_loop.h"

DisplayedCounters& DisplayedCounters::Get() {
    // Never destroyed: a text may still be disabled during static teardown.
    static DisplayedCounters& hooks = *new DisplayedCounters;
    static const int reset =
        engine::ResetHooks::Register("DisplayedCounters", [] { hooks = DisplayedCounters{}; });
    (void)reset;
    return hooks;
}
