#include "game/flow/play_screen_hooks.h"

#include "engine/loop/player_loop.h"

PlayScreenHooks& PlayScreenHooks::Get() {
    static PlayScreenHooks hooks;
    // A new object world starts without a play screen; start-up connects it again.
    static const bool isResetWithWorld =
        (engine::ResetHooks::Register("PlayScreenHooks", [] { hooks = PlayScreenHooks(); }), true);
    (void)isResetWithWorld;
    return hooks;
}
