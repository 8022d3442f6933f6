#pragma once

#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontFace;

// Where a glyph's white-on-transparent image sits in an atlas page. Tint it
// with the texture's colour and alpha modulation, or with vertex colours.
struct AtlasGlyph {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    int pageSize = 0; // the page's width and height in pixels
};

// Glyph images of every face drawn so far, packed into 512x512 pages
// (1024x1024 for the largest glyphs) per renderer. Textures belong to their renderer, which frees them
// itself: a change of deviceGeneration (the window's count of renderers made and destroyed) drops the cache
// without touching the old textures, and whoever makes a renderer of their own calls ForgetRenderer before
// destroying it. Main thread only.
class GlyphAtlas {
public:
    // Null texture for a glyph with no ink (a space) or when upload fails.
    static AtlasGlyph Get(SDL_Renderer* renderer, std::uint64_t deviceGeneration, FontFace& face,
                          char32_t ch);
    // Makes the renderer's first page now when it has none, so that the
    // first text drawn does not pay for it in the middle of a scene.
    static void Prepare(SDL_Renderer* renderer, std::uint64_t deviceGeneration);
    static void ForgetRenderer(SDL_Renderer* renderer);
    // Drops every cached glyph of a face that is being closed.
    static void ForgetFace(const FontFace* face);
    static int PageCount(SDL_Renderer* renderer);
};

} // namespace engine
