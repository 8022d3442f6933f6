/*
 * Runs the victory screen: a multiplier slider over the won tickets, a bar that counts victories
 * towards a skin, and the payout. OnEnable advances the skin bar, then SetupEnable fills the texts
 * and sets the arrow moving. Update turns the arrow's position into valueXCoin, which
 * RewardCoinButtonClick uses once its ad is earned, while NoThanksButtonClick pays the plain
 * amount. Both end in Collect, whose ticket payment calls Pop when it lands, and Pop loads home.
 * blockClickObj is shown while the bar counts and from a button click onwards, so that input waits
 * for them.
 */
#include "game/popups/victory_popup.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/hud/ui_kit.h"
#include "game/menus/add_item_effect_manager.h"
#include "game/popups/popup_scenes.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/device/vibration_manager.h"
#include "toolkit/ui/abbrevation_utility.h"

#include <algorithm>
#include <cmath>

namespace {

using T = TrackingManagerCustom;

// One multiplier per slot from left to right, with the highest in the middle. kSlotCount must
// match its length, because SlotAt indexes it up to that count.
constexpr int kSlotMultipliers[] = {2, 3, 5, 3, 2};
constexpr int kSlotCount = 5;
const engine::Color kSlotOn{0.0f, 1.0f, 0.0f, 1.0f};

void SetShown(engine::GameObject* object, bool value) {
    if (object != nullptr)
        object->SetActive(value);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* live = text.Get())
        live->text = value;
}

// Flies amount of type (nothing for 0 or less), reports it with reason once
// credited, then runs onDone.
void Pay(ItemResourceType type, int amount, T::TypeGetResource reason, std::function<void()> onDone = {}) {
    if (!PopupScenes::FlyReward(type, amount, std::move(onDone)))
        return;
    // Read after FlyReward, so that the reported balance goes with the credited amount.
    const GameData* data = GameData::Instance();
    const int balance = data == nullptr                     ? 0
                        : type == ItemResourceType::Diamond ? data->Diamond()
                                                            : data->Ticket();
    T::TrackingResource(T::ResourceState::Earn, type, amount, balance, reason, T::TypeItem::Reward,
                        T::Booster::None);
}

} // namespace

void VictoryPopup::Start() {
    UiKit::OnClick(noThanksButton, this, &VictoryPopup::NoThanksButtonClick);
    UiKit::OnClick(rewardCoinButton, this, &VictoryPopup::RewardCoinButtonClick);
}

// Each enable counts as one victory for the skin bar.
void VictoryPopup::OnEnable() {
    CheckSkinVictoryProgress();
    SetupEnable();
}

void VictoryPopup::SetupEnable() {
    API::RequestReview();
    SetShown(rewardCoinButton ? rewardCoinButton->gameObject() : nullptr, true);
    SetText(valueCoinCollectedValueText, AbbrevationUtility::AbbreviateNumber(valueCoin));
    SetText(valueDiamondCollectedValueText, AbbrevationUtility::AbbreviateNumber(valueDiamond));
    SetText(valueRewardCoinText, AbbrevationUtility::AbbreviateNumber(valueCoin * valueXCoin));
    // A delay left from an earlier enable would show the button too early in this one.
    if (delayShowNoThanks)
        StopCoroutine(delayShowNoThanks);
    delayShowNoThanks = StartCoroutine(DelayShowNoThanks());
    MoveArrowSliderVFX();
    if (Varnel::Audio::AudioManager* audio = PopupScenes::Find<Varnel::Audio::AudioManager>())
        audio->Shot(Varnel::Audio::eSoundName::UI_Win, 1.0f);
}

// Hides the plain way out for three seconds, so the ad button stands alone at first.
// RewardCoinButtonClick stops this routine once its ad is earned.
engine::Routine VictoryPopup::DelayShowNoThanks() {
    SetShown(noThanksButton ? noThanksButton->gameObject() : nullptr, false);
    co_await engine::WaitForSeconds(3.0f);
    SetShown(noThanksButton ? noThanksButton->gameObject() : nullptr, true);
}

