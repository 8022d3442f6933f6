#include "toolkit/ui/displayed_counters.h"

#include "toolkit/lifetime/toolkit_state.h"

DisplayedCounters& DisplayedCounters::Get() {
    // Never destroyed: a text may still be disabled during static teardown.
    static DisplayedCounters& hooks = *new DisplayedCounters;
    return hooks;
}

void toolkit_state::ResetDisplayedCounters() {
    DisplayedCounters::Get() = DisplayedCounters{};
}
