/*
 * Converts music and sound keys to their text names and back. Music levels are computed from their
 * place in the enum's range, while sounds are looked up in a small table. A value without a name
 * becomes its number as text, which the parsers do not accept.
 */
#include "toolkit/audio/e_music_name.h"
#include "toolkit/audio/e_sound_name.h"

#include <utility>

namespace Varnel::Audio {

namespace {

// The level arithmetic needs Level0 to Level32 to be consecutive in the enum.
constexpr int kFirstLevel = static_cast<int>(eMusicName::Level0);
constexpr int kLastLevel = static_cast<int>(eMusicName::Level32);

// Both directions read this table, so a new sound needs a row here to be printed by name and
// parsed.
constexpr std::pair<eSoundName, std::string_view> kSounds[] = {
    {eSoundName::None, "None"},
    {eSoundName::ButtonClick, "ButtonClick"},
    {eSoundName::UI_Lose, "UI_Lose"},
    {eSoundName::UI_Win, "UI_Win"},
};

} // namespace

std::string ToString(eMusicName name) {
    const int value = static_cast<int>(name);
    if (name == eMusicName::None)
        return "None";
    if (name == eMusicName::BGUI)
        return "BGUI";
    if (value >= kFirstLevel && value <= kLastLevel)
        return "Level" + std::to_string(value - kFirstLevel);
    return std::to_string(value);
}

std::optional<eMusicName> ParseMusicName(std::string_view name) {
    if (name == "None")
        return eMusicName::None;
    if (name == "BGUI")
        return eMusicName::BGUI;
    constexpr std::string_view prefix = "Level";
    // The size test also refuses a bare "Level" without a number.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // "Level05" names no member: the number is written without leading zeros.
    if (digits.size() > 2 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    int level = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        level = level * 10 + (c - '0');
    }
    // Two digits can reach 99, so the range is checked before the cast: "Level32" passes and
    // "Level33" does not.
    if (level > kLastLevel - kFirstLevel)
        return std::nullopt;
    return static_cast<eMusicName>(kFirstLevel + level);
}

std::string ToString(eSoundName name) {
    for (const auto& [value, text] : kSounds)
        if (value == name)
            return std::string(text);
    return std::to_string(static_cast<int>(name));
}

std::optional<eSoundName> ParseSoundName(std::string_view name) {
    for (const auto& [value, text] : kSounds)
        if (text == name)
            return value;
    return std::nullopt;
}

} // namespace Varnel::Audio
