/*
 * Decodes or generates images as ARGB8888 surfaces and turns them into SDL textures when a
 * renderer first asks. File loading is split: Read decodes and records a fault without logging,
 * and Take logs it and substitutes the placeholder. After an upload, a texture that has a pixel
 * source frees its surface, and Pixels makes it again for a pixel read or a new device. The cached
 * upload belongs to one renderer and one device generation, so both are compared before it is
 * reused or destroyed.
 */
#include "engine/render/texture.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/window/window.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Empty unless bytes are a PNG whose chunks do not fit the file. The decoder
// trusts each chunk's length and, given one past the end, waits for data that
// never comes; so the chunk list is walked first.
std::string PngChunkFault(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // An empty result means no fault was found, so files of other formats pass through here and
    // are left to the decoder.
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        return {};
    }
    std::size_t offset = sizeof kSignature;
    while (offset + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
        // The length is stored with its high byte first. In the test below, offset + 12 is
        // compared before the subtraction so that the unsigned difference cannot wrap, and length
        // is never added to offset until it is known to fit.
        const std::uint32_t length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                     (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
        const std::string_view type = bytes.substr(offset + 4, 4);
        // Length, type, data and CRC.
        if (offset + 12 > bytes.size() || length > bytes.size() - offset - 12) {
            return "the PNG chunk '" + std::string(type) + "' at byte " + std::to_string(offset) +
                   " runs past the end of the file";
        }
        // Twelve bytes surround the data: a chunk at byte 8 with 13 bytes of data puts the next
        // one at 33.
        offset += 12 + std::size_t{length};
        if (type == "IEND") {
            return {};
        }
    }
    // Reached when fewer than 8 bytes remain and no IEND chunk was met.
    return "the PNG ends without its last chunk";
}

// Takes ownership of source: it is either returned as it is or freed after conversion, even when
// the conversion fails. Callers must use the returned pointer from then on.
SDL_Surface* ToArgb(SDL_Surface* source) {
    if (source == nullptr)
        return nullptr;
    if (source->format->format == SDL_PIXELFORMAT_ARGB8888)
        return source;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(source);
    return converted;
}

// The pixels of an image file as ARGB8888, or null with fault saying why.
// Logs nothing and uploads nothing: safe on any thread.
SDL_Surface* DecodeImageFile(const std::string& filePath, std::string& fault) {
    constexpr std::size_t kMaxImageBytes = std::size_t{64} << 20;
    const std::optional<std::string> bytes = ReadFileBytes(filePath, &fault, kMaxImageBytes);
    // The order matters for fault: when the read failed, the assignment is skipped and the
    // reader's message survives. Otherwise fault is overwritten, with an empty string if the
    // chunks fit.
    if (!bytes || !(fault = PngChunkFault(*bytes)).empty())
        return nullptr;
    // SDL_RWFromConstMem does not copy, so bytes has to outlive this call. The final 1 makes
    // SDL_image close the stream, also on failure. The size limit requested above is far below
    // what an int can hold.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (loaded == nullptr) {
        fault = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* converted = ToArgb(loaded);
    if (converted == nullptr)
        fault = std::string("no pixels after conversion: ") + SDL_GetError();
    return converted;
}

SDL_Surface* MakePlaceholderSurface() {
    constexpr int kSize = 16;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return nullptr;
    for (int y = 0; y < kSize; ++y) {
        // pitch is in bytes and may include padding, so the row address is worked out on a byte
        // pointer before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSize; ++x)
            row[x] = ((x / 4 + y / 4) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
    }
    return surface;
}

} // namespace

// The size is copied out of the surface because width() and height() must still answer after the
// surface has been let go.
Texture2D::Texture2D(SDL_Surface* surface, std::string name, bool isPlaceholder, PixelSource source)
    : surface(surface), widthPx(surface != nullptr ? surface->w : 0),
      heightPx(surface != nullptr ? surface->h : 0), textureName(std::move(name)), placeholder(isPlaceholder),
      source(std::move(source)) {}

