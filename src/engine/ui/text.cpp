/*
 * Lays out a string in device pixels and draws it as glyph meshes in the rect's units. Draw
 * resolves the font, picks a size, reuses the last layout while its key matches, then builds one
 * mesh per atlas page for the batch. The preferred sizes run the same layout outside that cache
 * and divide by the scale to get back to canvas units.
 */
#include "engine/ui/text.h"

#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_batch.h"

#include <cmath>

namespace engine {

namespace {

SDL_Color ToSdl(Color c) {
    return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()};
}

int PixelSize(int fontSize, float pixelsPerUnit) {
    // Size 14 at scale 1.5 gives 21 pixels; size 1 at scale 0.3 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)));
}

} // namespace

Font* Text::ResolveFont() const {
    // A font set on the text wins, so fontStyle matters only when the default faces are used.
    if (font) {
        return font.get();
    }
    const std::shared_ptr<Font>& fallback =
        fontStyle == FontStyle::Bold ? Font::DefaultBold() : Font::Default();
    return fallback.get();
}

float Text::LayoutScale() const {
    const Canvas* owner = canvas();
    return owner ? owner->rootCanvas()->scaleFactor() : 1.0f;
}

// Binary search over whole sizes, which relies on larger text never fitting where smaller text
// does not. From 10 to 40 it tries 25 first; if that fits it goes on to 33, otherwise to 17.
int Text::ChooseFontSize(Font& resolved, float pixelsPerUnit, float boxWidth, float boxHeight) const {
    if (!resizeTextForBestFit) {
        return fontSize;
    }
    const auto chars = ParseRichText(text, SDL_Color{255, 255, 255, 255}, supportRichText);
    // The minimum is at least 1 and the maximum at least the minimum. Since best starts at the
    // minimum, that size is returned when nothing fits, and the text then overflows.
    int low = std::max(1, resizeTextMinSize), high = std::max(low, resizeTextMaxSize), best = low;
    while (low <= high) {
        const int middle = (low + high) / 2;
        FontFace* face = resolved.Face(PixelSize(middle, pixelsPerUnit));
        if (!face) {
            break;
        }
        const TextLayoutSettings settings{boxWidth, boxHeight, alignment,
                                          horizontalOverflow == HorizontalWrapMode::Wrap, lineSpacing};
        const TextLayout layout = LayoutText(*face, chars, settings);
        // Half a pixel of slack keeps a fractional overshoot from rejecting a size.
        const bool fits = layout.height <= boxHeight + 0.5f && layout.width <= boxWidth + 0.5f;
        if (fits) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

// Measures at fontSize even with best fit on, and returns 0 when there is no face.
float Text::preferredWidth() const {
    Font* resolved = ResolveFont();
    const float ppu = LayoutScale();
    FontFace* face = resolved ? resolved->Face(PixelSize(fontSize, ppu)) : nullptr;
    if (!face) {
        return 0.0f;
    }
    TextLayoutSettings settings;
    settings.isWrapping = false;
    settings.lineSpacing = lineSpacing;
    return LayoutText(*face, ParseRichText(text, SDL_Color{}, supportRichText), settings).width / ppu;
}

float Text::preferredHeight() const {
    Font* resolved = ResolveFont();
    const float ppu = LayoutScale();
    FontFace* face = resolved ? resolved->Face(PixelSize(fontSize, ppu)) : nullptr;
    const RectTransform* rect = rectTransform();
    if (!face || !rect) {
        return 0.0f;
    }
    TextLayoutSettings settings;
    // The layout works in pixels: a rect 100 units wide at scale 2 wraps at 200, and a height of
    // 60 pixels comes back as 30 units.
    settings.boxWidth = rect->rect().width * ppu;
    settings.isWrapping = horizontalOverflow == HorizontalWrapMode::Wrap;
    settings.lineSpacing = lineSpacing;
    return LayoutText(*face, ParseRichText(text, SDL_Color{}, supportRichText), settings).height / ppu;
}

void Text::Draw(UIDrawContext& context) {
    RectTransform* rect = rectTransform();
    Font* resolved = ResolveFont();
    if (!rect || !resolved || text.empty()) {
        return;
    }
    const float ppu = context.canvasScale;
    const Rect area = rect->rect();
    const float boxWidth = area.width * ppu, boxHeight = area.height * ppu;
    const int size = ChooseFontSize(*resolved, ppu, boxWidth, boxHeight);
    lastFontSize = size;
    FontFace* face = resolved->Face(PixelSize(size, ppu));
    if (!face) {
        return;
    }
    // Holds what the layout is made from, including color, which is written into the glyphs when
    // the text is parsed. A new setting that affects layout must be added here, or old text stays
    // on screen.
    LayoutKey key{text,
                  resolved,
                  face->pixelSize(),
                  boxWidth,
                  boxHeight,
                  alignment,
                  horizontalOverflow == HorizontalWrapMode::Wrap,
                  supportRichText,
                  lineSpacing,
                  color};
    if (!hasCachedLayout || !(key == cachedKey)) {
        const TextLayoutSettings settings{boxWidth, boxHeight, alignment, key.isWrapping, lineSpacing};
        cachedLayout = LayoutText(*face, ParseRichText(text, ToSdl(color), supportRichText), settings);
        cachedKey = std::move(key);
        hasCachedLayout = true;
    }
    // The mesh is rebuilt on every draw, even from a cached layout. The result of tint() is
    // applied here and is not in the key, so a change in it alone needs no new layout.
    BuildTextMesh(parts, context.renderer, context.deviceGeneration, *face, cachedLayout, area, ppu, tint());
    for (const TextMeshPart& part : parts) {
        context.batch.Add(part.mesh, context.localToScreen, part.texture, context.alpha);
    }
}

} // namespace engine
