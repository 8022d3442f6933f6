#include "engine/render/draw_list.h"

#include "engine/core/log.h"
#include "engine/render/sorting_layer.h"

#include <algorithm>

namespace engine {
namespace {

SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

void DrawList::Clear() {
    vertices.clear();
    keys.clear();
    currentLayer = SortingLayer::GetLayerValueFromName("Default");
}

void DrawList::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth,
                           int sortingOrder, SDL_Texture* texture, BlendMode blend) {
    keys.push_back(Key{currentLayer, depth, sortingOrder, static_cast<int>(keys.size()), texture, blend});
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

int DrawList::Submit(SDL_Renderer* renderer) {
    if (keys.empty() || renderer == nullptr)
        return 0;
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        if (x.layer != y.layer)
            return x.layer < y.layer;
        if (x.sortingOrder != y.sortingOrder)
            return x.sortingOrder < y.sortingOrder;
        if (x.depth != y.depth)
            return x.depth > y.depth;
        return x.index < y.index;
    });
    int calls = 0;
    static bool isFailureLogged = false;
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t end = start + 1;
        while (end < keys.size() && keys[end].texture == keys[start].texture &&
               keys[end].blend == keys[start].blend)
            ++end;
        batch.clear();
        for (std::size_t k = start; k < end; ++k) {
            const SDL_Vertex* source = &vertices[static_cast<std::size_t>(keys[k].index) * 3];
            batch.insert(batch.end(), source, source + 3);
        }
        SDL_Texture* texture = keys[start].texture;
        if (texture != nullptr)
            SDL_SetTextureBlendMode(texture, ToSdl(keys[start].blend));
        else
            SDL_SetRenderDrawBlendMode(renderer, ToSdl(keys[start].blend));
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
