/*
 * Turns an event id into the text the bus puts in its log messages, such as "Error when PostEvent
 * : Victory". Each listed id returns its enumerator's spelling from the switch; other values fall
 * past it and come out as a number.
 */
#include "toolkit/core/event_id.h"

namespace Varnel {

std::string ToString(EventID id) {
    // There is no default label, so compilers that check switches over enums can warn about an
    // enumerator without a case. A new id needs its case here, or logs show it as a number.
    switch (id) {
    case EventID::UpdateData:
        return "UpdateData";
    case EventID::SetMusic:
        return "SetMusic";
    case EventID::SetSound:
        return "SetSound";
    case EventID::SetVibrate:
        return "SetVibrate";
    case EventID::BannerShowing:
        return "BannerShowing";
    case EventID::UpdateSkin:
        return "UpdateSkin";
    case EventID::StartGame:
        return "StartGame";
    case EventID::PauseGame:
        return "PauseGame";
    case EventID::ContinueGame:
        return "ContinueGame";
    case EventID::Victory:
        return "Victory";
    case EventID::Lose:
        return "Lose";
    case EventID::PlayerDead:
        return "PlayerDead";
    case EventID::PlayerRevive:
        return "PlayerRevive";
    case EventID::PlayerPause:
        return "PlayerPause";
    case EventID::PlayerContinue:
        return "PlayerContinue";
    case EventID::StartTimeCountdown:
        return "StartTimeCountdown";
    case EventID::EndTimeCountdown:
        return "EndTimeCountdown";
    case EventID::CheckLanguage:
        return "CheckLanguage";
    case EventID::ChangeCamera:
        return "ChangeCamera";
    case EventID::Slomotion:
        return "Slomotion";
    case EventID::ResetTime:
        return "ResetTime";
    case EventID::UpdateCanvas:
        return "UpdateCanvas";
    // The text repeats the enumerator letter for letter; respelling only one of them would make
    // logs and code disagree.
    case EventID::OnLandcrapeChange:
        return "OnLandcrapeChange";
    case EventID::OnPortraitChange:
        return "OnPortraitChange";
    case EventID::ShowToast:
        return "ShowToast";
    case EventID::Mute:
        return "Mute";
    case EventID::Unmute:
        return "Unmute";
    case EventID::ItemSkinClick:
        return "ItemSkinClick";
    case EventID::ReviewSong:
        return "ReviewSong";
    case EventID::SelectCategory:
        return "SelectCategory";
    case EventID::DisableNativeAdPubScale:
        return "DisableNativeAdPubScale";
    }
    // std::to_string takes no scoped enum, hence the cast. If 1000 had no case above, it would
    // give "1000".
    return std::to_string(static_cast<std::int32_t>(id));
}

} // namespace Varnel
