#pragma once

#include "engine/objects/behaviour.h"

#include "toolkit/ui/e_ui_name.h"
#include "toolkit/ui/e_ui_type.h"

#include <any>
#include <functional>
#include <vector>

namespace Varnel::UIManager {

// What a push hands to the screen's Init; screens read the values they expect
// with std::any_cast and ignore the rest. An empty list stands for "no arguments".
using UIArgs = std::vector<std::any>;

// The base of every screen and popup. Screens are opened by id through the
// scene's CanvasManager, which creates them from their templates and hides
// them for reuse instead of destroying them.
class BaseUI : public engine::Behaviour {
public:
    // Set by the template's builder; the layer whose screens Pop(eUIType) closes.
    eUIType uiType = eUIType::Menu;
    // The id the screen was pushed under (None for one placed by hand).
    eUIName uiName = eUIName::None;

    // Runs on every show with the arguments given to the push. Overrides call
    // the base first.
    virtual void Init(const UIArgs& args);
    // Hides the screen for reuse through the scene's CanvasManager. Overrides
    // add their own steps and call the base.
    virtual void Pop();

    // For screens that exist at most once: gives the live registered instance
    // of the screen's class (none when there is none). Empty for other screens.
    // The manager reads it from a template, so it must not depend on this object.
    virtual std::function<BaseUI*()> RegisteredInstanceProbe() const { return {}; }
};

} // namespace Varnel::UIManager
