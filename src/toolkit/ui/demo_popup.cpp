/*
 * Hands its arguments to the base screen and closes through Pop.
 */
#include "toolkit/ui/demo_popup.h"

void DemoPopup::Init(const Varnel::UIManager::UIArgs& args) {
    BaseUI::Init(args);
}

void DemoPopup::Close() {
    Pop();
}