Texture2D::~Texture2D() {
    // A renderer frees its textures with it; only a live one's are ours to free.
    if (uploaded != nullptr && uploadGeneration == Window::deviceGeneration())
        SDL_DestroyTexture(uploaded);
    // The surface may be null here after an upload let it go, which SDL_FreeSurface accepts.
    SDL_FreeSurface(surface);
}

std::shared_ptr<const Texture2D> Texture2D::Placeholder() {
    // The constructor is private, so std::make_shared could not call it. The static makes this one
    // shared object for the whole program.
    static const std::shared_ptr<const Texture2D> placeholder(
        new Texture2D(MakePlaceholderSurface(), "placeholder", true));
    return placeholder;
}

std::shared_ptr<const Texture2D> Texture2D::White() {
    static const std::shared_ptr<const Texture2D> white = [] {
        const std::uint32_t pixel = 0xFFFFFFFFu;
        return FromPixels(1, 1, &pixel, "white");
    }();
    return white;
}

std::shared_ptr<const Texture2D> Texture2D::SoftGlow() {
    static const std::shared_ptr<const Texture2D> glow = [] {
        constexpr int kSize = 64;
        std::vector<std::uint32_t> pixels(kSize * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Measures from the pixel's centre and maps the image to -1..1: x = 0 gives 0.5 /
                // 64 * 2 - 1, about -0.98.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                // Capped at 1 so that the corners, which lie outside the disc, get alpha 0 and pow
                // is not given a negative base.
                const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                // A bright core with a long soft tail, like bloom around a lamp.
                const float alpha = std::clamp(
                    0.75f * std::pow(1.0f - r, 2.4f) + 0.25f * std::pow(1.0f - r, 6.0f), 0.0f, 1.0f);
                // Colour stays white and alpha alone carries the shape. Halfway out, r = 0.5 gives
                // an alpha of about 0.146, stored as 37.
                pixels[y * kSize + x] = 0xFFFFFF00u | static_cast<std::uint32_t>(alpha * 255.0f + 0.5f);
            }
        }
        return FromPixels(kSize, kSize, pixels.data(), "glow");
    }();
    return glow;
}

std::shared_ptr<const Texture2D> Texture2D::Load(const std::string& filePath) {
    return Take(Read(filePath));
}

Texture2D::Reading Texture2D::Read(const std::string& filePath) {
    Reading reading{filePath, nullptr, {}};
    SDL_Surface* decoded = DecodeImageFile(filePath, reading.fault);
    if (decoded == nullptr)
        return reading;
    // Decoded again, on the main thread, once they were let go. A failure is said by Pixels, once.
    auto again = [filePath] {
        std::string fault;
        return DecodeImageFile(filePath, fault);
    };
    // The texture keeps a source that holds just the path, so making the pixels again reads the
    // file again. It must then still exist and have the same size, or Pixels falls back to the
    // placeholder.
    reading.texture = std::shared_ptr<const Texture2D>(new Texture2D(decoded, filePath, false, again));
    return reading;
}

std::shared_ptr<const Texture2D> Texture2D::Take(Reading reading) {
    if (reading.texture)
        return std::move(reading.texture);
    Debug::LogError("Texture: cannot read image (file='" + reading.filePath + "'): " + reading.fault +
                    "; placeholder used");
    return Placeholder();
}

std::shared_ptr<const Texture2D> Texture2D::FromSurface(SDL_Surface* surface, std::string name) {
    return FromSurface(surface, std::move(name), {});
}

std::shared_ptr<const Texture2D> Texture2D::FromSurface(SDL_Surface* surface, std::string name,
                                                        PixelSource source) {
    // From here on the caller's surface has been consumed, whether or not the conversion
    // succeeded.
    SDL_Surface* converted = ToArgb(surface);
    if (converted == nullptr) {
        Debug::LogError("Texture: no pixels for '" + name + "'; placeholder used");
        return Placeholder();
    }
    return std::shared_ptr<const Texture2D>(
        new Texture2D(converted, std::move(name), false, std::move(source)));
}

