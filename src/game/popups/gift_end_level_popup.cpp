/*
 * Drives two popups: one credits a ticket gift when claimed and then loads the home scene, the
 * other halts game time while it is shown. The gift popup counts the finished play as soon as it
 * is enabled, without waiting for the claim. The help popup saves the time scale in OnEnable, and
 * BackClick restores it before closing.
 */
#include "game/popups/gift_end_level_popup.h"

#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include "ads/tracking/tracking_manager_custom.h"
#include "game/hud/ui_kit.h"
#include "game/menus/add_item_effect_manager.h"
#include "game/popups/play_counters.h"
#include "game/popups/popup_scenes.h"
#include "game/state/game_data.h"

#include <fmt/format.h>

void GiftEndLevelPopup::Start() {
    UiKit::OnClick(_claimButton, this, &GiftEndLevelPopup::ClaimClick);
}

void GiftEndLevelPopup::OnEnable() {
    if (engine::Text* text = _textCount.Get())
        text->text = fmt::format("x{}", _countTicket);
    PlayCounters::CountFinishedSong();
}

void GiftEndLevelPopup::ClaimClick() {
    Pop();
    if (_countTicket > 0) {
        if (AddItemEffectManager::SetData(ItemResourceType::ticket, _countTicket)) {
            // Read after the credit, so the tracked balance is the one that follows the gift.
            const int balance = GameData::IsInstanceValid() ? GameData::Instance()->Ticket() : 0;
            using T = TrackingManagerCustom;
            T::TrackingResource(T::ResourceState::Earn, ItemResourceType::ticket, _countTicket, balance,
                                T::TypeGetResource::RewardEndLevel, T::TypeItem::Reward, T::Booster::None);
        }
    }
    PopupScenes::LoadHome();
}

void TutorialPopup::Start() {
    UiKit::OnClick(btnBack, this, &TutorialPopup::BackClick);
}

void TutorialPopup::OnEnable() {
    // Must come before the scale is set to 0, or BackClick would restore 0 and leave game time
    // stopped.
    timeScaleFound = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
}

void TutorialPopup::BackClick() {
    engine::Time::SetTimeScale(timeScaleFound);
    Pop();
}
