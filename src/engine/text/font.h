#pragma once

#include <memory>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Metrics of one glyph at one pixel size, in pixels. The ink box is relative
// to the pen position on the line's top edge (y down), so a glyph is drawn at
// (penX + inkX, lineTop + inkY).
struct GlyphMetrics {
    int advance = 0;
    int inkX = 0;
    int inkY = 0;
    int inkWidth = 0;
    int inkHeight = 0;
    bool isProvided = false;
};

// One font file opened at one pixel size. Owned by its Font; valid while the
// Font lives. Main thread only.
class FontFace {
public:
    FontFace(TTF_Font* handle, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int pixelSize() const { return size; }
    int ascent() const { return ascentPx; }
    int lineHeight() const { return lineSkipPx; }
    TTF_Font* handle() const { return font; }

    const GlyphMetrics& Glyph(char32_t ch);
    int Kerning(char32_t previous, char32_t current) const;

private:
    TTF_Font* font;
    int size;
    int ascentPx;
    int lineSkipPx;
    std::unordered_map<char32_t, GlyphMetrics> glyphs;
};

// A TrueType font asset. Shared and immutable from the caller's side; faces
// for each pixel size are opened on first use and kept.
class Font {
public:
    // Opens (or returns the already opened) font file. Logs and returns null
    // when the file cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The game's text faces: DejaVu Sans and DejaVu Sans Bold.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    explicit Font(std::string path);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return fontName; }
    const std::string& path() const { return filePath; }

    // Null (logged once per size) when the face cannot be opened. Sizes are
    // clamped to 1..500 pixels.
    FontFace* Face(int pixelSize);

private:
    std::string filePath;
    std::string fontName;
    std::unordered_map<int, std::unique_ptr<FontFace>> faces;
    std::unordered_map<int, bool> failedSizes;
};

// Starts SDL_ttf once; false (logged) when it cannot start.
bool EnsureTextEngine();

} // namespace engine
