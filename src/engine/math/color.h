/*
 * A plain value type for RGBA arithmetic and conversion. The operators leave channels unclamped,
 * so results may fall below 0 or rise above 1; limiting happens when r8() and its siblings convert
 * to bytes. The hex formatters read those byte accessors, while FromBytes and FromHex go the other
 * way by dividing by 255.
 */
#pragma once

#include "engine/math/mathf.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A linear RGBA colour, each channel nominally 0..1 (values above 1 are kept:
// emission colours use them for glow).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so Color() equals black() and not clear().
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not pure (1, 1, 0): the channels are 255, 235 and 4 out of 255.
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }

    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Extrapolates outside 0..1: from 0 to 0.25 with t = 2 gives 0.5.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // 8-bit channels (0..255), as in a colour picker.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (the '#' optional). Malformed
    // text gives nullopt; callers log with their own context.
    static std::optional<Color> FromHex(std::string_view hex);
    // "RRGGBB" / "RRGGBBAA" uppercase, without '#'.
    static std::string ToHexRGB(Color c);
    static std::string ToHexRGBA(Color c);

    // Channels clamped to 0..1 and scaled to 0..255.
    std::uint8_t r8() const { return ToByte(r); }
    std::uint8_t g8() const { return ToByte(g); }
    std::uint8_t b8() const { return ToByte(b); }
    std::uint8_t a8() const { return ToByte(a); }

    // The arithmetic covers alpha too: white() + white() has alpha 2, and scaling by 0.5 also
    // halves the opacity.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Compares with a tolerance to absorb rounding. Neighbouring byte values differ by about
    // 0.0039, so they still compare unequal.
    bool operator==(Color o) const {
        return Mathf::Abs(r - o.r) < 1e-5f && Mathf::Abs(g - o.g) < 1e-5f && Mathf::Abs(b - o.b) < 1e-5f &&
               Mathf::Abs(a - o.a) < 1e-5f;
    }

private:
    static std::uint8_t ToByte(float f) {
        // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f);
    }
};

} // namespace engine
