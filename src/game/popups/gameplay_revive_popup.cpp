/*
 * Runs a timed offer to continue a lost play. OnEnable resets the flags, lays out the free or the
 * paid form and starts the countdown; an accepted click, a decline or the expiry then sets
 * isChosen, which shuts out the other paths. A revive only records isRevive and starts the close,
 * and HandleEventEndAnim calls the controller's Revive after the popup is gone. Declining and a
 * paid expiry instead call Lose right after starting the close. The ad answers through a callback,
 * which checks the state again before acting.
 */
#include "game/popups/gameplay_revive_popup.h"

#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/flow/game_play_controller.h"
#include "game/hud/ui_kit.h"
#include "game/menus/add_item_effect_manager.h"
#include "game/play/level_controller.h"
#include "game/popups/clamped_entry.h"
#include "game/state/game_data.h"
#include "toolkit/ui/popup_animator_controller.h"

#include <algorithm>

namespace {

using Screen = TrackingManagerCustom::ScreenName;
using ButtonName = TrackingManagerCustom::ButtonName;

constexpr int kPaidSeconds = 5;
constexpr int kFreeSeconds = 3;
constexpr float kDeclineDelaySec = 2.0f;

void SetShown(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get())
        b->gameObject()->SetActive(value);
}

void SetShown(const engine::Ref<engine::Text>& text, bool value) {
    if (engine::Text* t = text.Get())
        t->gameObject()->SetActive(value);
}

} // namespace

bool GameplayRevivePopup::freeRevive() const {
    // Without a valid level controller the offer counts as a paid one.
    return LevelController::IsInstanceValid() && LevelController::Instance()->LevelTutorial();
}

void GameplayRevivePopup::RegisterInstance() {
    SingletonUI<GameplayRevivePopup>::RegisterInstance();
    UiKit::OnClick(_reviveButton, this, &GameplayRevivePopup::ReviveClick);
    UiKit::OnClick(_reviveTicketButton, this, &GameplayRevivePopup::ReviveTicketClick);
    UiKit::OnClick(_noThanksButton, this, &GameplayRevivePopup::NoThanksClick);
    if (PopupAnimatorController* animation = _popupAnimatorController.Get()) {
        // The callback may run after the popup is destroyed, so it holds a Ref and checks it
        // instead of keeping a bare pointer.
        engine::Ref<GameplayRevivePopup> self(this);
        animation->SetEventEndAnimClosePopup([self] {
            if (GameplayRevivePopup* popup = self.Get())
                popup->HandleEventEndAnim();
        });
    }
}

void GameplayRevivePopup::OnEnable() {
    isRevive = false;
    isChosen = false;
    isRewardShowing = false;
    isClosing = false;
    const bool isFree = freeRevive();
    SetShown(_reviveButton, !isFree);
    SetShown(_reviveTicketButton, !isFree);
    SetShown(_noThanksButton, !isFree);
    if (!isFree) {
        // A player with a ticket sees the ticket button and one without sees the ad button; a
        // missing GameData counts as no ticket.
        const bool hasTicket = GameData::IsInstanceValid() && GameData::Instance()->Ticket() > 0;
        // A paid revive offers exactly one way.
        SetShown(hasTicket ? _reviveButton : _reviveTicketButton, false);
    }
    SetShown(textNotiAutoRevive, isFree);
    SetShown(textNoti, !isFree);

    // Stopped for the free form too: a delay left from a paid show would pass its isChosen check,
    // reset above, and bring the decline button back.
    if (declineDelay)
        StopCoroutine(declineDelay);
    _timeCountDown = isFree ? kFreeSeconds : kPaidSeconds;
    if (engine::Image* number = _countDownNumberImage.Get()) {
        static_cast<engine::RectTransform*>(number->transform())
            ->SetAnchoredPosition(isFree ? engine::Vector2{0, -50} : engine::Vector2{0, 550});
    }
    if (!isFree)
        declineDelay = StartCoroutine(DeclineDelay());
    // Fills the image before CountDown starts, because that routine takes the fill it finds as its
    // starting point.
    ShowSecond(_timeCountDown);

    if (countDown)
        StopCoroutine(countDown);
    countDown = StartCoroutine(CountDown());
    if (PopupAnimatorController* animation = _popupAnimatorController.Get())
        animation->OpenAnimator();
}

// The second is itself the index into both lists, so a count from 5 uses entries 5 down to 1 here,
// and CountDown shows entry 0 at the end.
void GameplayRevivePopup::ShowSecond(int second) {
    if (engine::Image* image = _countDownImage.Get()) {
        image->SetFillAmount(1.0f);
        image->color = PopupData::ClampedEntry(_countDownColors, second, "_countDownColors");
    }
    if (engine::Image* number = _countDownNumberImage.Get())
        number->sprite = PopupData::ClampedEntry(_numeberSprites, second, "_numeberSprites");
}

