#pragma once

#include <cstdint>
#include <string>

namespace Varnel {

// The events of the bus. Never stored: the numbers only have to be stable
// within a run, but they are kept as listed so logs stay comparable.
enum class EventID : std::int32_t {
    UpdateData = 0,
    SetMusic = 1,
    SetSound = 2,
    SetVibrate = 3,
    BannerShowing = 5,
    UpdateSkin = 6,
    StartGame = 7,
    PauseGame = 8,
    ContinueGame = 9,
    Victory = 10,
    Lose = 11,
    PlayerDead = 12,
    PlayerRevive = 13,
    PlayerPause = 14,
    PlayerContinue = 15,
    StartTimeCountdown = 16,
    EndTimeCountdown = 17,
    CheckLanguage = 18,
    ChangeCamera = 19,
    Slomotion = 20,
    ResetTime = 21,
    UpdateCanvas = 22,
    OnLandcrapeChange = 23,
    OnPortraitChange = 24,
    ShowToast = 25,
    Mute = 26,
    Unmute = 27,
    ItemSkinClick = 28,
    ReviewSong = 29,
    SelectCategory = 30,
    DisableNativeAdPubScale = 33,
};

// The member's name, or its number for a value that names no member.
std::string ToString(EventID id);

} // namespace Varnel
