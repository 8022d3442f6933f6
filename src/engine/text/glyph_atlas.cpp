/*
 * Packs glyph images into texture pages for each renderer and remembers where they landed. Get
 * looks up the face and character; on a miss it renders the glyph in white, has Place find room
 * and uploads the ink box there. Inkless and failed glyphs are remembered too, with a null
 * texture. Get and Prepare reach the cache through AtlasOf, which starts afresh when the device
 * generation changes. Pages hold plain texture pointers that nothing here destroys, so dropping an
 * entry leaves the textures to their renderer.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/core/log.h"
#include "engine/text/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>

namespace engine {

namespace {

// A play's labels fill a tenth of a 512 page; a glyph too large for one gets a
// page of the larger size (sizes stay powers of two, so texture coordinates
// stay exact).
constexpr int kPageSize = 512;
constexpr int kLargePageSize = 1024;
constexpr int kPadding = 1;

// Filled in rows: (shelfX, shelfY) is the next free corner, and shelfHeight is the tallest image
// on the current row, which sets where the next row starts.
struct Page {
    SDL_Texture* texture = nullptr;
    int size = kPageSize;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
};

struct RendererAtlas {
    std::vector<Page> pages;
    std::map<std::pair<const FontFace*, char32_t>, AtlasGlyph> glyphs;
    std::uint64_t generation = 0;
    bool hasLoggedFailure = false;
};

std::unordered_map<SDL_Renderer*, RendererAtlas>& Atlases() {
    static std::unordered_map<SDL_Renderer*, RendererAtlas> atlases;
    return atlases;
}

SDL_Texture* NewPage(SDL_Renderer* renderer, int size) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) {
        return nullptr;
    }
    // A new texture's contents are undefined and uploads cover only the glyph rectangles, so
    // without this the padding between glyphs could show garbage when sampling is filtered.
    std::vector<std::uint32_t> clear(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0u);
    SDL_UpdateTexture(texture, nullptr, clear.data(), size * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Finds room for a w x h image on the last page, on a new shelf, or on a new
// page; false when a page cannot be made.
bool Place(SDL_Renderer* renderer, RendererAtlas& atlas, int w, int h, Page*& page, SDL_Rect& where) {
    const int needed = std::max(w, h) + kPadding;
    if (needed > kLargePageSize) {
        return false;
    }
    // Only the last page is tried; room left on earlier pages stays unused.
    if (!atlas.pages.empty() && needed <= atlas.pages.back().size) {
        Page& last = atlas.pages.back();
        // On a 512 page with shelfX at 500, a 20 pixel wide glyph needs 521, so a new shelf opens
        // below the tallest image of this one.
        if (last.shelfX + w + kPadding > last.size) {
            last.shelfY += last.shelfHeight + kPadding;
            last.shelfX = 0;
            last.shelfHeight = 0;
        }
        if (last.shelfY + h + kPadding <= last.size) {
            where = SDL_Rect{last.shelfX, last.shelfY, w, h};
            last.shelfX += w + kPadding;
            last.shelfHeight = std::max(last.shelfHeight, h);
            page = &last;
            return true;
        }
    }
    const int size = needed <= kPageSize ? kPageSize : kLargePageSize;
    SDL_Texture* texture = NewPage(renderer, size);
    if (!texture) {
        return false;
    }
    atlas.pages.push_back(Page{texture, size, w + kPadding, 0, h});
    where = SDL_Rect{0, 0, w, h};
    // Points into the vector, so it holds only until the next page is added; Get uses it at once.
    page = &atlas.pages.back();
    return true;
}

} // namespace

namespace {

RendererAtlas& AtlasOf(SDL_Renderer* renderer, std::uint64_t deviceGeneration) {
    RendererAtlas& atlas = Atlases()[renderer];
    if (atlas.generation != deviceGeneration) {
        // A renderer at this address was destroyed (with its textures) and
        // another made: forget the old pages, never destroy them.
        atlas = RendererAtlas{};
        atlas.generation = deviceGeneration;
    }
    return atlas;
}

} // namespace

void GlyphAtlas::Prepare(SDL_Renderer* renderer, std::uint64_t deviceGeneration) {
    RendererAtlas& atlas = AtlasOf(renderer, deviceGeneration);
    if (!atlas.pages.empty())
        return;
    if (SDL_Texture* texture = NewPage(renderer, kPageSize))
        atlas.pages.push_back(Page{texture, kPageSize, 0, 0, 0});
}

AtlasGlyph GlyphAtlas::Get(SDL_Renderer* renderer, std::uint64_t deviceGeneration, FontFace& face,
                           char32_t ch) {
    RendererAtlas& atlas = AtlasOf(renderer, deviceGeneration);
    const auto key = std::make_pair(static_cast<const FontFace*>(&face), ch);
    if (auto found = atlas.glyphs.find(key); found != atlas.glyphs.end()) {
        return found->second;
    }
    AtlasGlyph result;
    const GlyphMetrics& metrics = face.Glyph(ch);
    // A character the face lacks is drawn as U+FFFD but cached under its own key, so it takes its
    // own copy of that image.
    char32_t drawn = metrics.isProvided ? ch : U'\uFFFD';
    const GlyphMetrics& drawnMetrics = metrics.isProvided ? metrics : face.Glyph(drawn);
    if (drawnMetrics.inkWidth <= 0 || drawnMetrics.inkHeight <= 0) {
        atlas.glyphs.emplace(key, result);
        return result;
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.handle(), drawn, SDL_Color{255, 255, 255, 255});
    SDL_Surface* argb = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    Page* page = nullptr;
    SDL_Rect where{};
    if (argb && Place(renderer, atlas, drawnMetrics.inkWidth, drawnMetrics.inkHeight, page, where)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(face.handle(), drawn, &minx, &maxx, &miny, &maxy, &advance);
        // The rendered surface starts at the pen, or further left when ink reaches behind it. With
        // inkX and minx both -2 the ink is at column 0; with both 3 it is at column 3.
        const int sourceX = drawnMetrics.inkX - std::min(0, minx);
        const auto* pixels =
            static_cast<const std::uint8_t*>(argb->pixels) + drawnMetrics.inkY * argb->pitch + sourceX * 4;
        if (SDL_UpdateTexture(page->texture, &where, pixels, argb->pitch) == 0) {
            result = AtlasGlyph{page->texture, where, page->size};
        }
    } else if (!atlas.hasLoggedFailure) {
        atlas.hasLoggedFailure = true;
        Debug::LogError(
            fmt::format("Text: glyph atlas page not made ({}); some glyphs not drawn", SDL_GetError()));
    }
    SDL_FreeSurface(argb);
    // Stored even when drawing failed, so a bad glyph is not rendered again on every request.
    atlas.glyphs.emplace(key, result);
    return result;
}

void GlyphAtlas::ForgetRenderer(SDL_Renderer* renderer) {
    Atlases().erase(renderer);
}

// The cache is keyed by address, so an entry left behind could be found by a later face allocated
// at the same place. The room in the pages is not reclaimed.
void GlyphAtlas::ForgetFace(const FontFace* face) {
    for (auto& [renderer, atlas] : Atlases()) {
        for (auto it = atlas.glyphs.begin(); it != atlas.glyphs.end();) {
            it = it->first.first == face ? atlas.glyphs.erase(it) : std::next(it);
        }
    }
}

int GlyphAtlas::PageCount(SDL_Renderer* renderer) {
    auto found = Atlases().find(renderer);
    return found == Atlases().end() ? 0 : static_cast<int>(found->second.pages.size());
}

} // namespace engine
