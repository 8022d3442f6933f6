/*
 * Loads fonts through SDL_ttf and answers size, glyph and kerning questions for text layout.
 * Font::Load keeps one Font per path, each Font keeps one FontFace per pixel size, and each face
 * remembers the metrics of glyphs it has been asked for. Failures show up as null pointers after a
 * logged error, so callers must check what Load and Face return.
 */
#include "engine/text/font.h"

#include "engine/core/log.h"
#include "engine/text/glyph_atlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The key is the path text as given, so two spellings of one file load two fonts. The map shares
// ownership, which keeps a loaded font alive after its callers let go.
std::unordered_map<std::string, std::shared_ptr<Font>>& LoadedFonts() {
    static std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
    return fonts;
}

// Finds the ink box of a rendered glyph by its alpha, so the atlas stores no
// empty rows and columns.
void MeasureInk(TTF_Font* font, char32_t ch, GlyphMetrics& metrics) {
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return;
    }
    // The conversion guarantees 32-bit pixels with alpha in the top byte, which the shift by 24
    // below depends on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) {
        return;
    }
    // The box starts inside out, so the first inked pixel sets all four sides. If no pixel has
    // alpha, maxX stays -1 and the ink fields are left untouched.
    int minX = argb->w, maxX = -1, minY = argb->h, maxY = -1;
    for (int y = 0; y < argb->h; ++y) {
        // Rows are pitch bytes apart, which can be more than the width times four, so the offset
        // is taken in bytes before the cast.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    SDL_FreeSurface(argb);
    if (maxX < 0) {
        return;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance);
    // The rendered surface starts at the pen, or left of it for glyphs that
    // reach behind the pen (negative left bearing).
    const int surfaceOriginX = std::min(0, minx);
    // With minx = -2 and ink from column 0, inkX is -2; with minx = 3 the surface starts at the
    // pen, and ink from column 3 gives 3.
    metrics.inkX = surfaceOriginX + minX;
    metrics.inkY = minY;
    // Both bounds are inclusive: columns 3 to 9 make a width of 7.
    metrics.inkWidth = maxX - minX + 1;
    metrics.inkHeight = maxY - minY + 1;
}

} // namespace

// The outcome of the first call is kept, so a failed start is logged once and not tried again.
bool EnsureTextEngine() {
    static bool started = false;
    static bool failed = false;
    if (started) {
        return true;
    }
    if (failed) {
        return false;
    }
    if (TTF_Init() != 0) {
        failed = true;
        Debug::LogError(fmt::format("Text: SDL_ttf did not start ({}); text is not drawn", TTF_GetError()));
        return false;
    }
    started = true;
    return true;
}

FontFace::FontFace(TTF_Font* handle, int pixelSize)
    : font(handle), size(pixelSize), ascentPx(TTF_FontAscent(handle)), lineSkipPx(TTF_FontLineSkip(handle)) {}

FontFace::~FontFace() {
    // The atlas is told to forget the face while its font handle is still open. The face owns that
    // handle and closes it here.
    GlyphAtlas::ForgetFace(this);
    TTF_CloseFont(font);
}

const GlyphMetrics& FontFace::Glyph(char32_t ch) {
    auto found = glyphs.find(ch);
    if (found != glyphs.end()) {
        return found->second;
    }
    GlyphMetrics metrics;
    metrics.isProvided = TTF_GlyphIsProvided32(font, ch) != 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        metrics.advance = advance;
        // Glyphs with an empty box, such as a space, keep their advance but skip the costly
        // rendering.
        if (metrics.isProvided && maxx > minx && maxy > miny) {
            MeasureInk(font, ch, metrics);
        }
    }
    return glyphs.emplace(ch, metrics).first->second;
}

int FontFace::Kerning(char32_t previous, char32_t current) const {
    // A previous character of 0 means there is none, as at the start of a run.
    if (previous == 0) {
        return 0;
    }
    return TTF_GetFontKerningSizeGlyphs32(font, previous, current);
}

Font::Font(std::string path) : filePath(std::move(path)) {
    fontName = std::filesystem::path(filePath).stem().string();
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto& fonts = LoadedFonts();
    if (auto found = fonts.find(path); found != fonts.end()) {
        return found->second;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Debug::LogError(fmt::format("Text: font file not found (file='{}'); no font", path));
        return nullptr;
    }
    auto font = std::make_shared<Font>(path);
    // Opening one size proves the file is a usable font. Only then is it cached, so a path that
    // failed is tried afresh on the next Load.
    if (!font->Face(16)) {
        return nullptr;
    }
    fonts.emplace(path, font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // The static keeps the first result even when it is null, so a missing default font isn't
    // looked for again.
    static std::shared_ptr<Font> font = Load(kDefaultFontPath);
    return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> font = Load(kDefaultBoldFontPath);
    return font;
}

FontFace* Font::Face(int pixelSize) {
    // Clamping comes before the lookup, so 0 shares the face of size 1 and 900 that of size 500.
    pixelSize = std::clamp(pixelSize, 1, 500);
    if (auto found = faces.find(pixelSize); found != faces.end()) {
        return found->second.get();
    }
    // A size that failed before returns at once, which keeps its error to one line per Font.
    if (failedSizes.count(pixelSize) || !EnsureTextEngine()) {
        return nullptr;
    }
    TTF_Font* handle = TTF_OpenFont(filePath.c_str(), pixelSize);
    if (!handle) {
        failedSizes[pixelSize] = true;
        Debug::LogError(fmt::format("Text: font cannot be opened (file='{}', size={}, {}); text not drawn",
                                    filePath, pixelSize, TTF_GetError()));
        return nullptr;
    }
    auto face = std::make_unique<FontFace>(handle, pixelSize);
    // The raw pointer is taken before the move empties face. The Font keeps ownership, so callers
    // must not delete it or use it after the Font is gone.
    FontFace* result = face.get();
    faces.emplace(pixelSize, std::move(face));
    return result;
}

} // namespace engine