// Each pass of the outer loop drains the image over one second of game time. From 5, the first
// four passes show 4, 3, 2 and 1, and the fifth brings the count to 0 and ends the offer.
engine::Routine GameplayRevivePopup::CountDown() {
    while (true) {
        engine::Image* image = _countDownImage.Get();
        const float from = image != nullptr ? image->fillAmount() : 1.0f;
        float elapsed = 0.0f;
        while (elapsed < 1.0f) {
            co_await engine::NextFrame();
            // While an ad is showing, frames pass without adding time, so the second picks up
            // where it stopped once the ad's callback clears the flag.
            if (!isRewardShowing)
                elapsed += engine::Time::deltaTime();
            if (engine::Image* fill = _countDownImage.Get())
                fill->SetFillAmount(from * (1.0f - std::min(elapsed, 1.0f)));
        }
        if (isChosen)
            co_return;
        --_timeCountDown;
        if (_timeCountDown < 1) {
            if (engine::Image* number = _countDownNumberImage.Get())
                number->sprite = PopupData::ClampedEntry(_numeberSprites, 0, "_numeberSprites");
            // The expiry is the offer's end too; this routine ends by returning.
            isChosen = true;
            // Stopped directly rather than through Choose, which would also stop this routine
            // while it is still running.
            if (declineDelay)
                StopCoroutine(declineDelay);
            if (freeRevive()) {
                isRevive = true;
                TrackingManagerCustom::TrackingGameScreenAutoOpen(Screen::PopupPause);
                StartClose();
            } else {
                // isRevive is still false here, so the end of the close reports the result screen
                // and does not revive.
                StartClose();
                if (GamePlayController* controller = GamePlayController::Instance())
                    controller->Lose();
            }
            co_return;
        }
        ShowSecond(_timeCountDown);
    }
}

engine::Routine GameplayRevivePopup::DeclineDelay() {
    // Hides the button that OnEnable has just shown, so the first 2 of the 5 paid seconds offer no
    // way to decline.
    SetShown(_noThanksButton, false);
    co_await engine::WaitForSeconds(kDeclineDelaySec);
    if (!isChosen)
        SetShown(_noThanksButton, true);
}

void GameplayRevivePopup::Choose() {
    isChosen = true;
    if (countDown)
        StopCoroutine(countDown);
    if (declineDelay)
        StopCoroutine(declineDelay);
}

void GameplayRevivePopup::ReviveClick() {
    if (isChosen || isRewardShowing)
        return;
    // Set before the ad is requested: it refuses further clicks and holds the countdown until the
    // callback clears it.
    isRewardShowing = true;
    engine::Ref<GameplayRevivePopup> self(this);
    API::ShowReward(
        [self](bool isEarned) {
            GameplayRevivePopup* popup = self.Get();
            if (popup == nullptr)
                return;
            popup->isRewardShowing = false;
            // The countdown may have run out on another path meanwhile.
            if (popup->isChosen || !popup->gameObject()->activeInHierarchy())
                return;
            // An unearned reward leaves isChosen unset, so the offer stays open and the countdown
            // goes on with the time that was left.
            if (!isEarned) {
                TrackingManagerCustom::TrackingGameScreenButtonClick(ButtonName::BtnReviveWithAd);
                return;
            }
            TrackingManagerCustom::TrackingGameScreenButtonClick(ButtonName::BtnReviveWithAd,
                                                                 Screen::PopupPause);
            // Stops the countdown before the close begins; otherwise it could expire during the
            // animation and call Lose on a play about to be revived.
            popup->Choose();
            popup->isRevive = true;
            popup->StartClose();
        },
        TrackingManagerCustom::ButtonName::BtnRevive);
}

void GameplayRevivePopup::ReviveTicketClick() {
    if (isChosen || isRewardShowing)
        return;
    // The wallet refuses a spend past the balance; the offer then stays.
    if (!AddItemEffectManager::SetData(ItemResourceType::ticket, -1))
        return;
    TrackingManagerCustom::TrackingGameScreenButtonClick(ButtonName::BtnReviveWithTicket, Screen::PopupPause);
    // Reached only after the ticket is spent, so a refused spend leaves the countdown running and
    // the buttons usable.
    Choose();
    isRevive = true;
    StartClose();
}

void GameplayRevivePopup::NoThanksClick() {
    if (isChosen || isRewardShowing)
        return;
    Choose();
    StartClose();
    TrackingManagerCustom::TrackingGameScreenButtonClick(ButtonName::BtnClose);
    if (GamePlayController* controller = GamePlayController::Instance())
        controller->Lose();
}

void GameplayRevivePopup::ClosePopup() {
    StartClose();
}

void GameplayRevivePopup::StartClose() {
    // Lets a repeated request, such as ClosePopup after a choice, pass without restarting the
    // animation or popping twice.
    if (isClosing)
        return;
    isClosing = true;
    if (PopupAnimatorController* animation = _popupAnimatorController.Get()) {
        animation->CloseAnimator();
        return;
    }
    // With no animator there is no end-of-animation event, so the final step is run here directly.
    HandleEventEndAnim();
}

void GameplayRevivePopup::HandleEventEndAnim() {
    // Copied before Pop, so the branch below does not depend on anything that hiding the popup may
    // change.
    const bool revive = isRevive;
    Pop();
    if (revive) {
        if (GamePlayController* controller = GamePlayController::Instance())
            controller->Revive();
        return;
    }
    TrackingManagerCustom::TrackingGameScreenAutoOpen(Screen::PopupResult);
}
