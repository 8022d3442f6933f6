#pragma once

#include "engine/text/text_layout.h"
#include "engine/ui/ui_geometry.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontFace;

// The glyph quads of one atlas page.
struct TextMeshPart {
    SDL_Texture* texture = nullptr;
    UIMesh mesh;
};

// Turns a layout made at pixelsPerUnit pixels per UI unit into glyph quads in
// the local space of a rect (y up), one part per atlas page used. Colours are
// the glyphs' own times tint; fully transparent glyphs are skipped.
void BuildTextMesh(std::vector<TextMeshPart>& parts, SDL_Renderer* renderer, std::uint64_t deviceGeneration,
                   FontFace& face, const TextLayout& layout, const Rect& rect, float pixelsPerUnit,
                   Color tint);

} // namespace engine
