/*
 * Converts screen names and screen types to text and back through two constant tables. Both
 * directions scan the same table, so a listed value survives the round trip. Converting to text
 * always gives a result, while parsing can fail.
 */
#include "toolkit/ui/e_ui_name.h"
#include "toolkit/ui/e_ui_type.h"

#include <utility>

namespace Varnel::UIManager {

namespace {

// A new enumerator needs a row here, or it prints as a number and cannot be parsed. Row order does
// not matter as long as values and texts stay unique.
constexpr std::pair<eUIName, std::string_view> kNames[] = {
    {eUIName::None, "None"},
    {eUIName::LosePopup, "LosePopup"},
    {eUIName::DemoGamePlay, "DemoGamePlay"},
    {eUIName::DemoGamePlay2, "DemoGamePlay2"},
    {eUIName::GamePlayMenu, "GamePlayMenu"},
    {eUIName::CountDownPopup, "CountDownPopup"},
    {eUIName::LoadingPopup, "LoadingPopup"},
    {eUIName::WinPopup, "WinPopup"},
    {eUIName::SelectSongPopup, "SelectSongPopup"},
    {eUIName::TutorialPopup, "TutorialPopup"},
    {eUIName::SkinPopup, "SkinPopup"},
    {eUIName::HomeMenu, "HomeMenu"},
    {eUIName::SettingPopup, "SettingPopup"},
    {eUIName::RevivePopup, "RevivePopup"},
    {eUIName::SpinPopup, "SpinPopup"},
    {eUIName::GiftEndLevelPopup, "GiftEndLevelPopup"},
    {eUIName::SelectMusicCategoryPopup, "SelectMusicCategoryPopup"},
    {eUIName::SelectSongFirstPlay, "SelectSongFirstPlay"},
    {eUIName::RecordSavePopup, "RecordSavePopup"},
    {eUIName::NotiRecordPopup, "NotiRecordPopup"},
    {eUIName::NotificationRecordPopup, "NotificationRecordPopup"},
    {eUIName::NotiNotEnoughCoin, "NotiNotEnoughCoin"},
    {eUIName::NoelPopup, "NoelPopup"},
};

constexpr std::pair<eUIType, std::string_view> kTypes[] = {
    {eUIType::Menu, "Menu"},
    {eUIType::Popup, "Popup"},
    {eUIType::AlwaysOnTop, "AlwaysOnTop"},
};

} // namespace

std::string ToString(eUIName name) {
    for (const auto& [value, text] : kNames)
        if (value == name)
            return std::string(text);
    // A value without a row becomes its decimal number; ParseUIName does not read such numbers
    // back.
    return std::to_string(static_cast<std::int32_t>(name));
}

std::optional<eUIName> ParseUIName(std::string_view name) {
    // The match is exact and case-sensitive: "HomeMenu" is found, "homemenu" is not. "None" parses
    // to eUIName::None, which is different from the nullopt of a failed parse.
    for (const auto& [value, text] : kNames)
        if (text == name)
            return value;
    return std::nullopt;
}

std::string ToString(eUIType type) {
    for (const auto& [value, text] : kTypes)
        if (value == type)
            return std::string(text);
    // Same numeric fallback as for screen names.
    return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<eUIType> ParseUIType(std::string_view name) {
    for (const auto& [value, text] : kTypes)
        if (text == name)
            return value;
    return std::nullopt;
}

} // namespace Varnel::UIManager