// Slot i runs from bound i up to, but not including, bound i + 1, so five slots need six ascending
// bounds. With bounds -250, -150, -50, 50, 150, 250, an x of 0 gives slot 2 and times 5, while 150
// gives slot 4 and times 2. An x of exactly 250 is in no slot, and the caller then keeps the last
// one.
std::optional<VictoryPopup::Slot> VictoryPopup::SlotAt(float x) const {
    const std::vector<float>& b = listLimitPosXSlotSlider;
    for (int slot = 0; slot < kSlotCount && slot + 1 < static_cast<int>(b.size()); ++slot) {
        if (x >= b[static_cast<std::size_t>(slot)] && x < b[static_cast<std::size_t>(slot + 1)])
            return Slot{slot, kSlotMultipliers[slot]};
    }
    return std::nullopt;
}

// Makes one sweep to the first or last bound; its end flips the direction and calls this again, so
// the arrow swings until StopSlider. It also resumes a stopped arrow from where it stands, in the
// same direction.
void VictoryPopup::MoveArrowSliderVFX() {
    engine::RectTransform* arrow = arrowRect.Get();
    if (arrow == nullptr || listLimitPosXSlotSlider.size() < 2) {
        engine::Debug::LogWarning("VictoryPopup: no arrow or fewer than two slot bounds; the slider stands");
        return;
    }
    if (listLimitPosXSlotSlider.size() < kSlotCount + 1)
        engine::Debug::LogWarning("VictoryPopup: " + std::to_string(listLimitPosXSlotSlider.size()) +
                                  " slot bounds, 6 expected; the slots past them are never hit");
    const float target = arrowMoveLeft ? listLimitPosXSlotSlider.front() : listLimitPosXSlotSlider.back();
    engine::Tweens::Kill(arrow);
    isSliding = true;
    engine::Ref<engine::RectTransform> handle(arrow);
    engine::Ref<VictoryPopup> self(this);
    // The duration follows the distance left, so a resumed sweep keeps the same average speed:
    // with half the way to go it takes half the time.
    const float distance = std::fabs(arrow->anchoredPosition().x - target);
    engine::Tweens::To<float>([handle] { return handle ? handle->anchoredPosition().x : 0.0f; },
                              [handle](const float& x) {
                                  if (engine::RectTransform* live = handle.Get())
                                      live->SetAnchoredPosition({x, live->anchoredPosition().y});
                              },
                              target, distance / kArrowSpeed)
        .SetEase(engine::Ease::InOutQuad)
        .SetTarget(arrow)
        .OnComplete([self] {
            VictoryPopup* popup = self.Get();
            // isSliding is checked here so that a sweep ending after StopSlider does not start the
            // next one.
            if (popup == nullptr || !popup->isSliding)
                return;
            popup->arrowMoveLeft = !popup->arrowMoveLeft;
            popup->MoveArrowSliderVFX();
        });
}

void VictoryPopup::StopSlider() {
    // Cleared before the tween is killed, so that no end callback can set the arrow going again.
    isSliding = false;
    if (engine::RectTransform* arrow = arrowRect.Get())
        engine::Tweens::Kill(arrow);
}

void VictoryPopup::Update() {
    CheckIndexArrowMove();
}

