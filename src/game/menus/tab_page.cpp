/*
 * Pushes the hosted screen whenever the page is enabled, unless none is set.
 */
#include "game/menus/tab_page.h"

#include "game/menus/menu_screens.h"

void TabPage::OnEnable() {
    if (hosted != Varnel::UIManager::eUIName::None)
        MenuScreens::Push(hosted);
}
