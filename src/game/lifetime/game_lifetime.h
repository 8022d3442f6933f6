#pragma once

// The game's state that outlives a scene, one line per piece, in the order it
// is cleared at each new run (every test world, on construction and
// destruction). Each name has a game_lifetime::Reset<Name>() defined beside
// the state it clears. New state: define its Reset function there and add
// one line here.
#define RINGSTEP_GAME_STATE(X)                                                                               \
    X(GameData)                                                                                              \
    X(FirebaseRemote)                                                                                        \
    X(PlayScreenHooks)                                                                                       \
    X(HudServices)                                                                                           \
    X(PlayReport)                                                                                            \
    X(MenuAds)                                                                                               \
    X(LoadingFlags)                                                                                          \
    X(LevelPrefetch)

namespace game_lifetime {
#define RINGSTEP_DECLARE_RESET(name) void Reset##name();
RINGSTEP_GAME_STATE(RINGSTEP_DECLARE_RESET)
#undef RINGSTEP_DECLARE_RESET
} // namespace game_lifetime
