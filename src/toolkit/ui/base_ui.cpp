/*
 * Leaves closing a screen to the scene's CanvasManager; without a manager, Pop does nothing.
 */
#include "toolkit/ui/base_ui.h"

#include "toolkit/ui/canvas_manager.h"

namespace Varnel::UIManager {

void BaseUI::Init(const UIArgs& args) {
    (void)args;
}

void BaseUI::Pop() {
    if (CanvasManager* manager = CanvasManager::Instance())
        manager->Pop(this);
}

} // namespace Varnel::UIManager
