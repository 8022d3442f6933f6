/*
 * Checks how valid and malformed bytes decode, and that encoding gives valid text back unchanged.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace {

constexpr char32_t kBad = engine::kReplacementChar;

TEST(Utf8, MalformedFormsBecomeOneReplacementPerByte) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    // One replacement stands for each rejected byte, not for each sequence: E0 80 AF gives three,
    // and a cut-short E1 BB gives two after the intact letter.
    const Case cases[] = {
        {"two, three and four bytes", "\xC3\xA9\xE1\xBB\x91\xF0\x9F\x8E\xB5", U"\u00E9\u1ED1\U0001F3B5"},
        {"overlong slash", "\xC0\xAF", {kBad, kBad}},
        {"overlong three-byte slash", "\xE0\x80\xAF", {kBad, kBad, kBad}},
        {"overlong four-byte", "\xF0\x82\x82\xAC", {kBad, kBad, kBad, kBad}},
        {"surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"cut short", "a\xE1\xBB", {U'a', kBad, kBad}},
        {"stray continuation", "\x80z", {kBad, U'z'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::DecodeUtf8(c.text), c.expected);
    }
}

TEST(Utf8, EncodesWhatItDecodes) {
    // Covers sequences of one to four bytes. Malformed bytes could not survive the round trip.
    const std::string text = "S\xE1\xBB\x91 \xF0\x9F\x8E\xB5 \xC3\xA9";
    EXPECT_EQ(engine::EncodeUtf8(engine::DecodeUtf8(text)), text);
}

} // namespace
