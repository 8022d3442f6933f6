#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::UIManager {

// The id of a screen. A member's name is the key of its row in the
// "CanvasPrefTable" resource. Numbers are fixed: the gaps (14, 17 to 24, 27,
// 30, 32) are reserved so that every member keeps its number.
enum class eUIName : std::int32_t {
    None = 0,
    LosePopup = 1,
    DemoGamePlay = 2,
    DemoGamePlay2 = 3,
    GamePlayMenu = 4,
    CountDownPopup = 5,
    LoadingPopup = 6,
    WinPopup = 7,
    SelectSongPopup = 8,
    TutorialPopup = 9,
    SkinPopup = 10,
    HomeMenu = 11,
    SettingPopup = 12,
    RevivePopup = 13,
    SpinPopup = 15,
    GiftEndLevelPopup = 16,
    SelectMusicCategoryPopup = 25,
    SelectSongFirstPlay = 26,
    RecordSavePopup = 28,
    NotiRecordPopup = 29,
    NotificationRecordPopup = 31,
    NotiNotEnoughCoin = 33,
    NoelPopup = 34,
};

// The member's name, or its number for a value that names no member.
std::string ToString(eUIName name);
// The member spelled exactly so, or nullopt.
std::optional<eUIName> ParseUIName(std::string_view name);

} // namespace Varnel::UIManager
