#include "engine/render/neon_text.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace engine {
namespace {

using Mask = CoverageMask;

// Four floats at a time in the compiler's vector types, the same arithmetic
// lane for lane as on single floats.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));
constexpr int kLanes = static_cast<int>(sizeof(Floats) / sizeof(float));

Floats Load(const float* from) {
    Floats loaded;
    std::memcpy(&loaded, from, sizeof loaded);
    return loaded;
}

void Store(float* to, Floats values) {
    std::memcpy(to, &values, sizeof values);
}

Floats Splat(float value) {
    return Floats{} + value;
}

// Both filters are separable. A pass along y adds and drops whole rows, so its
// inner loops run along memory and vectorise; a pass along x is a pass along y
// of the transposed mask. The working buffers are kept from one mask to the
// next: fresh ones cost a page fault per page, more than the filtering.
struct FilterScratch {
    Mask turned;
    Mask passed;
    std::vector<float> sum;
    std::vector<float> zeros;
    std::vector<float> forward;
    std::vector<float> backward;
};

void Resize(Mask& mask, int width, int height) {
    mask.width = width;
    mask.height = height;
    mask.values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

const float* Row(const Mask& mask, int y) {
    return mask.values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width);
}

float* Row(Mask& mask, int y) {
    return mask.values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width);
}

// Blocks of four rows by four columns turned with shuffles, inside tiles small
// enough that the rows read and the rows written stay cached; the ragged edges
// one float at a time.
void Transpose(const Mask& in, Mask& out) {
    Resize(out, in.height, in.width);
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < in.height; y0 += kTile) {
        const int y1 = std::min(in.height, y0 + kTile);
        for (int x0 = 0; x0 < in.width; x0 += kTile) {
            const int x1 = std::min(in.width, x0 + kTile);
            int y = y0;
            for (; y + kLanes <= y1; y += kLanes) {
                int x = x0;
                for (; x + kLanes <= x1; x += kLanes) {
                    const Floats a = Load(Row(in, y) + x);
                    const Floats b = Load(Row(in, y + 1) + x);
                    const Floats c = Load(Row(in, y + 2) + x);
                    const Floats d = Load(Row(in, y + 3) + x);
                    const Floats abLow = __builtin_shufflevector(a, b, 0, 4, 1, 5);
                    const Floats abHigh = __builtin_shufflevector(a, b, 2, 6, 3, 7);
                    const Floats cdLow = __builtin_shufflevector(c, d, 0, 4, 1, 5);
                    const Floats cdHigh = __builtin_shufflevector(c, d, 2, 6, 3, 7);
                    Store(Row(out, x) + y, __builtin_shufflevector(abLow, cdLow, 0, 1, 4, 5));
                    Store(Row(out, x + 1) + y, __builtin_shufflevector(abLow, cdLow, 2, 3, 6, 7));
                    Store(Row(out, x + 2) + y, __builtin_shufflevector(abHigh, cdHigh, 0, 1, 4, 5));
                    Store(Row(out, x + 3) + y, __builtin_shufflevector(abHigh, cdHigh, 2, 3, 6, 7));
                }
                for (; x < x1; ++x)
                    for (int k = 0; k < kLanes; ++k)
                        Row(out, x)[y + k] = Row(in, y + k)[x];
            }
            for (; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    Row(out, x)[y] = Row(in, y)[x];
        }
    }
}

