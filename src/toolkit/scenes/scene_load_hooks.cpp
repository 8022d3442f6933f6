#include "toolkit/scenes/scene_load_hooks.h"

#include "engine/loop/player_loop.h"

SceneLoadHooks& SceneLoadHooks::Get() {
    // Never destroyed: routines may still read it during static teardown.
    static SceneLoadHooks& hooks = *new SceneLoadHooks;
    static const int reset = engine::ResetHooks::Register("SceneLoadHooks", [] { hooks = SceneLoadHooks{}; });
    (void)reset;
    return hooks;
}
