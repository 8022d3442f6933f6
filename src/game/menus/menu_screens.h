#pragma once

#include "toolkit/ui/e_ui_name.h"

#include <string>

// Small look-ups the menus share over the scene's screen manager. With no
// manager in the scene, nothing is showing and nothing opens.
namespace MenuScreens {

bool IsShowing(Varnel::UIManager::eUIName identifier);
void Push(Varnel::UIManager::eUIName identifier);
// Closes the first showing instance of the id, if any.
void Pop(Varnel::UIManager::eUIName identifier);
// Ask the scene loader for the play scene, or any scene, with its defaults.
void LoadGamePlay();
void LoadScene(const std::string& name);

} // namespace MenuScreens
