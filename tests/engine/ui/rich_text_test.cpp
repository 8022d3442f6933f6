/*
 * Checks how marked-up text becomes a list of characters that each carry a colour, and how UTF-8
 * is decoded. Understood tags vanish and act on the characters after them, while other text in
 * angle brackets stays as typed. Nothing is drawn, so only the parsed characters are compared.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Drops the colours and joins the characters back into UTF-8, so a result can be compared with a
// plain string.
std::string Visible(const std::vector<RichChar>& chars) {
    std::u32string text;
    for (const RichChar& c : chars)
        text.push_back(c.ch);
    return EncodeUtf8(text);
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(RichText, StripsUnderstoodTagsAndKeepsOthersAsTyped) {
    struct Case {
        const char* markup;
        const char* visible;
    };
    // A close tag goes only when it ends an understood open one, so after the bad hex value both
    // tags stay. An open tag that is never closed is still removed.
    const Case cases[] = {
        {"<color=#ff0000>red</color> plain", "red plain"},
        {"<color=green>chọn màu</color>", "chọn màu"},
        {"a<b>b</b><i>c</i><size=40>d</size>", "abcd"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"</color>stray close", "</color>stray close"},
        {"<color=#zz0000>bad hex</color>", "<color=#zz0000>bad hex</color>"},
        {"<unknown>tag", "<unknown>tag"},
        {"open <color=#fff>never closed", "open never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Visible(ParseRichText(c.markup, SDL_Color{1, 2, 3, 255})), c.visible);
    }
}

TEST(RichText, ColorTagsNestAndRestoreTheOuterColor) {
    const SDL_Color base{10, 20, 30, 255};
    // Six hex digits mean an opaque colour, and eight add alpha at the end, so 0000ff80 is blue
    // with alpha 0x80. Each close returns to the colour that was in force before its open tag.
    const auto chars = ParseRichText("a<color=#00ff00>b<color=#0000ff80>c</color>d</color>e", base);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_TRUE(SameColor(chars[0].color, base));
    EXPECT_TRUE(SameColor(chars[1].color, SDL_Color{0, 255, 0, 255}));
    EXPECT_TRUE(SameColor(chars[2].color, SDL_Color{0, 0, 255, 0x80}));
    EXPECT_TRUE(SameColor(chars[3].color, SDL_Color{0, 255, 0, 255}));
    EXPECT_TRUE(SameColor(chars[4].color, base));
}

TEST(RichText, TypewriterTailIsFullyTransparent) {
    const auto chars = ParseRichText("Hel<color=#00000000>lo</color>", SDL_Color{255, 255, 255, 255});
    // The hidden letters stay in the list with alpha 0, so the layout can still leave room for
    // them.
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[2].color.a, 255);
    EXPECT_EQ(chars[3].color.a, 0);
    EXPECT_EQ(chars[4].color.a, 0);
}

TEST(RichText, PlainModeTakesMarkupLiterally) {
    // The last argument turns markup off, so even a valid tag comes out as text.
    EXPECT_EQ(Visible(ParseRichText("<color=red>x</color>", SDL_Color{}, false)), "<color=red>x</color>");
}

TEST(RichText, DecodesUtf8AndMarksDamagedBytes) {
    EXPECT_EQ(DecodeUtf8("Số"), (std::u32string{U'S', U'\u1ed1'}));
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              (std::u32string{U'a', U'\uFFFD', U'b'}));
    // The bytes e1 bb 91 encode U+1ED1. Without the last one the character is cut short, and each
    // leftover byte gives its own U+FFFD.
    EXPECT_EQ(DecodeUtf8("\xe1\xbb"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
}

} // namespace
} // namespace engine