// The mean of each window of 2 * radius + 1 rows, as a running sum that gains
// the row entering the window less the one leaving it: the additions, and so
// the rounding, of a running sum down each column on its own. Rows outside the
// mask are zeros; a step that gains or loses only zeros is the same sum, so
// the edges are separate loops rather than a test on every read.
void BoxAlongY(const Mask& in, int radius, Mask& out, FilterScratch& scratch) {
    const int width = in.width;
    const int height = in.height;
    Resize(out, width, height);
    scratch.sum.assign(static_cast<std::size_t>(width), 0.0f);
    float* sum = scratch.sum.data();
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const float* row = Row(in, y);
        for (int x = 0; x < width; ++x)
            sum[x] += row[x];
    }
    const float window = static_cast<float>(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* written = Row(out, y);
        for (int x = 0; x < width; ++x)
            written[x] = sum[x] / window;
        const int entering = y + radius + 1;
        const int leaving = y - radius;
        if (entering < height && leaving >= 0) {
            const float* gained = Row(in, entering);
            const float* lost = Row(in, leaving);
            for (int x = 0; x < width; ++x)
                sum[x] += gained[x] - lost[x];
        } else if (entering < height) {
            const float* gained = Row(in, entering);
            for (int x = 0; x < width; ++x)
                sum[x] += gained[x];
        } else if (leaving >= 0) {
            const float* lost = Row(in, leaving);
            for (int x = 0; x < width; ++x)
                sum[x] -= lost[x];
        }
    }
}

// The largest value in each window of 2 * radius + 1 rows (van Herk and
// Gil-Werman). The column, padded with radius zero rows at each end, is cut
// into blocks as long as the window. A window starting on a block's first row
// is that block; any other covers the tail of its block and the head of the
// next, so its maximum is the larger of a maximum running back from the block's
// end to its first row and one running forward from the next block's start to
// its last. Two blocks are held at a time.
void MaxAlongY(const Mask& in, int radius, Mask& out, FilterScratch& scratch) {
    const int width = in.width;
    const int height = in.height;
    const int window = 2 * radius + 1;
    const auto rowSize = static_cast<std::size_t>(width);
    Resize(out, width, height);
    scratch.zeros.assign(rowSize, 0.0f);
    scratch.forward.resize(static_cast<std::size_t>(window) * rowSize);
    scratch.backward.resize(static_cast<std::size_t>(window) * rowSize);
    auto source = [&](int j) {
        return j >= radius && j < radius + height ? Row(in, j - radius) : scratch.zeros.data();
    };
    auto forward = [&](int k) { return scratch.forward.data() + static_cast<std::size_t>(k) * rowSize; };
    auto backward = [&](int k) { return scratch.backward.data() + static_cast<std::size_t>(k) * rowSize; };

    for (int start = 0; start < height; start += window) {
        // Only windows that start inside the mask are written, and each of them
        // ends inside the padded column, so neither block needs clipping.
        const int starts = std::min(window, height - start);
        for (int k = window - 1; k >= 0; --k) {
            const float* row = source(start + k);
            float* running = backward(k);
            if (k == window - 1) {
                std::copy(row, row + width, running);
                continue;
            }
            const float* after = backward(k + 1);
            for (int x = 0; x < width; ++x)
                running[x] = std::max(after[x], row[x]);
        }
        for (int k = 0; k + 1 < starts; ++k) {
            const float* row = source(start + window + k);
            float* running = forward(k);
            if (k == 0) {
                std::copy(row, row + width, running);
                continue;
            }
            const float* before = forward(k - 1);
            for (int x = 0; x < width; ++x)
                running[x] = std::max(before[x], row[x]);
        }
        std::copy(backward(0), backward(0) + width, Row(out, start));
        for (int k = 1; k < starts; ++k) {
            const float* head = backward(k);
            const float* tail = forward(k - 1);
            float* written = Row(out, start + k);
            for (int x = 0; x < width; ++x)
                written[x] = std::max(head[x], tail[x]);
        }
    }
}

FilterScratch& Scratch() {
    static FilterScratch scratch;
    return scratch;
}

} // namespace

Mask NeonFilter::Dilate(const Mask& mask, int radius) {
    radius = std::max(0, radius);
    if (radius == 0 || mask.values.empty())
        return mask;
    FilterScratch& scratch = Scratch();
    Mask dilated;
    Transpose(mask, scratch.turned);
    MaxAlongY(scratch.turned, radius, scratch.passed, scratch);
    Transpose(scratch.passed, scratch.turned);
    MaxAlongY(scratch.turned, radius, dilated, scratch);
    return dilated;
}

