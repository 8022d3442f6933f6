#pragma once

#include "toolkit/ui/e_ui_name.h"

// The screens that close a play (the result, gift and revive popups).
namespace EndScreens {

// Whether the popup's screen is built (has a template).
bool IsBuilt(Varnel::UIManager::eUIName popup);
// Opens the popup over the play; while that popup is not built yet, the play
// ends by going back home instead, so a finished or lost play never strands
// the player.
void OpenOrGoHome(Varnel::UIManager::eUIName popup);

} // namespace EndScreens
