/*
 * Drives one reward screen from showing to closing. Init resets it for a new show, Reward fills in
 * the type, amount and buttons, and the collect buttons end in GetReward, directly or through a
 * rewarded ad. GetReward pays currency through FlyReward or unlocks a skin, sets isGained and
 * starts the close. With an animator the close clip's end event calls Pop, without one Pop runs at
 * once. On a reused screen Init has to come before the next payment, because it is what clears
 * isGained.
 */
#include "game/popups/reward_popup_base.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/hud/ui_kit.h"
#include "game/menus/add_item_effect_manager.h"
#include "game/popups/clamped_entry.h"
#include "game/popups/popup_scenes.h"
#include "game/state/game_data.h"
#include "toolkit/ui/popup_animator_controller.h"

namespace {

using T = TrackingManagerCustom;

// The placeholder the placement look-ups log: the spin wheel's screen was
// once mapped to a placement here.
const char* const kPlacementPlaceholder = "switch (uiShow)\n"
                                          "{\n"
                                          "    case eUIName.SpinPopup:\n"
                                          "        return LocationTracking.spin_popup;\n"
                                          "}";

constexpr float kNoThanksDelaySec = 3.0f;

void SetShown(engine::GameObject* object, bool value) {
    if (object != nullptr)
        object->SetActive(value);
}

// A Ref that gives null is passed over, so a part left unassigned needs no check at the call.
template <class C> void SetShown(const engine::Ref<C>& part, bool value) {
    if (C* live = part.Get())
        live->gameObject()->SetActive(value);
}

// Gives 0 without player state. Any type but Diamond reads the tickets, so GetReward asks only
// after checking that the type is a currency.
int Balance(ItemResourceType type) {
    GameData* data = GameData::IsInstanceValid() ? GameData::Instance() : nullptr;
    if (data == nullptr)
        return 0;
    return type == ItemResourceType::Diamond ? data->Diamond() : data->Ticket();
}

} // namespace

void RewardPopupBase::Awake() {
    UiKit::OnClick(btn_collect, this, &RewardPopupBase::CollectClick);
    UiKit::OnClick(btn_collectX2, this, &RewardPopupBase::CollectX2Click);
    UiKit::OnClick(btn_collectSkin, this, &RewardPopupBase::CollectSkinClick);
    UiKit::OnClick(btn_collectAds, this, &RewardPopupBase::CollectAdsClick);
    UiKit::OnClick(btn_nothanks, this, &RewardPopupBase::NoThanksClick);
}

// This callback is what leads from CloseAnimator to Pop. The popup is looked up again through the
// Ref when the clip ends, so one that has gone by then is passed over.
void RewardPopupBase::Start() {
    if (PopupAnimatorController* animation = popupAnimatorController.Get()) {
        engine::Ref<RewardPopupBase> self(this);
        animation->SetEventEndAnimClosePopup([self] {
            if (RewardPopupBase* popup = self.Get())
                popup->EventEndAnimClosePopup();
        });
    }
}

void RewardPopupBase::Init(const Varnel::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    isGained = false;
    if (engine::Image* image = img_reward.Get())
        image->color = engine::Color::white();
    uiShow = Varnel::UIManager::eUIName::None;
    if (!args.empty()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a first
        // argument that is not an eUIName leaves uiShow at None.
        if (const auto* shown = std::any_cast<Varnel::UIManager::eUIName>(&args.front()))
            uiShow = *shown;
    }
    // Stays hidden unless Reward is called for an ad offer, whose timer shows it.
    SetShown(btn_nothanks, false);
    if (PopupAnimatorController* animation = popupAnimatorController.Get())
        animation->OpenAnimator();
}

void RewardPopupBase::Reward(ItemResourceType type, int amount, bool isAds) {
    if (engine::Text* text = txt_value.Get())
        text->text = std::to_string(amount);
    itemResourceType = type;
    value = amount;
    SetShown(obj_value.Get(), true);
    // Index into listSprite: 0 stays for a ticket and for any type not named below. A skin drawn
    // by the skeleton sets -1, which skips the sprite step.
    int picture = 0;
    if (type == ItemResourceType::Skin) {
        picture = 2;
        if (engine::SkeletonGraphic* skeleton = skeGraphic.Get()) {
            skeleton->gameObject()->SetActive(true);
            SetShown(img_reward, false);
            picture = -1;
        }
    } else if (type == ItemResourceType::Diamond) {
        picture = 1;
    }
    if (picture >= 0) {
        if (engine::Image* image = img_reward.Get())
            image->sprite = PopupData::ClampedEntry(listSprite, picture, "listSprite");
    }
    SetShown(btn_collectSkin, false);
    // The two groups exclude each other: a plain reward gets btn_collectCurrency, an ad offer gets
    // btn_collectAds and, three seconds later, btn_nothanks.
    SetShown(btn_collectCurrency, !isAds);
    SetShown(btn_collectAds, isAds);
    if (isAds) {
        engine::Ref<RewardPopupBase> self(this);
        Invoke(
            "ShowNoThanks",
            [self] {
                if (RewardPopupBase* popup = self.Get())
                    SetShown(popup->btn_nothanks, true);
            },
            kNoThanksDelaySec);
    }
}

