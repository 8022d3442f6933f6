#pragma once

#include "engine/objects/behaviour.h"

#include "toolkit/ui/e_ui_name.h"

// A home tab page that hosts a screen of its own (the skin shop, the spin
// wheel): showing the page opens that screen, or logs that the page waits
// while the screen is not built yet.
class TabPage : public engine::Behaviour {
public:
    Varnel::UIManager::eUIName hosted = Varnel::UIManager::eUIName::None;

protected:
    void OnEnable() override;
};
