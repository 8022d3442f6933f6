#include "engine/render/draw_list.h"

#include "engine/core/log.h"
#include "engine/render/sorting_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Maps a float to an unsigned integer that sorts the same way (negative
// numbers included), then flips it so that larger depths come first.
std::uint32_t FartherFirst(float depth) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &depth, sizeof bits);
    bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return ~bits;
}

// Signed to unsigned, keeping the order.
std::uint32_t Ordered(int value) {
    return static_cast<std::uint32_t>(value) ^ 0x80000000u;
}

} // namespace

bool FillsNoPixel(SDL_FPoint p, SDL_FPoint q, SDL_FPoint r) {
    if (p.x == q.x || q.x == r.x || p.x == r.x || p.y == q.y || q.y == r.y || p.y == r.y)
        return false;
    // Any span of half a pixel or more holds a half or whole coordinate.
    const auto holdsNoSample = [](float low, float high) {
        return high - low < 0.5f && std::floor(2.0f * high) < std::ceil(2.0f * low);
    };
    return holdsNoSample(std::min({p.x, q.x, r.x}), std::max({p.x, q.x, r.x})) ||
           holdsNoSample(std::min({p.y, q.y, r.y}), std::max({p.y, q.y, r.y}));
}

void DrawList::Clear() {
    vertices.clear();
    keys.clear();
    styles.clear();
    groups.clear();
    hasLastGroup = false;
    currentLayer = SortingLayer::GetLayerValueFromName("Default");
}

void DrawList::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth,
                           int sortingOrder, SDL_Texture* texture, BlendMode blend) {
    if (FillsNoPixel(a.position, b.position, c.position))
        return;
    // Renderers add their triangles in runs of one group: only a change of
    // group looks the slot up.
    const std::uint64_t group =
        (static_cast<std::uint64_t>(Ordered(currentLayer)) << 32) | Ordered(sortingOrder);
    if (!hasLastGroup || group != lastGroup) {
        auto found = std::find(groups.begin(), groups.end(), group);
        if (found == groups.end())
            found = groups.insert(groups.end(), group);
        lastGroup = group;
        lastGroupSlot = static_cast<std::uint32_t>(found - groups.begin());
        hasLastGroup = true;
    }
    keys.push_back(Key{(static_cast<std::uint64_t>(lastGroupSlot) << 32) | FartherFirst(depth),
                       static_cast<std::uint32_t>(keys.size())});
    const bool isOpaque = texture == nullptr && blend == BlendMode::Alpha && a.color.a == 255 &&
                          b.color.a == 255 && c.color.a == 255;
    styles.push_back(Batch{texture, isOpaque ? SDL_BLENDMODE_NONE : ToSdl(blend)});
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

void DrawList::SortKeys() {
    if (groups.size() > 1) {
        // Slots count groups as met; the draw order wants them by value.
        std::vector<std::uint64_t> byValue = groups;
        std::sort(byValue.begin(), byValue.end());
        std::vector<std::uint64_t> rank(groups.size());
        for (std::size_t slot = 0; slot < groups.size(); ++slot)
            rank[slot] = static_cast<std::uint64_t>(
                std::lower_bound(byValue.begin(), byValue.end(), groups[slot]) - byValue.begin());
        for (Key& key : keys)
            key.order = (rank[key.order >> 32] << 32) | (key.order & 0xFFFFFFFFu);
        // Slots are ranks from now on, also for triangles added after this.
        groups = std::move(byValue);
        hasLastGroup = false;
    }
    // Meshes are added whole and much of a frame's triangles already follow
    // one another in depth; an ordered list needs nothing more.
    const auto before = [](const Key& x, const Key& y) { return x.order < y.order; };
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return;
    // A stable radix sort by bytes, least significant first, which keeps
    // equal keys in the order they were added. Bytes that are the same in
    // every key (the group ranks' high bytes, a depth's exponent in a shallow
    // scene) are skipped.
    constexpr int kBytes = 8;
    std::array<std::array<std::uint32_t, 256>, kBytes> counts{};
    for (const Key& key : keys)
        for (int b = 0; b < kBytes; ++b)
            ++counts[b][(key.order >> (8 * b)) & 0xFFu];
    sortScratch.resize(keys.size());
    std::vector<Key>* from = &keys;
    std::vector<Key>* to = &sortScratch;
    for (int b = 0; b < kBytes; ++b) {
        const auto& count = counts[b];
        if (count[((*from)[0].order >> (8 * b)) & 0xFFu] == keys.size())
            continue;
        std::array<std::uint32_t, 256> next;
        std::uint32_t total = 0;
        for (int digit = 0; digit < 256; ++digit) {
            next[digit] = total;
            total += count[digit];
        }
        for (const Key& key : *from)
            (*to)[next[(key.order >> (8 * b)) & 0xFFu]++] = key;
        std::swap(from, to);
    }
    if (from != &keys)
        keys.swap(sortScratch);
}

int DrawList::Submit(SDL_Renderer* renderer) {
    if (keys.empty() || renderer == nullptr)
        return 0;
    SortKeys();
    int calls = 0;
    static bool isFailureLogged = false;
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t end = start + 1;
        const Batch& style = styles[keys[start].index];
        while (end < keys.size() && styles[keys[end].index].texture == style.texture &&
               styles[keys[end].index].blend == style.blend)
            ++end;
        // Plain vertex runs, not indices: SDL's software renderer fills a
        // run's upright rectangles as rectangles only when given them so.
        batch.clear();
        for (std::size_t k = start; k < end; ++k) {
            const SDL_Vertex* source = &vertices[static_cast<std::size_t>(keys[k].index) * 3];
            batch.insert(batch.end(), source, source + 3);
        }
        SDL_Texture* texture = style.texture;
        if (texture != nullptr)
            SDL_SetTextureBlendMode(texture, style.blend);
        else
            SDL_SetRenderDrawBlendMode(renderer, style.blend);
        if (SDL_RenderGeometry(renderer, texture, batch.data(), static_cast<int>(batch.size()), nullptr, 0) !=
                0 &&
            !isFailureLogged) {
            isFailureLogged = true;
            Debug::LogError(std::string("Render: SDL_RenderGeometry failed: ") + SDL_GetError() +
                            "; the batch is skipped");
        }
        ++calls;
        start = end;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return calls;
}

} // namespace engine
