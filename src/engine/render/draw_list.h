#pragma once

#include "engine/render/material.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Whether a triangle with these screen corners can fill no pixel: SDL's
// software rasteriser samples pixels at whole coordinates and GPU drivers at
// pixel centres, so a triangle whose bounds hold neither a whole nor a half
// coordinate across or down fills nothing in either. Far geometry is mostly
// such slivers. A triangle with an upright edge counts as filling: SDL may
// fill it with its partner as a rectangle, which rounds to whole pixels.
bool FillsNoPixel(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c);

// One frame's triangles for one camera, in target pixels (SDL's top-left
// origin). Submit draws them back to front: by sorting layer first, then by
// sortingOrder (lower first), then farther before nearer, then in the order
// they were added; runs
// of triangles with the same texture and blending go out as one
// SDL_RenderGeometry call. Untextured triangles whose corners are all opaque
// are copied without blending: the same pixels, and SDL's software renderer
// fills them in place instead of through a blended scratch surface.
// Triangles that fill no pixel (far slivers between the rasterisers' sample
// points) are not kept at all.
class DrawList {
public:
    void Clear();
    // The sorting layer (its value, see SortingLayer) of the triangles added
    // from now on; Clear sets Default's.
    void SetSortingLayer(int layerValue) { currentLayer = layerValue; }
    int currentSortingLayer() const { return currentLayer; }
    // depth: distance along the camera's forward; texture may be null.
    void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth,
                     int sortingOrder, SDL_Texture* texture, BlendMode blend);
    int triangleCount() const { return static_cast<int>(keys.size()); }
    // Returns the number of draw calls made.
    int Submit(SDL_Renderer* renderer);

private:
    // Draw order as one integer: the rank of the triangle's (sorting layer,
    // sortingOrder) group among this list's groups in the high half, depth
    // (farther first) in the low half. A stable sort keeps ties in the order
    // of addition.
    struct Key {
        std::uint64_t order;
        std::uint32_t index;
    };
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
    };
    // Puts keys in draw order, moving only what is out of place: a list that
    // is already in order costs one pass.
    void SortKeys();

    std::vector<SDL_Vertex> vertices;
    std::vector<Key> keys;
    std::vector<Key> sortScratch;
    std::vector<Batch> styles; // per triangle, by index
    // The distinct (layer, sortingOrder) groups met since Clear, in the order
    // first met; a key holds its group's slot here until Submit ranks them.
    std::vector<std::uint64_t> groups;
    std::vector<SDL_Vertex> batch;
    std::uint64_t lastGroup = 0;
    std::uint32_t lastGroupSlot = 0;
    bool hasLastGroup = false;
    int currentLayer = 0;
};

} // namespace engine