Mask NeonFilter::Blur(const Mask& mask, int radius) {
    radius = std::max(0, radius);
    if (mask.values.empty())
        return mask;
    FilterScratch& scratch = Scratch();
    Mask blurred;
    for (int round = 0; round < 3; ++round) {
        Transpose(round == 0 ? mask : blurred, scratch.turned);
        BoxAlongY(scratch.turned, radius, scratch.passed, scratch);
        Transpose(scratch.passed, scratch.turned);
        BoxAlongY(scratch.turned, radius, blurred, scratch);
    }
    return blurred;
}

namespace {

// The white coverage of text in the bold face, padded by pad on every side.
std::optional<Mask> RenderCoverage(const std::string& text, int pixelSize, int pad) {
    if (!EnsureTextEngine())
        return std::nullopt;
    std::shared_ptr<Font> font = Font::DefaultBold();
    FontFace* face = font ? font->Face(pixelSize) : nullptr;
    if (face == nullptr)
        return std::nullopt;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(face->handle(), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        Debug::LogError("NeonText: text '" + text + "' could not be drawn (" + TTF_GetError() +
                        "); placeholder used");
        return std::nullopt;
    }
    // The face draws 32-bit ARGB; only another format is converted first.
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (converted == nullptr) {
            Debug::LogError(std::string("NeonText: text surface conversion failed (") + SDL_GetError() +
                            "); placeholder used");
            return std::nullopt;
        }
        rendered = converted;
    }
    Mask mask{rendered->w + 2 * pad, rendered->h + 2 * pad, {}};
    mask.values.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0.0f);
    SDL_LockSurface(rendered);
    for (int y = 0; y < rendered->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + y * rendered->pitch;
        float* written = &mask.at(pad, y + pad);
        for (int x = 0; x < rendered->w; ++x) {
            std::uint32_t argb = 0;
            std::memcpy(&argb, row + x * 4, sizeof argb);
            written[x] = static_cast<float>(argb >> 24) / 255.0f;
        }
    }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);
    return mask;
}

// The coverage of some lettering, its rim and its halo: the same for every
// colour it is drawn in, so it is worked out once per text and size.
struct NeonShape {
    Mask core;
    Mask rim;
    Mask halo;
};

const NeonShape* ShapeOf(const std::string& text, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::optional<NeonShape>> shapes;
    const auto key = std::make_pair(text, pixelSize);
    if (auto found = shapes.find(key); found != shapes.end())
        return found->second ? &*found->second : nullptr;
    const int pad = std::max(4, pixelSize / 3);
    std::optional<Mask> core = RenderCoverage(text, pixelSize, pad);
    std::optional<NeonShape>& shape = shapes[key];
    if (core) {
        Mask rim = NeonFilter::Dilate(*core, std::max(1, pixelSize / 16));
        Mask halo = NeonFilter::Blur(rim, std::max(2, pad / 3));
        shape = NeonShape{std::move(*core), std::move(rim), std::move(halo)};
    }
    return shape ? &*shape : nullptr;
}

// 0..1 to 0..255, rounded, as Color's byte accessors do.
Words ToBytes(Floats value) {
    const Floats zero = Splat(0.0f);
    const Floats one = Splat(1.0f);
    Floats clamped = value > zero ? value : zero;
    clamped = clamped < one ? clamped : one;
    return __builtin_convertvector(__builtin_convertvector(clamped * 255.0f + 0.5f, Ints), Words);
}