// Runs each frame but acts only when the arrow enters another slot, so the text pulse and the
// vibration come once per crossing. Outside all slots the last multiplier stays in force.
void VictoryPopup::CheckIndexArrowMove() {
    engine::RectTransform* arrow = arrowRect.Get();
    if (arrow == nullptr)
        return;
    const std::optional<Slot> slot = SlotAt(arrow->anchoredPosition().x);
    if (!slot || slot->index == indexSlotSlider)
        return;
    // Gives null for an index outside the list, such as a slot without a text; the multiplier
    // still changes then.
    const auto textAt = [this](int index) -> engine::Text* {
        return index >= 0 && index < static_cast<int>(listTextSlotSlider.size())
                   ? listTextSlotSlider[static_cast<std::size_t>(index)].Get()
                   : nullptr;
    };
    if (engine::Text* old = textAt(indexSlotSlider))
        old->color = engine::Color::white();
    indexSlotSlider = slot->index;
    valueXCoin = slot->multiplier;
    if (engine::Text* text = textAt(indexSlotSlider)) {
        engine::Tweens::Kill(text->transform());
        // Back to normal size first, so a crossing during an earlier pulse does not start from an
        // enlarged text. The pulse then goes from 1 to 1.5 and back in 0.4 seconds.
        text->transform()->SetLocalScale(engine::Vector3::one());
        text->color = kSlotOn;
        engine::Sequence pulse = engine::Tweens::NewSequence();
        pulse.Append(engine::TweenScale(text->transform(), 1.5f, 0.2f).SetEase(engine::Ease::InOutQuad));
        pulse.Append(engine::TweenScale(text->transform(), 1.0f, 0.2f).SetEase(engine::Ease::InOutQuad));
    }
    // Keeps the offer in step with the arrow: 100 tickets read as 200 in the first slot and 500 in
    // the middle one.
    SetText(valueRewardCoinText, AbbrevationUtility::AbbreviateNumber(valueCoin * valueXCoin));
    if (Varnel::VibrationManager* vibration = PopupScenes::Find<Varnel::VibrationManager>())
        vibration->Vibrate(Varnel::HapticType::Sort);
}

void VictoryPopup::RewardCoinButtonClick() {
    SetShown(blockClickObj.Get(), true);
    // Holds the arrow, and with it valueXCoin, for the length of the ad, so the payout uses the
    // multiplier that stood at the click.
    StopSlider();
    engine::Ref<VictoryPopup> self(this);
    API::ShowReward(
        [self](bool isEarned) {
            VictoryPopup* popup = self.Get();
            if (popup == nullptr)
                return;
            // Without an earned ad nothing is paid: clicks are let through again and the arrow
            // moves on, so the player can retry or decline.
            if (!isEarned) {
                SetShown(popup->blockClickObj.Get(), false);
                popup->MoveArrowSliderVFX();
                return;
            }
            // The delay has to end before the buttons are hidden, or it would show the no-thanks
            // button again during the payout.
            if (popup->delayShowNoThanks)
                popup->StopCoroutine(popup->delayShowNoThanks);
            SetShown(popup->rewardCoinButton ? popup->rewardCoinButton->gameObject() : nullptr, false);
            SetShown(popup->noThanksButton ? popup->noThanksButton->gameObject() : nullptr, false);
            popup->Collect(popup->valueCoin * popup->valueXCoin, true);
        },
        TrackingManagerCustom::ButtonName::BtnX2Reward);
}

// Pays the plain amount, whatever slot the arrow is in. The click block stays up until the popup
// leaves.
void VictoryPopup::NoThanksButtonClick() {
    SetShown(blockClickObj.Get(), true);
    Collect(valueCoin, false);
}

// Pays tickets and diamonds as separate flights, but only the ticket flight carries the step that
// closes the popup. The multiplier is already in tickets; valueDiamond is paid as it is in both
// cases.
void VictoryPopup::Collect(int tickets, bool isX2) {
    const T::TypeGetResource reason = isX2 ? T::TypeGetResource::X2Reward : T::TypeGetResource::Victory;
    engine::Ref<VictoryPopup> self(this);
    // Leaving goes home once the tickets have landed.
    Pay(ItemResourceType::ticket, tickets, reason, [self] {
        if (VictoryPopup* popup = self.Get())
            popup->Pop();
    });
    Pay(ItemResourceType::Diamond, valueDiamond, reason);
    using Varnel::FirebaseService::FirebaseRemote;
    // Only the ad path pays the bonus, and only when the remote settings are found.
    if (const FirebaseRemote* remote = PopupScenes::Find<FirebaseRemote>(); isX2 && remote != nullptr) {
        // The ad's bonus diamonds are paid with their report.
        Pay(ItemResourceType::Diamond, remote->GetGameRemote().BonusDiamondRewardAds, reason);
    }
}

void VictoryPopup::Pop() {
    // Read before BaseUI::Pop, so it tells whether the popup was visible on entry. A popup that
    // was already hidden does not load home.
    const bool wasShowing = gameObject()->activeInHierarchy();
    StopSlider();
    BaseUI::Pop();
    if (wasShowing)
        PopupScenes::LoadHome();
}

