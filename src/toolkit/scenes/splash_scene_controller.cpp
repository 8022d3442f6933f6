/*
 * Starts a coroutine that asks the isApiStarted hook until it answers true; an empty hook keeps it
 * waiting.
 */
#include "toolkit/scenes/splash_scene_controller.h"

#include "engine/routines/routine.h"

#include "toolkit/scenes/scene_load_hooks.h"

void SplashSceneController::Start() {
    StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitUntil([] {
            const auto& isApiStarted = SceneLoadHooks::Get().isApiStarted;
            return isApiStarted && isApiStarted();
        });
    });
}
