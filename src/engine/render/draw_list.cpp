#include "engine/render/draw_list.h"

#include "engine/core/log.h"
#include "engine/render/sorting_layer.h"

#include <algorithm>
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

void DrawList::Clear() {
    vertices.clear();
    keys.clear();
    styles.clear();
    currentLayer = SortingLayer::GetLayerValueFromName("Default");
}

void DrawList::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth,
                           int sortingOrder, SDL_Texture* texture, BlendMode blend) {
    keys.push_back(Key{(static_cast<std::uint64_t>(Ordered(currentLayer)) << 32) | Ordered(sortingOrder),
                       FartherFirst(depth), static_cast<std::uint32_t>(keys.size())});
    const bool isOpaque = texture == nullptr && blend == BlendMode::Alpha && a.color.a == 255 &&
                          b.color.a == 255 && c.color.a == 255;
    styles.push_back(Batch{texture, isOpaque ? SDL_BLENDMODE_NONE : ToSdl(blend)});
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

int DrawList::Submit(SDL_Renderer* renderer) {
    if (keys.empty() || renderer == nullptr)
        return 0;
    // Meshes are added whole and most of a frame's triangles already follow
    // one another in depth; only an unsorted list pays for the sort.
    const auto before = [](const Key& x, const Key& y) {
        if (x.group != y.group)
            return x.group < y.group;
        return x.depth != y.depth ? x.depth < y.depth : x.index < y.index;
    };
    if (!std::is_sorted(keys.begin(), keys.end(), before))
        std::sort(keys.begin(), keys.end(), before);
    int calls = 0;
    static bool isFailureLogged = false;
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t end = start + 1;
        const Batch& style = styles[keys[start].index];
        while (end < keys.size() && styles[keys[end].index].texture == style.texture &&
               styles[keys[end].index].blend == style.blend)
            ++end;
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
