#pragma once

#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/ui/base_ui.h"

namespace engine {
class Button;
class Text;
} // namespace engine

// The earlier revive offer: a timer counting 5 to 0 in game time and a
// revive for a rewarded ad. Closing without a revive also closes the menu
// layer. During the tutorial no button is offered and the timer's end
// revives.
class RevivePopup : public Varnel::UIManager::BaseUI {
public:
    engine::Ref<engine::Button> btnRevive;
    engine::Ref<engine::Button> btnNoThanks;
    engine::Ref<engine::Text> waitTimeReviveText;
    float timeWaitRevive = 5.0f;
    float currentTimeWaitRevive = 5.0f;
    bool isRevive = false;

    void SetUpEnable();
    void ReviveClick();
    void Pop() override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine Timer();
    engine::Routine DeclineDelay();
    static bool IsTutorial();

    engine::Coroutine timer;
    engine::Coroutine declineDelay;
    bool isAsking = false;
};