SDL_Surface* Texture2D::Pixels() const {
    // Without a source there is nothing to rebuild from, so the surface is returned even if it is
    // null.
    if (surface != nullptr || !source)
        return surface;
    SDL_Surface* made = ToArgb(source());
    // A rebuilt image of another size is refused, since width(), height() and sprite rects worked
    // out from them would no longer match it.
    if (made == nullptr || made->w != widthPx || made->h != heightPx) {
        Debug::LogError("Texture: the pixels of '" + textureName +
                        "' could not be made again; placeholder used from now on");
        SDL_FreeSurface(made);
        made = MakePlaceholderSurface();
        // Kept from now on: a failing source is not asked again.
        source = nullptr;
    }
    surface = made;
    return surface;
}

std::shared_ptr<const Texture2D> Texture2D::FromPixels(int width, int height, const std::uint32_t* pixelsRgba,
                                                       std::string name) {
    if (width < 1 || height < 1 || pixelsRgba == nullptr) {
        Debug::LogError("Texture: empty pixel block for '" + name + "'; placeholder used");
        return Placeholder();
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Debug::LogError(std::string("Texture: SDL_CreateRGBSurfaceWithFormat failed: ") + SDL_GetError());
        return Placeholder();
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgba = pixelsRgba[y * width + x];
            // Moves alpha from the lowest byte to the highest: 0x11223344 becomes 0x44112233.
            // GetPixelRgba does the reverse.
            row[x] = (rgba >> 8) | (rgba << 24);
        }
    }
    return std::shared_ptr<const Texture2D>(new Texture2D(surface, std::move(name), false));
}

std::uint32_t Texture2D::GetPixelRgba(int x, int y) const {
    const SDL_Surface* pixels = Pixels();
    // Bounds come from the surface, not from widthPx and heightPx: after a failed rebuild it is
    // the 16 by 16 placeholder, while the reported size stays as it was.
    if (pixels == nullptr || x < 0 || y < 0 || x >= pixels->w || y >= pixels->h)
        return 0;
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    std::uint32_t argb = row[x];
    return (argb << 8) | (argb >> 24);
}

SDL_Texture* Texture2D::NativeTexture(SDL_Renderer* renderer) const {
    std::uint64_t current = Window::deviceGeneration();
    // All three must match. The generation catches a new renderer that happens to have the same
    // address as a destroyed one.
    if (uploaded != nullptr && uploadedTo == renderer && uploadGeneration == current)
        return uploaded;
    // A copy from an older generation went away with its renderer, so it is just forgotten. One
    // from the current generation is destroyed before another is made.
    if (uploaded != nullptr && uploadGeneration == current)
        SDL_DestroyTexture(uploaded);
    uploaded = nullptr;
    if (renderer == nullptr || Pixels() == nullptr)
        return nullptr;
    // Pixels() has just filled surface if it had been let go, so the member can be used directly.
    uploaded = SDL_CreateTextureFromSurface(renderer, surface);
    uploadedTo = renderer;
    uploadGeneration = current;
    if (uploaded == nullptr) {
        // The upload is tried again on each later call, but the flag is not cleared, so a texture
        // logs this once in its lifetime.
        if (!isUploadFailed)
            Debug::LogError("Texture: upload of '" + textureName + "' failed: " + SDL_GetError());
        isUploadFailed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    // Nearest scaling keeps the placeholder's checks hard-edged when enlarged.
    SDL_SetTextureScaleMode(uploaded, placeholder ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // Textures without a source, such as those from FromPixels, keep their surface, as it could
    // not be made again for a new device.
    if (source) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return uploaded;
}

} // namespace engine
