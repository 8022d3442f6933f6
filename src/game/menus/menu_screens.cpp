/*
 * Gives menu code null-tolerant access to the screen manager and the scene loader. Calls that need
 * the manager fetch it anew through one helper and keep no pointer between calls, so a manager
 * that has gone is noticed at the next call. Scene loads go to the loader's own singleton instead.
 */
#include "game/menus/menu_screens.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/canvas_manager.h"

#include <fmt/format.h>

namespace MenuScreens {

using Varnel::UIManager::CanvasManager;

namespace {

// Tests validity before calling Instance; callers must handle null.
CanvasManager* Manager() {
    return CanvasManager::IsInstanceValid() ? CanvasManager::Instance() : nullptr;
}

} // namespace

bool IsShowing(Varnel::UIManager::eUIName identifier) {
    CanvasManager* manager = Manager();
    // A screen never created cannot show; asking the manager would look its template up (and log).
    return manager != nullptr && manager->ListUI.contains(identifier) && manager->IsShowing(identifier);
}

bool IsBuilt(Varnel::UIManager::eUIName identifier) {
    // The id's name is part of the path, so it has to match the name the template was registered
    // under.
    return engine::Resources::HasTemplate("UI/" + Varnel::UIManager::ToString(identifier));
}

Varnel::UIManager::BaseUI* Push(Varnel::UIManager::eUIName identifier,
                                const Varnel::UIManager::UIArgs& args) {
    // A null result has two causes: no template, which is logged here, or no manager, which is
    // silent below.
    if (!IsBuilt(identifier)) {
        engine::Debug::LogWarning(fmt::format("Menus: {} waits: its screen is not built yet; nothing opened",
                                              Varnel::UIManager::ToString(identifier)));
        return nullptr;
    }
    CanvasManager* manager = Manager();
    return manager != nullptr ? manager->Push(identifier, args) : nullptr;
}

void Pop(Varnel::UIManager::eUIName identifier) {
    if (CanvasManager* manager = Manager())
        manager->Pop(identifier);
}

void LoadScene(const std::string& name) {
    if (SceneLoadManager* loader = SceneLoadManager::Instance())
        loader->LoadSceneWithName(name);
}

void LoadGamePlay() {
    // The loader is found by search (it never registers), so Instance is the look-up.
    if (SceneLoadManager* loader = SceneLoadManager::Instance())
        loader->LoadSceneGamePlay();
}

} // namespace MenuScreens
