/*
 * Converts colours to and from hex text. Parsing drops one optional '#', checks the characters,
 * then lets the length choose the layout; formatting prints the clamped 8-bit channels, so glow
 * values above 1 come out as FF.
 */
#include "engine/math/color.h"

#include <cstdio>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    // Only the first eight characters are stored, so longer text cannot overrun the array; the
    // length switch then rejects it.
    int digits[8];
    for (size_t i = 0; i < hex.size() && i < 8; ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0)
            return std::nullopt;
    }
    switch (hex.size()) {
    case 3:
    case 4: {
        // Alpha stays 1 when only three digits are given. Multiplying by 17 repeats a digit: 8
        // gives 136, which is 0x88.
        float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 0; i < hex.size(); ++i)
            ch[i] = (digits[i] * 17) / 255.0f;
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    case 6:
    case 8: {
        float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    default:
        return std::nullopt;
    }
}

std::string Color::ToHexRGB(Color c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r8(), c.g8(), c.b8());
    return buffer;
}

std::string Color::ToHexRGBA(Color c) {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", c.r8(), c.g8(), c.b8(), c.a8());
    return buffer;
}

} // namespace engine
