/*
 * Opens an end-of-play popup on the canvas when a template for it exists, and otherwise loads the
 * home scene.
 */
#include "game/flow/end_screens.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/canvas_manager.h"

namespace EndScreens {

bool IsBuilt(Varnel::UIManager::eUIName popup) {
    // The popup's name is part of the template path, so a template stored under any other path
    // counts as not built.
    return engine::Resources::HasTemplate("UI/" + Varnel::UIManager::ToString(popup));
}

void OpenOrGoHome(Varnel::UIManager::eUIName popup) {
    if (IsBuilt(popup)) {
        if (Varnel::UIManager::CanvasManager* canvas = Varnel::UIManager::CanvasManager::Instance())
            canvas->Push(popup);
        return;
    }
    engine::Debug::Log("Play: " + Varnel::UIManager::ToString(popup) + " is not built yet; back home");
    if (SceneLoadManager* loader = SceneLoadManager::Instance())
        loader->LoadSceneHome(true, engine::LoadSceneMode::Single, true);
}

} // namespace EndScreens