// The bar has M steps, and a is the number filled before this victory. With M at 4, a stored 1
// animates from 25 to 50 %, and a stored 3 from 75 to 100 %, which grants the skin.
void VictoryPopup::CheckSkinVictoryProgress() {
    constexpr int M = GameConfig::MaxCountSkinProgressVictory;
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    int a = std::max(data->ProgressSkinVictoryCurrentCount(), 0);
    // The new count is stored before the animation starts: the last step wraps to 0, any other
    // adds one. The animation below goes on using the old count.
    data->SetProgressSkinVictoryCurrentCount(a >= M - 1 ? 0 : a + 1);
    // A stored count beyond the last step is shown as the last step, so the bar never aims past
    // full.
    a = std::min(a, M - 1);
    const int current = static_cast<int>(static_cast<float>(a) / M * 100.0f);
    SetText(progressValueText, std::to_string(current) + "%");
    if (engine::Image* fill = skinCompleteFillProgress.Get()) {
        engine::Tweens::Kill(fill);
        // The fill is set to the old share without a tween, then slides to the new one within a
        // second.
        fill->SetFillAmount(static_cast<float>(a) / M);
        engine::Ref<engine::Image> handle(fill);
        engine::Tweens::To<float>([handle] { return handle ? handle->fillAmount() : 0.0f; },
                                  [handle](const float& v) {
                                      if (engine::Image* live = handle.Get())
                                          live->SetFillAmount(v);
                                  },
                                  static_cast<float>(a + 1) / M, 1.0f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(fill);
    }
    // On the last step a + 1 equals M, so the share is exactly 1 and max is exactly 100, the value
    // the routine tests for.
    EffectSkinVictoryProgress(current, static_cast<int>(static_cast<float>(a + 1) / M * 100.0f));
}

void VictoryPopup::EffectSkinVictoryProgress(int current, int max) {
    SetShown(blockClickObj.Get(), true);
    StartCoroutine(WaitShowEffectSkinProgress(current, max));
}

// Counts the text up by one percent a frame, so its length depends on the frame rate and not on
// the one-second fill. Clicks are released at the end of either branch: at once for a partial bar,
// after the grant for a full one.
engine::Routine VictoryPopup::WaitShowEffectSkinProgress(int current, int max) {
    for (int shown = current; shown <= max; ++shown) {
        SetText(progressValueText, std::to_string(shown) + "%");
        co_await engine::NextFrame{};
    }
    if (max < 100) {
        SetShown(blockClickObj.Get(), false);
        co_return;
    }
    if (engine::Image* picture = skinCompleteProgress.Get()) {
        engine::Tweens::Kill(picture->transform());
        picture->transform()->SetLocalScale(engine::Vector3::one());
        engine::Sequence pulse = engine::Tweens::NewSequence();
        pulse.Append(engine::TweenScale(picture->transform(), 1.2f, 0.25f).SetEase(engine::Ease::InOutQuad));
        pulse.Append(engine::TweenScale(picture->transform(), 1.0f, 0.25f).SetEase(engine::Ease::InOutQuad));
    }
    co_await engine::WaitForSeconds(1.0f);
    engine::Debug::LogError("CanvasManager.Instance.Push(eUIName.RewardPopup);");
    // The full bar grants the first skin the shop still has locked.
    if (GameData* data = GameData::Instance()) {
        const std::vector<int> locked = data->ListIdSkinLock();
        // With no locked skin left nothing is granted, but the bar is still emptied below.
        if (!locked.empty()) {
            data->UnlockSkin(locked.front());
            data->ListIdSkinVictoryProgressDisplayed().push_back(locked.front());
            data->SetListIdSkinVictoryProgressDisplayed(data->ListIdSkinVictoryProgressDisplayed());
            T::TrackingSkin(locked.front(), T::SkinType::Skin, T::SkinState::Get);
        }
    }
    // Empties the bar to match the count, which CheckSkinVictoryProgress had already wrapped to 0.
    if (engine::Image* fill = skinCompleteFillProgress.Get()) {
        engine::Tweens::Kill(fill);
        fill->SetFillAmount(0.0f);
    }
    SetText(progressValueText, "0%");
    SetShown(blockClickObj.Get(), false);
}
