#include "engine/render/neon_text.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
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
    thread_local FilterScratch scratch;
    return scratch;
}

// Frees this thread's working buffers; says whether it held any.
bool ReleaseFilterBuffers() {
    FilterScratch& scratch = Scratch();
    const bool held = scratch.turned.values.capacity() != 0 || scratch.passed.values.capacity() != 0 ||
                      scratch.sum.capacity() != 0 || scratch.forward.capacity() != 0;
    scratch = FilterScratch{};
    return held;
}

// glibc keeps large blocks a worker freed in that thread's arena for the
// rest of the run (once its mapping threshold has risen, they are no longer
// mapped on their own); a burst of lettering left about 20 MB there. Handing
// them back once a burst ends keeps the per-frame allocations of the other
// threads on the allocator's fast path.
void ReturnFreedMemoryToSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The main thread makes lettering in bursts while a screen is built; its
// buffers go at the end of each frame. Main thread only.
void ReleaseMainBuffersAtFrameEnd() {
    [[maybe_unused]] static const int releaseId =
        PlayerLoop::AddSystem(LoopPhase::EndOfFrame, "neon filter buffers", [] {
            if (ReleaseFilterBuffers())
                ReturnFreedMemoryToSystem();
        });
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

// The halo's margin on every side of the lettering.
int PadOf(int pixelSize) {
    return std::max(4, pixelSize / 3);
}

// The white coverage of text in face, padded by pad on every side.
std::optional<Mask> RenderCoverage(TTF_Font* face, const std::string& text, int pad) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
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
// colour it is drawn in. The coverage comes from bytes and the rim is a
// maximum of it, so both are whole 255ths and keep as bytes without changing a
// bit of the colouring; the halo is a blur and keeps its floats.
struct NeonShape {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> core;
    std::vector<std::uint8_t> rim;
    std::vector<float> halo;

    std::size_t bytes() const { return core.size() + rim.size() + halo.size() * sizeof(float); }
};

// Coverage as a byte of 255ths, and back: the same float as from the text's own byte.
std::vector<std::uint8_t> ToCoverageBytes(const Mask& mask) {
    std::vector<std::uint8_t> bytes(mask.values.size());
    std::transform(mask.values.begin(), mask.values.end(), bytes.begin(),
                   [](float value) { return static_cast<std::uint8_t>(std::lround(value * 255.0f)); });
    return bytes;
}

const std::array<float, 256>& CoverageOfByte() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (std::size_t b = 0; b < values.size(); ++b)
            values[b] = static_cast<float>(b) / 255.0f;
        return values;
    }();
    return table;
}

std::optional<NeonShape> GrowShape(std::optional<Mask> core, int pixelSize) {
    if (!core)
        return std::nullopt;
    const Mask rim = NeonFilter::Dilate(*core, std::max(1, pixelSize / 16));
    Mask halo = NeonFilter::Blur(rim, std::max(2, PadOf(pixelSize) / 3));
    NeonShape shape;
    shape.width = core->width;
    shape.height = core->height;
    shape.core = ToCoverageBytes(*core);
    shape.rim = ToCoverageBytes(rim);
    shape.halo = std::move(halo.values);
    return shape;
}

// The coverage of text in the bold face, with the halo's margin. Main thread only.
std::optional<Mask> CoverageOf(const std::string& text, int pixelSize) {
    std::shared_ptr<Font> font = EnsureTextEngine() ? Font::DefaultBold() : nullptr;
    FontFace* face = font ? font->Face(pixelSize) : nullptr;
    if (face == nullptr)
        return std::nullopt;
    return RenderCoverage(face->handle(), text, PadOf(pixelSize));
}

// Labels drawn in place come in runs (a word, then the digits in one colour
// after another), so the shapes used last are what is asked for again. The
// budget holds a run of digits; large figures are made once and let go.
constexpr std::size_t kKeptShapeBytes = std::size_t{2} << 20;

struct KeptShape {
    std::pair<std::string, int> key;
    std::shared_ptr<const NeonShape> shape; // null: the text could not be drawn
};

