#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::Audio {

// A music key: one song per level, "Level" followed by the level number, and
// the menu music. A member's name is the key of its row in "AudioTable".
enum class eMusicName : std::int32_t {
    None = 0,
    Level0 = 1,
    Level1,
    Level2,
    Level3,
    Level4,
    Level5,
    Level6,
    Level7,
    Level8,
    Level9,
    Level10,
    Level11,
    Level12,
    Level13,
    Level14,
    Level15,
    Level16,
    Level17,
    Level18,
    Level19,
    Level20,
    Level21,
    Level22,
    Level23,
    Level24,
    Level25,
    Level26,
    Level27,
    Level28,
    Level29,
    Level30,
    Level31,
    Level32,
    BGUI = 34,
};

// The member's name, or its number for a value that names no member.
std::string ToString(eMusicName name);
// The member spelled exactly so, or nullopt.
std::optional<eMusicName> ParseMusicName(std::string_view name);

} // namespace Varnel::Audio
