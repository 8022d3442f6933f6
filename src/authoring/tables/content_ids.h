#pragma once

#include <array>
#include <string_view>
#include <vector>

// The ids and enumeration member names that the game looks content up by.
// The table builder writes rows for them and the checker insists on them, so
// both read this one list.
namespace authoring::content_ids {

inline constexpr int kTotalLevel = 33;
inline constexpr int kTotalSkin = 34;

// Ball skins 1..34; 11 is the one every new player starts with.
inline constexpr int kFirstBallSkin = 1;
inline constexpr int kDefaultBallSkin = 11;
// Step skins 0..8: 0 is the starting look, 1..8 the named materials.
inline constexpr int kStepSkinCount = 9;
// Tube skins 1..6; 1 is the starting one.
inline constexpr int kFirstTubeSkin = 1;
inline constexpr int kLastTubeSkin = 6;
// Tube spline skins are addressed by list position, and the tube skin id is
// used as that position, so positions 0..6 must exist.
inline constexpr int kSplineSkinCount = 7;
inline constexpr int kRewardTrackLength = 10;

inline constexpr std::array<std::string_view, 8> kStepNames = {"Vip2",   "Vip1",   "Jade",  "Gold",
                                                               "Fabric", "Copper", "Steel", "Glass"};

// The shop's unlock ways; whatever is in neither list is opened by rewarded ads.
inline constexpr std::array<int, 12> kBallSkinsByTicket = {1, 2, 3, 4, 5, 9, 15, 17, 18, 19, 21, 26};
inline constexpr std::array<int, 11> kBallSkinsByPlayMore = {10, 14, 23, 25, 27, 29, 30, 31, 32, 33, 34};
inline constexpr std::array<int, 2> kStepSkinsByTicket = {3, 4};
inline constexpr std::array<int, 3> kStepSkinsByPlayMore = {5, 6, 7};
// Seasonal gift-shop skins.
inline constexpr std::array<int, 4> kSeasonalBallSkins = {31, 32, 33, 34};

// eUIName members with their fixed numbers (gaps are reserved numbers).
struct ScreenId {
    std::string_view name;
    int value;
    std::string_view layer; // eUIType member the screen is drawn on
};
inline constexpr std::array<ScreenId, 22> kScreens = {{
    {"LosePopup", 1, "Popup"},
    {"DemoGamePlay", 2, "Popup"},
    {"DemoGamePlay2", 3, "Popup"},
    {"GamePlayMenu", 4, "Menu"},
    {"CountDownPopup", 5, "Popup"},
    {"LoadingPopup", 6, "AlwaysOnTop"},
    {"WinPopup", 7, "Popup"},
    {"SelectSongPopup", 8, "Popup"},
    {"TutorialPopup", 9, "Popup"},
    {"SkinPopup", 10, "Popup"},
    {"HomeMenu", 11, "Menu"},
    {"SettingPopup", 12, "Popup"},
    {"RevivePopup", 13, "Popup"},
    {"SpinPopup", 15, "Popup"},
    {"GiftEndLevelPopup", 16, "Popup"},
    {"SelectMusicCategoryPopup", 25, "Popup"},
    {"SelectSongFirstPlay", 26, "Popup"},
    {"RecordSavePopup", 28, "Popup"},
    {"NotiRecordPopup", 29, "Popup"},
    {"NotificationRecordPopup", 31, "Popup"},
    {"NotiNotEnoughCoin", 33, "AlwaysOnTop"},
    {"NoelPopup", 34, "Popup"},
}};
inline constexpr std::array<std::string_view, 3> kUITypes = {"Menu", "Popup", "AlwaysOnTop"};

// ePoolKey members 1..9.
inline constexpr std::array<std::string_view, 9> kPoolKeys = {
    "ItemRewardUIShow", "ItemShowUI",       "ItemShowSprite", "ToastDisplayItem", "Step",
    "TextStatus",       "BalloonExplosion", "TextCombo",      "EffectClaimNoel"};

inline constexpr std::array<std::string_view, 3> kSoundNames = {"ButtonClick", "UI_Lose", "UI_Win"};
inline constexpr std::string_view kMenuMusic = "BGUI";

inline constexpr std::array<std::string_view, 3> kDifficulties = {"Hard", "Medium", "Easy"};
inline constexpr std::array<std::string_view, 3> kRewardTypes = {"None", "Skin", "Step"};

// Remote configuration keys, in the order their defaults are registered.
inline constexpr std::array<std::string_view, 12> kRemoteKeys = {
    "ApiInfor",     "GameRemote",         "DailyRewardConfig",  "SkinConfig",
    "TubeConfig",   "StoreConfig",        "StepConfig",         "StepConfig1",
    "BannerConfig", "MoreGameInPubScale", "NativeAdFullConfig", "NativeBannerConfig"};

} // namespace authoring::content_ids
