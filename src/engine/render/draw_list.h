#pragma once

#include "engine/render/material.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// One frame's triangles for one camera, in target pixels (SDL's top-left
// origin). Submit draws them back to front: by sorting layer first, then by
// sortingOrder (lower first), then farther before nearer, then in the order
// they were added; runs
// of triangles with the same texture and blending go out as one
// SDL_RenderGeometry call. Untextured triangles whose corners are all opaque
// are copied without blending: the same pixels, and SDL's software renderer
// fills them in place instead of through a blended scratch surface.
class DrawList {
public:
    void Clear();
    // The sorting layer (its value, see SortingLayer) of the triangles added
    // from now on; Clear sets Default's.
    void SetSortingLayer(int layerValue) { currentLayer = layerValue; }
    // depth: distance along the camera's forward; texture may be null.
    void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth,
                     int sortingOrder, SDL_Texture* texture, BlendMode blend);
    int triangleCount() const { return static_cast<int>(keys.size()); }
    // Returns the number of draw calls made.
    int Submit(SDL_Renderer* renderer);

private:
    // Draw order as integers: the sorting layer and sortingOrder in group,
    // depth (farther first) next; ties keep the order of addition.
    struct Key {
        std::uint64_t group;
        std::uint32_t depth;
        std::uint32_t index;
    };
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<Key> keys;
    std::vector<Batch> styles; // per triangle, by index
    std::vector<SDL_Vertex> batch;
    int currentLayer = 0;
};

} // namespace engine
