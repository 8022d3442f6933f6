#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::UIManager {

// The layer a screen draws in. Layer roots are made in value order under the
// main canvas, so every Popup draws above every Menu, and AlwaysOnTop above both.
enum class eUIType : std::int32_t {
    Menu = 0,
    Popup = 1,
    AlwaysOnTop = 2,
};

inline constexpr eUIType kAllUITypes[] = {eUIType::Menu, eUIType::Popup, eUIType::AlwaysOnTop};

std::string ToString(eUIType type);
// The member spelled exactly so, or nullopt.
std::optional<eUIType> ParseUIType(std::string_view name);

} // namespace Varnel::UIManager
