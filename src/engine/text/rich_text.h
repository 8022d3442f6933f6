#pragma once

#include "engine/core/utf8.h"

#include <SDL2/SDL_pixels.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One visible character with the colour its markup gives it.
struct RichChar {
    char32_t ch = 0;
    SDL_Color color{255, 255, 255, 255};
};

// Splits marked-up text into characters with colours. Understood tags:
// <color=#RGB>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> ... </color>
// (nestable), and <b>, <i>, <size=N> with their closing tags, which are
// removed but change nothing. A tag that is not understood, or a closing tag
// with no opening, stays in the text as typed. With richText false, every
// character is taken literally in baseColor.
std::vector<RichChar> ParseRichText(std::string_view text, SDL_Color baseColor, bool richText = true);

// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "green",
// "white", ...). False when the value is none of these.
bool ParseTagColor(std::string_view value, SDL_Color& color);

} // namespace engine
