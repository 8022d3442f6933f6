/*
 * Runs a countdown that offers a revive for a rewarded ad. OnEnable resets the state through
 * SetUpEnable and starts Timer, plus DeclineDelay outside the tutorial. A press on revive, a
 * decline or the end of the countdown leads to Pop, which reads isRevive, so that flag must be set
 * before Pop is called.
 */
#include "game/popups/revive_popup.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/hud/ui_kit.h"
#include "game/play/level_controller.h"
#include "game/popups/popup_scenes.h"
#include "toolkit/ui/canvas_manager.h"

#include <fmt/format.h>

namespace {

constexpr float kDeclineDelaySec = 2.0f;

void SetShown(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get())
        b->gameObject()->SetActive(value);
}

} // namespace

bool RevivePopup::IsTutorial() {
    return LevelController::IsInstanceValid() && LevelController::Instance()->LevelTutorial();
}

void RevivePopup::Start() {
    UiKit::OnClick(btnNoThanks, static_cast<BaseUI*>(this), &BaseUI::Pop);
    UiKit::OnClick(btnRevive, this, &RevivePopup::ReviveClick);
}

void RevivePopup::OnEnable() {
    SetUpEnable();
    const bool isOffered = !IsTutorial();
    // SetUpEnable has just hidden this button, so its current state is kept; forcing it on would
    // defeat DeclineDelay's two-second wait.
    SetShown(btnNoThanks, isOffered && btnNoThanks && btnNoThanks->gameObject()->activeSelf());
    SetShown(btnRevive, isOffered);
}

void RevivePopup::SetUpEnable() {
    StopAllCoroutines();
    engine::Debug::LogError("CanvasManager.Instance.Pop(eUIName.SettingPopup);");
    isRevive = false;
    isAsking = false;
    if (engine::Text* text = waitTimeReviveText.Get())
        text->text.clear();
    currentTimeWaitRevive = timeWaitRevive;
    SetShown(btnNoThanks, false);
    timer = StartCoroutine(Timer());
    if (!IsTutorial())
        declineDelay = StartCoroutine(DeclineDelay());
}

engine::Routine RevivePopup::Timer() {
    while (true) {
        if (engine::Text* text = waitTimeReviveText.Get())
            text->text = fmt::format("{}", currentTimeWaitRevive);
        co_await engine::WaitForSeconds(1.0f);
        currentTimeWaitRevive -= 1.0f;
        // Zero is still shown for a full second: from 3 the text reads 3, 2, 1, 0 and the popup
        // closes after four seconds. In the tutorial running out counts as a revive.
        if (currentTimeWaitRevive < 0.0f) {
            if (IsTutorial())
                isRevive = true;
            Pop();
            co_return;
        }
    }
}

engine::Routine RevivePopup::DeclineDelay() {
    SetShown(btnNoThanks, false);
    co_await engine::WaitForSeconds(kDeclineDelaySec);
    SetShown(btnNoThanks, true);
}

void RevivePopup::ReviveClick() {
    // One ad at a time; the timer stands while it shows.
    if (isAsking)
        return;
    isAsking = true;
    if (timer)
        StopCoroutine(timer);
    // The ad may finish after the popup is gone or hidden, so the callback holds a Ref and checks
    // it before touching anything.
    engine::Ref<RevivePopup> self(this);
    API::ShowReward(
        [self](bool isEarned) {
            RevivePopup* popup = self.Get();
            if (popup == nullptr || !popup->gameObject()->activeInHierarchy())
                return;
            popup->isAsking = false;
            if (isEarned) {
                popup->isRevive = true;
                popup->Pop();
                return;
            }
            // Without a reward the countdown goes on from the seconds left, not from the start.
            popup->timer = popup->StartCoroutine(popup->Timer());
        },
        TrackingManagerCustom::ButtonName::BtnRevive);
}

void RevivePopup::Pop() {
    // Read before BaseUI::Pop, which may hide the object; a repeated Pop then stops early and does
    // not pop the menu layer twice.
    const bool wasShowing = gameObject()->activeInHierarchy();
    BaseUI::Pop();
    if (!wasShowing)
        return;
    if (!isRevive) {
        if (auto* canvas = PopupScenes::Find<Varnel::UIManager::CanvasManager>())
            canvas->Pop(Varnel::UIManager::eUIType::Menu);
        engine::Debug::LogError("CanvasManager.Instance.Push(eUIName.LosePopup);");
    }
    if (timer)
        StopCoroutine(timer);
    if (declineDelay)
        StopCoroutine(declineDelay);
}
