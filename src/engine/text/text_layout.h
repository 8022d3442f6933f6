#pragma once

#include "engine/text/rich_text.h"
#include "engine/text/text_anchor.h"

#include <vector>

namespace engine {

class FontFace;

// A glyph placed in its text box, in pixels, y down from the box's top edge;
// (x, y) is the pen position on the line's top edge.
struct PlacedGlyph {
    char32_t ch = 0;
    float x = 0.0f;
    float y = 0.0f;
    SDL_Color color{};
};

struct TextLayoutSettings {
    float boxWidth = 0.0f;  // pixels
    float boxHeight = 0.0f; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool isWrapping = true; // break lines at boxWidth; otherwise only at '\n'
    float lineSpacing = 1.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    float width = 0.0f;  // widest line, without trailing spaces
    float height = 0.0f; // lineCount lines of the face's line height x lineSpacing
};

// Lays out characters: word wrap (a word longer than the box breaks between
// characters), kerning, horizontal and vertical alignment. Spaces and line
// breaks take no glyph.
TextLayout LayoutText(FontFace& face, const std::vector<RichChar>& chars, const TextLayoutSettings& settings);

} // namespace engine