void RewardPopupBase::CollectClick() {
    GetReward(value, false);
}

void RewardPopupBase::CollectSkinClick() {
    GetReward(value, true);
}

// Only the two currencies can be doubled; for a skin the click does nothing.
void RewardPopupBase::CollectX2Click() {
    if (itemResourceType == ItemResourceType::ticket || itemResourceType == ItemResourceType::Diamond)
        ShowRewardedAd();
}

void RewardPopupBase::CollectAdsClick() {
    ShowRewardedAd();
}

// The reward is paid from the ad's callback and only when it was earned; otherwise the screen
// stays open for another choice. The amount is read when the callback runs, not at the click.
void RewardPopupBase::ShowRewardedAd() {
    engine::Ref<RewardPopupBase> self(this);
    API::ShowReward(
        [self](bool isEarned) {
            if (RewardPopupBase* popup = self.Get(); popup != nullptr && isEarned)
                popup->GetReward(popup->value, true);
        },
        TrackingManagerCustom::ButtonName::BtnX2Reward);
}

void RewardPopupBase::NoThanksClick() {
    StartClose();
}

void RewardPopupBase::GetReward(int amount, bool isAds) {
    if (isGained)
        return;
    // The ad flag doubles the amount: 50 gives 100. A skin with id 7 gets a gainValue of 14, but
    // the unlock below uses amount and so still unlocks 7.
    gainValue = isAds ? amount * 2 : amount;
    const bool isCurrency =
        itemResourceType == ItemResourceType::Diamond || itemResourceType == ItemResourceType::ticket;
    // FlyReward runs before Balance is read, and the report is sent only when it returns true.
    if (isCurrency && PopupScenes::FlyReward(itemResourceType, gainValue)) {
        T::TrackingResource(T::ResourceState::Earn, itemResourceType, gainValue, Balance(itemResourceType),
                            T::TypeGetResource::Reward, T::TypeItem::Reward, T::Booster::None);
    } else if (itemResourceType == ItemResourceType::Skin && GameData::IsInstanceValid()) {
        // A skin reward's value is the skin's id: it is unlocked, not multiplied.
        GameData::Instance()->UnlockSkin(amount);
        T::TrackingSkin(amount, T::SkinType::Skin, T::SkinState::Get);
    }
    // Set before the close starts, so a second click or a late ad callback during the clip returns
    // at the top.
    isGained = true;
    StartClose();
}

void RewardPopupBase::StartClose() {
    if (PopupAnimatorController* animation = popupAnimatorController.Get()) {
        animation->CloseAnimator();
        return;
    }
    Pop();
}

void RewardPopupBase::EventEndAnimClosePopup() {
    Pop();
}

void RewardPopupBase::CloseEvent() {
    Pop();
}

void RewardPopupBase::SetNext(std::function<void()> callback) {
    action = std::move(callback);
}

void RewardPopupBase::Pop() {
    if (action) {
        // The callback is moved out and cleared before it runs, so a Pop made from inside it
        // cannot run it a second time.
        auto next = std::move(action);
        action = nullptr;
        next();
    }
    BaseUI::Pop();
}

AnalyticID::LocationTracking RewardPopupBase::GetRewardPlace() {
    engine::Debug::LogError(kPlacementPlaceholder);
    return AnalyticID::LocationTracking::none;
}

AnalyticID::LocationTracking RewardPopupBase::GetScreenPlace(bool isAds) {
    (void)isAds;
    engine::Debug::LogError(kPlacementPlaceholder);
    return AnalyticID::LocationTracking::none;
}

TypeGet RewardPopupBase::GetTypeGet() {
    engine::Debug::LogError(kPlacementPlaceholder);
    return TypeGet::None;
}
