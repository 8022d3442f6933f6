#pragma once

// The services SDK's state that outlives a scene, one line per piece, in
// the order it is cleared at each new run (every test world, on construction
// and destruction). Each name has a sdk_state::Reset<Name>() defined
// beside the state it clears. New state: define its Reset function there and
// add one line here.
#define RINGSTEP_SDK_STATE(X)                                                                                \
    X(FirebaseInstance)                                                                                      \
    X(FirebaseMessaging)                                                                                     \
    X(TrackingManager)                                                                                       \
    X(LocalClock)

namespace sdk_state {
#define RINGSTEP_DECLARE_RESET(name) void Reset##name();
RINGSTEP_SDK_STATE(RINGSTEP_DECLARE_RESET)
#undef RINGSTEP_DECLARE_RESET
} // namespace sdk_state
