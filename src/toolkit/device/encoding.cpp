/*
 * Converts between UTF-8 text and UTF-16 bytes one code point at a time, splitting those above
 * U+FFFF into surrogate pairs and joining the pairs again on the way back.
 */
#include "toolkit/device/encoding.h"

#include "engine/core/log.h"
#include "engine/core/utf8.h"

#include <fmt/format.h>

namespace Varnel {

namespace {

void AppendUnit(std::vector<std::uint8_t>& out, char16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

} // namespace

std::vector<std::uint8_t> Encoding::GetBytes(std::string_view s) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(s.size() * 2);
    // NextCodePoint moves i past what it read, so the loop has no step of its own.
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = engine::NextCodePoint(s, i);
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, so the two units are 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            AppendUnit(bytes, static_cast<char16_t>(0xD800 + (v >> 10)));
            AppendUnit(bytes, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnit(bytes, static_cast<char16_t>(cp));
        }
    }
    return bytes;
}

std::string Encoding::GetString(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() % 2 != 0) {
        engine::Debug::LogError(
            fmt::format("Encoding: {} bytes are not whole UTF-16 code units; no text read", bytes.size()));
        return {};
    }
    std::string out;
    out.reserve(bytes.size() / 2);
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t k) {
        return static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char16_t unit = unitAt(k);
        // A high surrogate needs a low one right after it; the k + 1 test keeps a final one from
        // reading past the end.
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units) {
            const char16_t low = unitAt(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                engine::AppendUtf8(out,
                                   0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        // A high surrogate without its partner uses up only itself, so the unit after it is still
        // read in its own right.
        engine::AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? engine::kReplacementChar : unit);
    }
    return out;
}

} // namespace Varnel
