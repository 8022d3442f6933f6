/*
 * Turns placed glyphs, measured in pixels downwards from the rect's top left, into quads in UI
 * units with y up. Each visible glyph is fetched from the atlas, placed by its metrics and added
 * to the part for its texture. The caller's vector is emptied first, so nothing carries over
 * between calls.
 */
#include "engine/ui/text_mesh.h"

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"

#include <SDL.h>

namespace engine {

void BuildTextMesh(std::vector<TextMeshPart>& parts, SDL_Renderer* renderer, std::uint64_t deviceGeneration,
                   FontFace& face, const TextLayout& layout, const Rect& rect, float pixelsPerUnit,
                   Color tint) {
    parts.clear();
    if (pixelsPerUnit <= 0.0f) {
        return;
    }
    const float unitsPerPixel = 1.0f / pixelsPerUnit;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Tested before the atlas lookup, so invisible glyphs ask for no atlas entry.
        if (glyph.color.a == 0 || tint.a <= 0.0f) {
            continue;
        }
        const AtlasGlyph atlas = GlyphAtlas::Get(renderer, deviceGeneration, face, glyph.ch);
        if (!atlas.texture) {
            continue;
        }
        const GlyphMetrics& metrics = face.Glyph(glyph.ch);
        // A glyph the font lacks is drawn as the replacement mark: its metrics
        // place the mark's image.
        const GlyphMetrics& placed = metrics.isProvided ? metrics : face.Glyph(U'\uFFFD');
        TextMeshPart* part = nullptr;
        for (TextMeshPart& existing : parts) {
            if (existing.texture == atlas.texture) {
                part = &existing;
                break;
            }
        }
        if (!part) {
            parts.push_back(TextMeshPart{atlas.texture, {}});
            // Taken after push_back, which may move the parts in memory; the pointer is used only
            // for this glyph.
            part = &parts.back();
        }
        const float left = rect.x + (glyph.x + static_cast<float>(placed.inkX)) * unitsPerPixel;
        // In a rect at y 0 with height 40, at 2 pixels per unit, glyph.y 10 and inkY 4 give a top
        // of 40 - 14 / 2 = 33. An image 20 pixels high then has its bottom at 23.
        const float top = rect.y + rect.height - (glyph.y + static_cast<float>(placed.inkY)) * unitsPerPixel;
        const float width = static_cast<float>(atlas.source.w) * unitsPerPixel;
        const float height = static_cast<float>(atlas.source.h) * unitsPerPixel;
        const Rect quad(left, top - height, width, height);
        const float pageSize = static_cast<float>(atlas.pageSize);
        const Rect uv(
            static_cast<float>(atlas.source.x) / pageSize, static_cast<float>(atlas.source.y) / pageSize,
            static_cast<float>(atlas.source.w) / pageSize, static_cast<float>(atlas.source.h) / pageSize);
        const Color color =
            Color::FromBytes(glyph.color.r, glyph.color.g, glyph.color.b, glyph.color.a) * tint;
        part->mesh.AddQuad(quad, uv, color);
    }
}

} // namespace engine
