#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::Audio {

// A sound-effect key. A member's name is the key of its row in "AudioTable".
enum class eSoundName : std::int32_t {
    None = 0,
    ButtonClick = 1,
    UI_Lose = 2,
    UI_Win = 3,
};

// The member's name, or its number for a value that names no member.
std::string ToString(eSoundName name);
// The member spelled exactly so, or nullopt.
std::optional<eSoundName> ParseSoundName(std::string_view name);

} // namespace Varnel::Audio
