#pragma once

#include "engine/objects/ref.h"

#include "toolkit/ui/base_ui.h"

namespace engine {
class Button;
class Text;
} // namespace engine

// The gift after the very first finished play: a fixed number of tickets,
// credited when claimed, then home. It counts the play for the seasonal
// quests like the result popup does.
class GiftEndLevelPopup : public Varnel::UIManager::BaseUI {
public:
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Text> _textCount;
    // The tickets given; a count of 0 or less credits nothing.
    int _countTicket = 0;

    void ClaimClick();

protected:
    void Start() override;
    void OnEnable() override;
};

// A help popup that stops game time while it is open and gives back the time
// scale it found when closed.
class TutorialPopup : public Varnel::UIManager::BaseUI {
public:
    engine::Ref<engine::Button> btnBack;

    void BackClick();

protected:
    void Start() override;
    void OnEnable() override;

private:
    float timeScaleFound = 1.0f;
};