// The shapes drawn in place. Main thread only.
std::shared_ptr<const NeonShape> ShapeOf(const std::string& text, int pixelSize) {
    // Most recently used first.
    static std::list<KeptShape> kept;
    const auto key = std::make_pair(text, pixelSize);
    auto found =
        std::find_if(kept.begin(), kept.end(), [&](const KeptShape& entry) { return entry.key == key; });
    if (found != kept.end()) {
        kept.splice(kept.begin(), kept, found);
        return kept.front().shape;
    }
    std::optional<NeonShape> grown = GrowShape(CoverageOf(text, pixelSize), pixelSize);
    kept.push_front(KeptShape{key, grown ? std::make_shared<const NeonShape>(std::move(*grown)) : nullptr});
    std::size_t bytes = 0;
    for (auto entry = kept.begin(); entry != kept.end();) {
        bytes += entry->shape ? entry->shape->bytes() : 0;
        // The newest stays whatever its size; a text that cannot be drawn is
        // remembered so that its failure is logged once.
        const bool isOverBudget = entry != kept.begin() && entry->shape && bytes > kKeptShapeBytes;
        entry = isOverBudget ? kept.erase(entry) : std::next(entry);
    }
    return kept.front().shape;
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
    const int width = shape.width;
    const int height = shape.height;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Debug::LogError(std::string("NeonText: no surface for lettering (") + SDL_GetError() +
                        "); placeholder used");
        return nullptr;
    }
    const std::array<float, 256>& coverage = CoverageOfByte();
    auto lanes = [&](const std::uint8_t* bytes) {
        return Floats{coverage[bytes[0]], coverage[bytes[1]], coverage[bytes[2]], coverage[bytes[3]]};
    };
    for (int y = 0; y < height; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const float* halo = shape.halo.data() + rowStart;
        const std::uint8_t* rim = shape.rim.data() + rowStart;
        const std::uint8_t* core = shape.core.data() + rowStart;
        auto* written =
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        int x = 0;
        for (; x + kLanes <= width; x += kLanes) {
            const Words packed = GlowPixels(Load(halo + x), lanes(rim + x), lanes(core + x), rimColor, hot);
            std::memcpy(written + x * sizeof(std::uint32_t), &packed, sizeof packed);
        }
        if (x == width)
            continue;
        // The last few pixels of the row, zero-filled to a whole vector.
        float haloTail[kLanes] = {};
        std::uint8_t rimTail[kLanes] = {};
        std::uint8_t coreTail[kLanes] = {};
        const int left = width - x;
        std::copy_n(halo + x, left, haloTail);
        std::copy_n(rim + x, left, rimTail);
        std::copy_n(core + x, left, coreTail);
        const Words packed = GlowPixels(Load(haloTail), lanes(rimTail), lanes(coreTail), rimColor, hot);
        std::memcpy(written + x * sizeof(std::uint32_t), &packed, left * sizeof(std::uint32_t));
    }
    return surface;
}

