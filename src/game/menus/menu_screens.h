#pragma once

#include "toolkit/ui/base_ui.h"
#include "toolkit/ui/e_ui_name.h"

#include <string>

// Small look-ups the menus share over the scene's screen manager. With no
// manager in the scene, nothing is showing and nothing opens.
namespace MenuScreens {

bool IsShowing(Varnel::UIManager::eUIName identifier);
// Whether the screen of that id has a template (the later screens are built
// one by one; until then their buttons open nothing).
bool IsBuilt(Varnel::UIManager::eUIName identifier);
// Opens the screen; one that is not built yet logs a warning that it waits
// and opens nothing (nullptr).
Varnel::UIManager::BaseUI* Push(Varnel::UIManager::eUIName identifier,
                                const Varnel::UIManager::UIArgs& args = {});
// Closes the first showing instance of the id, if any.
void Pop(Varnel::UIManager::eUIName identifier);
// Ask the scene loader for the play scene, or any scene, with its defaults.
void LoadGamePlay();
void LoadScene(const std::string& name);

} // namespace MenuScreens
