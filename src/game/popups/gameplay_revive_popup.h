#pragma once

#include "engine/math/color.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/ui/singleton_ui.h"

#include <memory>
#include <vector>

class PopupAnimatorController;

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
} // namespace engine

// The offer to go on after the last life is lost: a revive for one ticket,
// or for a rewarded ad when the player has none, under a countdown of 5
// seconds of game time; declining or letting it run out loses the play.
// During the first-play tutorial the revive is free and comes by itself
// after 3 seconds. The revive is granted once the popup has closed, so the
// play resumes with the popup gone.
//
// The first choice ends the countdown and the offer: later clicks and the
// expiry do nothing. The countdown stands still while a rewarded ad is on
// screen. Main thread only.
class GameplayRevivePopup : public Varnel::UIManager::SingletonUI<GameplayRevivePopup> {
public:
    engine::Ref<engine::Button> _reviveButton;
    engine::Ref<engine::Button> _reviveTicketButton;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Image> _countDownImage;
    engine::Ref<engine::Image> _countDownNumberImage;
    engine::Ref<engine::Text> textNoti;
    engine::Ref<engine::Text> textNotiAutoRevive;
    // Without one the popup closes at once.
    engine::Ref<PopupAnimatorController> _popupAnimatorController;
    // Per remaining second, index 0 to 5.
    std::vector<engine::Color> _countDownColors;
    std::vector<std::shared_ptr<const engine::Sprite>> _numeberSprites;
    int _timeCountDown = 5;
    bool isRevive = false;

    // The tutorial's slowed play revives for free.
    bool freeRevive() const;

    void ReviveClick();
    void ReviveTicketClick();
    void NoThanksClick();
    void ClosePopup();
    // The close has ended: hides the popup, then revives or reports the result.
    void HandleEventEndAnim();

    // True from a choice (or the expiry) until the next show.
    bool HasChosen() const { return isChosen; }
    bool IsRewardShowing() const { return isRewardShowing; }

    void RegisterInstance() override;

protected:
    void OnEnable() override;

private:
    engine::Routine CountDown();
    engine::Routine DeclineDelay();
    void ShowSecond(int second);
    // Ends the offer: stops the countdown and the decline delay.
    void Choose();
    void StartClose();

    engine::Coroutine countDown;
    engine::Coroutine declineDelay;
    bool isChosen = false;
    bool isRewardShowing = false;
    bool isClosing = false;
};