// Straight-alpha "over" of the halo, the rim over it and the hot core over
// both, four pixels at a time, packed as 0xAARRGGBB: lane for lane the same
// arithmetic as laying one Color over another, so the same bytes. Where an
// "over" gives a clear colour (alpha 0) the divisor is 1 and the result is
// masked to 0, so no lane divides by zero. Written on vectors because, left to
// itself, the compiler keeps these selects as branches (it will not run a
// multiply in a lane whose result is dropped) and the six divides per pixel
// then run one at a time.
Words GlowPixels(Floats halo, Floats rimA, Floats coreA, Color rimColor, Color hot) {
    const Floats zero = Splat(0.0f);
    const Floats one = Splat(1.0f);
    const Floats glow = halo * 1.7f;
    const Floats haloA = (glow < one ? glow : one) * 0.8f;

    // The rim over the halo, both in the rim colour.
    const Floats lowA = rimA + haloA * (1.0f - rimA);
    const Ints isLowSeen = lowA > zero;
    const Floats lowDivisor = isLowSeen ? lowA : one;
    auto low = [&](float channel) {
        const Floats mixed = (channel * rimA + channel * haloA * (1.0f - rimA)) / lowDivisor;
        return isLowSeen ? mixed : zero;
    };
    const Floats lowR = low(rimColor.r);
    const Floats lowG = low(rimColor.g);
    const Floats lowB = low(rimColor.b);
    const Floats lowAlpha = isLowSeen ? lowA : zero;

    // The core over that.
    const Floats a = coreA + lowAlpha * (1.0f - coreA);
    const Ints isSeen = a > zero;
    const Floats divisor = isSeen ? a : one;
    auto top = [&](float hotChannel, Floats lowChannel) {
        const Floats mixed = (hotChannel * coreA + lowChannel * lowAlpha * (1.0f - coreA)) / divisor;
        return isSeen ? mixed : zero;
    };
    return (ToBytes(isSeen ? a : zero) << 24) | (ToBytes(top(hot.r, lowR)) << 16) |
           (ToBytes(top(hot.g, lowG)) << 8) | ToBytes(top(hot.b, lowB));
}

// The lettering in colour as an ARGB surface, for a texture to take over
// without converting it. Null after logging when there is no memory for it.
// This runs for every colour of every label.
SDL_Surface* Composite(const NeonShape& shape, Color rimColor, Color hot) {
    const int width = shape.core.width;
    const int height = shape.core.height;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Debug::LogError(std::string("NeonText: no surface for lettering (") + SDL_GetError() +
                        "); placeholder used");
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        const float* halo = Row(shape.halo, y);
        const float* rim = Row(shape.rim, y);
        const float* core = Row(shape.core, y);
        auto* written =
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        int x = 0;
        for (; x + kLanes <= width; x += kLanes) {
            const Words packed = GlowPixels(Load(halo + x), Load(rim + x), Load(core + x), rimColor, hot);
            std::memcpy(written + x * sizeof(std::uint32_t), &packed, sizeof packed);
        }
        if (x == width)
            continue;
        // The last few pixels of the row, zero-filled to a whole vector.
        float haloTail[kLanes] = {};
        float rimTail[kLanes] = {};
        float coreTail[kLanes] = {};
        const int left = width - x;
        std::copy_n(halo + x, left, haloTail);
        std::copy_n(rim + x, left, rimTail);
        std::copy_n(core + x, left, coreTail);
        const Words packed = GlowPixels(Load(haloTail), Load(rimTail), Load(coreTail), rimColor, hot);
        std::memcpy(written + x * sizeof(std::uint32_t), &packed, left * sizeof(std::uint32_t));
    }
    return surface;
}

} // namespace

std::shared_ptr<const Texture2D> RenderNeonText(const std::string& text, Color color, int pixelSize) {
    const NeonShape* shape = ShapeOf(text, pixelSize);
    if (shape == nullptr)
        return nullptr;
    const Color rimColor(color.r, color.g, color.b, 1.0f);
    const Color hot = Color::Lerp(rimColor, Color::white(), 0.72f);
    SDL_Surface* surface = Composite(*shape, rimColor, hot);
    if (surface == nullptr)
        return nullptr;
    return Texture2D::FromSurface(surface, "neon " + text);
}

} // namespace engine
