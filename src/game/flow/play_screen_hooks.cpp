#include "game/flow/play_screen_hooks.h"

#include "engine/loop/player_loop.h"

#include "game/lifetime/game_lifetime.h"

PlayScreenHooks& PlayScreenHooks::Get() {
    static PlayScreenHooks hooks;
    return hooks;
}

// A new object world starts without a play screen; start-up connects it again.
void game_lifetime::ResetPlayScreenHooks() {
    PlayScreenHooks::Get() = PlayScreenHooks();
}
