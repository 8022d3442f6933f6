#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// An immutable image held in memory (ARGB8888) and uploaded to the renderer
// on first use. Shared between sprites, materials and UI images through
// shared_ptr; never changed after creation. Main thread only (the upload).
class Texture2D {
public:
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

    int width() const { return surface->w; }
    int height() const { return surface->h; }
    const std::string& name() const { return textureName; }
    bool isPlaceholder() const { return placeholder; }
    // Pixel (x, y), y down from the top row, as 0xRRGGBBAA; 0 outside.
    std::uint32_t GetPixelRgba(int x, int y) const;

    // The renderer's copy, created on first use with alpha blending and linear
    // filtering; null after logging when the upload fails. Borrowed.
    SDL_Texture* NativeTexture(SDL_Renderer* renderer) const;

private:
    Texture2D(SDL_Surface* surface, std::string name, bool isPlaceholder);

    SDL_Surface* surface;
    std::string textureName;
    bool placeholder;
    mutable SDL_Renderer* uploadedTo = nullptr;
    mutable SDL_Texture* uploaded = nullptr;
    mutable std::uint64_t uploadGeneration = 0;
    mutable bool isUploadFailed = false;
};

} // namespace engine