// The lettering of shape in color, or null (logged).
SDL_Surface* Paint(const NeonShape& shape, Color color) {
    const Color rimColor(color.r, color.g, color.b, 1.0f);
    const Color hot = Color::Lerp(rimColor, Color::white(), 0.72f);
    return Composite(shape, rimColor, hot);
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Lettering drawn ahead by worker threads. The font library draws on the main
// thread only, so an order brings the text's coverage and the workers grow
// its rim and halo and paint its colours. Orders are placed and their results
// taken on the main thread; a result is taken once, and waiting for it is the
// only point where the main thread meets a worker, so what is drawn never
// depends on the timing.
class NeonWorkshop {
public:
    using Key = std::tuple<std::string, int, float, float, float>;

    static Key KeyOf(const std::string& text, Color color, int pixelSize) {
        return {text, pixelSize, color.r, color.g, color.b};
    }

    // drawCoverage gives the text's coverage, drawn here and only when some
    // colour is new (none when it cannot be drawn).
    void Order(const std::string& text, int pixelSize, const std::vector<Color>& colors,
               const std::function<std::optional<Mask>()>& drawCoverage) {
        auto job = std::make_shared<Job>();
        job->pixelSize = pixelSize;
        for (const Color& color : colors) {
            const Key key = KeyOf(text, color, pixelSize);
            if (results.contains(key))
                continue;
            job->colors.push_back(color);
            job->promises.emplace_back();
            results.emplace(key, job->promises.back().get_future());
        }
        if (job->colors.empty())
            return;
        job->coverage = drawCoverage();
        if (!StartWorkers()) {
            // No thread to hand it to: drawn now, still taken the same way.
            Draw(*job);
            return;
        }
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    // The ordered lettering, waited for; none when it was never ordered.
    std::optional<OwnedSurface> Take(const Key& key) {
        auto found = results.find(key);
        if (found == results.end())
            return std::nullopt;
        OwnedSurface surface(found->second.get());
        results.erase(found);
        return surface;
    }

    ~NeonWorkshop() {
        {
            std::lock_guard lock(mutex);
            isStopping = true;
            jobs.clear();
        }
        wake.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        // Pieces never taken: those drawn are freed; those dropped unstarted hold no pixels.
        for (auto& [key, result] : results) {
            try {
                if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                    SDL_FreeSurface(result.get());
            } catch (const std::future_error&) {
            }
        }
    }

private:
    struct Job {
        std::optional<Mask> coverage;
        int pixelSize = 0;
        std::vector<Color> colors;
        std::vector<std::promise<SDL_Surface*>> promises;
    };

    bool StartWorkers() {
        if (!workers.empty())
            return true;
        // Orders of a few milliseconds each: enough threads to finish them in
        // the frames a scene takes to load, not a core each.
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
        try {
            for (unsigned i = 0; i < count; ++i)
                workers.emplace_back([this] { Work(); });
        } catch (const std::system_error& error) {
            if (workers.empty())
                Debug::LogWarning(std::string("NeonText: no worker thread (") + error.what() +
                                  "); lettering is drawn in place");
        }
        return !workers.empty();
    }

    // Every promise of the job is kept, with none for a piece that could not be drawn.
    static void Draw(Job& job) {
        std::size_t kept = 0;
        try {
            const std::optional<NeonShape> shape = GrowShape(std::move(job.coverage), job.pixelSize);
            for (; kept < job.colors.size(); ++kept)
                job.promises[kept].set_value(shape ? Paint(*shape, job.colors[kept]) : nullptr);
        } catch (const std::exception& error) {
            Debug::LogError(std::string("NeonText: lettering could not be drawn (") + error.what() +
                            "); placeholder used");
            for (; kept < job.colors.size(); ++kept)
                job.promises[kept].set_value(nullptr);
        }
    }

    void Work() {
        while (true) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return isStopping || !jobs.empty(); });
                if (isStopping)
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            Draw(*job);
            // Orders come in bursts while a screen is built; an idle worker
            // keeps no buffers as large as the largest lettering.
            bool isIdle = false;
            {
                std::lock_guard lock(mutex);
                isIdle = jobs.empty();
            }
            if (isIdle && ReleaseFilterBuffers())
                ReturnFreedMemoryToSystem();
        }
    }

    std::map<Key, std::future<SDL_Surface*>> results;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs;
    bool isStopping = false;
    std::vector<std::thread> workers;
};

// The lettering drawn on this thread; null after logging. Main thread only.
SDL_Surface* PaintInPlace(const std::string& text, Color color, int pixelSize) {
    const std::shared_ptr<const NeonShape> shape = ShapeOf(text, pixelSize);
    return shape ? Paint(*shape, color) : nullptr;
}

NeonWorkshop& Workshop() {
    static NeonWorkshop workshop;
    return workshop;
}

} // namespace

void PrepareNeonText(const std::string& text, int pixelSize, const std::vector<Color>& colors) {
    ReleaseMainBuffersAtFrameEnd();
    Workshop().Order(text, pixelSize, colors, [&] { return CoverageOf(text, pixelSize); });
}

std::shared_ptr<const Texture2D> RenderNeonText(const std::string& text, Color color, int pixelSize) {
    ReleaseMainBuffersAtFrameEnd();
    SDL_Surface* surface = nullptr;
    if (std::optional<OwnedSurface> prepared = Workshop().Take(NeonWorkshop::KeyOf(text, color, pixelSize))) {
        surface = prepared->release();
    } else {
        surface = PaintInPlace(text, color, pixelSize);
    }
    if (surface == nullptr)
        return nullptr;
    // Made again, when the texture needs its pixels back, in place: the same
    // shape and colouring as a worker's.
    return Texture2D::FromSurface(surface, "neon " + text,
                                  [text, color, pixelSize] { return PaintInPlace(text, color, pixelSize); });
}

} // namespace engine
