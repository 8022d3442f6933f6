/*
 * Checks text layout through a fixture that lays strings out with one face of the default font.
 * Expected positions and box widths are computed from widths and a line height measured with that
 * same face, so no glyph metrics are written into the tests. The last test stands outside the
 * fixture and expects a null font for a path that does not exist.
 */
#include "engine/text/font.h"
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<RichChar> Chars(const char* text) {
    return ParseRichText(text, SDL_Color{255, 255, 255, 255});
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal check, because the next step dereferences the font. A fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_NE(font, nullptr);
        face = font->Face(32);
        ASSERT_NE(face, nullptr);
    }
    float Width(const char* text) {
        TextLayoutSettings unbounded;
        unbounded.isWrapping = false;
        return LayoutText(*face, Chars(text), unbounded).width;
    }
    std::shared_ptr<Font> font;
    FontFace* face = nullptr;
};

TEST_F(TextLayoutTest, WrapsAtWordsAndBreaksWordsLongerThanTheBox) {
    const float wordWidth = Width("word");
    TextLayoutSettings settings;
    // Two and a half words leave room for "word word" with its space but not for a third word,
    // hence two lines.
    settings.boxWidth = wordWidth * 2.5f;
    EXPECT_EQ(LayoutText(*face, Chars("word word word"), settings).lineCount, 2);
    EXPECT_EQ(LayoutText(*face, Chars("word\nword"), settings).lineCount, 2);
    // Three letters fit and the fourth does not. With no space to break at, the word itself is
    // split, and its four glyphs must survive the split.
    settings.boxWidth = Width("wor") + 1.0f;
    const TextLayout broken = LayoutText(*face, Chars("word"), settings);
    EXPECT_EQ(broken.lineCount, 2);
    EXPECT_EQ(broken.glyphs.size(), 4u);
    settings.isWrapping = false;
    EXPECT_EQ(LayoutText(*face, Chars("word word word"), settings).lineCount, 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheBox) {
    const float width = Width("Hi");
    const float line = static_cast<float>(face->lineHeight());
    struct Case {
        TextAnchor anchor;
        float firstX;
        float firstY;
    };
    const float boxW = 300.0f, boxH = 200.0f;
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 0.0f},
        {TextAnchor::MiddleCenter, (boxW - width) / 2.0f, (boxH - line) / 2.0f},
        {TextAnchor::LowerRight, boxW - width, boxH - line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayoutSettings settings{boxW, boxH, c.anchor, true, 1.0f};
        const TextLayout layout = LayoutText(*face, Chars("Hi"), settings);
        ASSERT_FALSE(layout.glyphs.empty());
        EXPECT_NEAR(layout.glyphs[0].x, c.firstX, 0.01f);
        EXPECT_NEAR(layout.glyphs[0].y, c.firstY, 0.01f);
    }
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotWidenALineAndTakeNoGlyph) {
    EXPECT_FLOAT_EQ(Width("ab   "), Width("ab"));
    TextLayoutSettings settings;
    settings.isWrapping = false;
    EXPECT_EQ(LayoutText(*face, Chars("a b"), settings).glyphs.size(), 2u);
    // The inner space takes no glyph but still advances the pen, so "a b" has two glyphs and is
    // wider than "ab".
    EXPECT_GT(Width("a b"), Width("ab"));
}

TEST(Font, MissingFileLogsAndGivesNone) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

} // namespace
} // namespace engine
