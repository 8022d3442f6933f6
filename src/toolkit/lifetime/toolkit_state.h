#pragma once

// The toolkit's state that outlives a scene (registries, caches, switches),
// one line per piece, in the order it is cleared at each new run: every test
// world, on construction and destruction, and the start of the game's run.
// Each name has a toolkit_state::Reset<Name>() defined beside the state it
// clears. New state: define its Reset function there and add one line here.
#define RINGSTEP_TOOLKIT_STATE(X)                                                                            \
    X(EventDispatcher)                                                                                       \
    X(Dispatcher)                                                                                            \
    X(SceneLoadHooks)                                                                                        \
    X(PlayerSettings)                                                                                        \
    X(TimeManager)                                                                                           \
    X(MenuMusic)                                                                                             \
    X(NetworkStatus)                                                                                         \
    X(Utility)                                                                                               \
    X(Vibration)                                                                                             \
    X(DisplayedCounters)

namespace toolkit_state {
#define RINGSTEP_DECLARE_RESET(name) void Reset##name();
RINGSTEP_TOOLKIT_STATE(RINGSTEP_DECLARE_RESET)
#undef RINGSTEP_DECLARE_RESET
} // namespace toolkit_state
