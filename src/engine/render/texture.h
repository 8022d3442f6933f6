#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// An immutable image held in memory (ARGB8888) and uploaded to the renderer
// on first use. Shared between sprites, materials and UI images through
// shared_ptr; never changed after creation. Main thread only (the upload).
//
// A texture that knows how to make its pixels again (a decoded file, generated
// art) lets its own copy go once the renderer holds one, and makes it again
// only when it is read or a new renderer needs it; one copy serves.
class Texture2D {
public:
    // Makes the pixels (any format; converted) again; null when it cannot.
    using PixelSource = std::function<SDL_Surface*()>;

    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // An image file read and decoded: the texture, or none and why not.
    struct Reading {
        std::string filePath;
        std::shared_ptr<const Texture2D> texture;
        std::string fault;
    };

    // Decodes an image file (PNG, JPEG). A missing or unreadable file logs one
    // line naming it and gives the magenta placeholder, never null.
    static std::shared_ptr<const Texture2D> Load(const std::string& filePath);
    // Load in two halves, so that the decoding may run on a worker: Read logs
    // nothing and is safe on any thread (nothing is uploaded); Take, on the
    // main thread, gives the texture or logs the fault as Load does and gives
    // the placeholder.
    static Reading Read(const std::string& filePath);
    static std::shared_ptr<const Texture2D> Take(Reading reading);
    // Takes ownership of surface (any format; converted). Null surface gives
    // the placeholder.
    static std::shared_ptr<const Texture2D> FromSurface(SDL_Surface* surface, std::string name);
    // Takes ownership of surface, as FromSurface, and keeps source to make the
    // same pixels again after letting them go.
    static std::shared_ptr<const Texture2D> FromSurface(SDL_Surface* surface, std::string name,
                                                        PixelSource source);
    // pixelsRgba: width*height packed 0xRRGGBBAA values, top row first.
    static std::shared_ptr<const Texture2D> FromPixels(int width, int height, const std::uint32_t* pixelsRgba,
                                                       std::string name);
    // Magenta and black checks: impossible to mistake for real art.
    static std::shared_ptr<const Texture2D> Placeholder();
    // A plain white pixel, for untextured quads that share a batch.
    static std::shared_ptr<const Texture2D> White();
    // A white disc fading out from a bright core: the shape of a glow, for
    // light halos and glow sprites.
    static std::shared_ptr<const Texture2D> SoftGlow();

    int width() const { return widthPx; }
    int height() const { return heightPx; }
    const std::string& name() const { return textureName; }
    bool isPlaceholder() const { return placeholder; }
    // Pixel (x, y), y down from the top row, as 0xRRGGBBAA; 0 outside.
    std::uint32_t GetPixelRgba(int x, int y) const;
    // Whether the texture's own copy of its pixels is held now.
    bool holdsPixels() const { return surface != nullptr; }

    // The renderer's copy, created on first use with alpha blending and linear
    // filtering; null after logging when the upload fails. Borrowed.
    SDL_Texture* NativeTexture(SDL_Renderer* renderer) const;

private:
    Texture2D(SDL_Surface* surface, std::string name, bool isPlaceholder, PixelSource source = {});

    // The pixels, made again from the source when they were let go; null
    // only when there are none at all.
    SDL_Surface* Pixels() const;

    mutable SDL_Surface* surface;
    int widthPx;
    int heightPx;
    std::string textureName;
    bool placeholder;
    mutable PixelSource source;
    mutable SDL_Renderer* uploadedTo = nullptr;
    mutable SDL_Texture* uploaded = nullptr;
    mutable std::uint64_t uploadGeneration = 0;
    mutable bool isUploadFailed = false;
};

} // namespace engine
