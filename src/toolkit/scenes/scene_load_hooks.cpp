#include "toolkit/scenes/scene_load_hooks.h"

#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

SceneLoadHooks& SceneLoadHooks::Get() {
    // Never destroyed: routines may still read it during static teardown.
    static SceneLoadHooks& hooks = *new SceneLoadHooks;
    return hooks;
}

void toolkit_state::ResetSceneLoadHooks() {
    SceneLoadHooks::Get() = SceneLoadHooks{};
}
