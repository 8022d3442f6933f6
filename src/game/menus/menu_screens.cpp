#include "game/menus/menu_screens.h"

#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/canvas_manager.h"

namespace MenuScreens {

using Varnel::UIManager::CanvasManager;

namespace {

CanvasManager* Manager() {
    return CanvasManager::IsInstanceValid() ? CanvasManager::Instance() : nullptr;
}

} // namespace

bool IsShowing(Varnel::UIManager::eUIName identifier) {
    CanvasManager* manager = Manager();
    // A screen never created cannot show; asking the manager would look its template up (and log).
    return manager != nullptr && manager->ListUI.contains(identifier) && manager->IsShowing(identifier);
}

void Push(Varnel::UIManager::eUIName identifier) {
    if (CanvasManager* manager = Manager())
        manager->Push(identifier);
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
