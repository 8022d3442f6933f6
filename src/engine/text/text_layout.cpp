/*
 * Breaks coloured characters into lines and places the visible ones at pen positions in a box.
 * LayoutText first has BreakLines cut the text into index ranges with measured widths, then walks
 * those ranges, using the widths to align each line and the line count to align the whole block.
 * Measuring and placing must add kerning and advances in the same way, or lines would be
 * misaligned or overrun the box.
 */
#include "engine/text/text_layout.h"

#include "engine/text/font.h"

#include <algorithm>

namespace engine {

namespace {

bool IsBreakingSpace(char32_t ch) {
    return ch == U' ' || ch == U'\t' || ch == U'\u3000';
}

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0; // exclusive, trailing spaces included
    float width = 0.0f;  // trailing spaces excluded
};

// previous is 0 at the start of a run. A tab is four space advances wide with no kerning, not a
// jump to a tab stop.
float Advance(FontFace& face, char32_t previous, char32_t ch) {
    if (ch == U'\t') {
        return static_cast<float>(face.Glyph(U' ').advance * 4);
    }
    return static_cast<float>(face.Kerning(previous, ch) + face.Glyph(ch).advance);
}

// Width of chars[begin, end) without the spaces at its end.
float MeasureRun(FontFace& face, const std::vector<RichChar>& chars, std::size_t begin, std::size_t end) {
    float width = 0.0f;
    float inkWidth = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = begin; i < end; ++i) {
        width += Advance(face, previous, chars[i].ch);
        previous = chars[i].ch;
        if (!IsBreakingSpace(chars[i].ch)) {
            inkWidth = width;
        }
    }
    return inkWidth;
}

std::vector<Line> BreakLines(FontFace& face, const std::vector<RichChar>& chars,
                             const TextLayoutSettings& settings) {
    std::vector<Line> lines;
    // -1 means no wrapping; a negative box width becomes 0 so that it is not mistaken for that.
    const float limit = settings.isWrapping ? std::max(settings.boxWidth, 0.0f) : -1.0f;
    std::size_t lineBegin = 0;
    std::size_t i = 0;
    auto finish = [&](std::size_t end) {
        lines.push_back(Line{lineBegin, end, MeasureRun(face, chars, lineBegin, end)});
    };
    while (i < chars.size()) {
        if (chars[i].ch == U'\n') {
            finish(i);
            lineBegin = ++i;
            continue;
        }
        if (limit < 0.0f) {
            ++i;
            continue;
        }
        // Next word: chars[i, wordEnd), then its spaces.
        std::size_t wordEnd = i;
        while (wordEnd < chars.size() && chars[wordEnd].ch != U'\n' && !IsBreakingSpace(chars[wordEnd].ch)) {
            ++wordEnd;
        }
        std::size_t spacesEnd = wordEnd;
        while (spacesEnd < chars.size() && IsBreakingSpace(chars[spacesEnd].ch)) {
            ++spacesEnd;
        }
        // Measured from the start of the line, so kerning and the spaces between words count.
        // Spaces after the word stay on this line even beyond the limit.
        if (MeasureRun(face, chars, lineBegin, wordEnd) <= limit + 0.01f) {
            i = spacesEnd;
            continue;
        }
        if (i > lineBegin) {
            // The word goes to the next line.
            finish(i);
            // i stays put: the same word is tried again at the start of the new line, where it
            // fits or is cut below.
            lineBegin = i;
            continue;
        }
        // The word alone is too wide: break it between characters, keeping at
        // least one character per line.
        std::size_t cut = i + 1;
        // With 10 pixel advances, no kerning and a limit of 35, an eight-character word is cut
        // into 3, 3 and 2.
        while (cut < wordEnd && MeasureRun(face, chars, lineBegin, cut + 1) <= limit + 0.01f) {
            ++cut;
        }
        if (cut >= wordEnd) {
            i = spacesEnd;
            continue;
        }
        finish(cut);
        lineBegin = i = cut;
    }
    // Runs for empty text and after a final newline too, so either ends with an empty line.
    finish(chars.size());
    return lines;
}

} // namespace

TextLayout LayoutText(FontFace& face, const std::vector<RichChar>& chars,
                      const TextLayoutSettings& settings) {
    TextLayout layout;
    const std::vector<Line> lines = BreakLines(face, chars, settings);
    const float lineHeight = static_cast<float>(face.lineHeight()) * settings.lineSpacing;
    layout.lineCount = static_cast<int>(lines.size());
    layout.height = lineHeight * static_cast<float>(lines.size());
    for (const Line& line : lines) {
        layout.width = std::max(layout.width, line.width);
    }
    // Negative when the text is taller than the box: height 140 in a box of 100 gives -20 for a
    // middle anchor, an equal overflow above and below.
    const float top = (settings.boxHeight - layout.height) * AnchorVerticalShare(settings.alignment);
    const float horizontalShare = AnchorHorizontalShare(settings.alignment);
    layout.glyphs.reserve(chars.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float pen = (settings.boxWidth - line.width) * horizontalShare;
        const float y = top + lineHeight * static_cast<float>(n);
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t ch = chars[i].ch;
            // Kerning moves the glyph itself, so it is added before placing and the advance after;
            // the two together equal Advance.
            pen += static_cast<float>(ch == U'\t' ? 0 : face.Kerning(previous, ch));
            if (!IsBreakingSpace(ch)) {
                layout.glyphs.push_back(PlacedGlyph{ch, pen, y, chars[i].color});
            }
            pen += ch == U'\t' ? Advance(face, 0, ch) : static_cast<float>(face.Glyph(ch).advance);
            previous = ch;
        }
    }
    return layout;
}

} // namespace engine
