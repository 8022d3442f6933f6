#pragma once

#include "engine/math/matrix.h"
#include "engine/ui/ui_geometry.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

// Draws UI meshes in submission order, merging runs that share a texture, a
// blend and a clip rectangle into one SDL_RenderGeometry call. Positions go
// through a local-to-screen matrix into UI screen space (pixels, y up) and are
// flipped to the renderer's top-left origin here. Meshes that would change no
// pixel (wholly transparent, or wholly off the target) are dropped, and plain
// opaque colour is copied without blending, which gives the same pixels for
// less work. One batch per frame pass; main thread.
class UIBatch {
public:
    UIBatch(SDL_Renderer* renderer, int screenHeightPx);
    ~UIBatch();
    UIBatch(const UIBatch&) = delete;
    UIBatch& operator=(const UIBatch&) = delete;

    // alpha multiplies every vertex's alpha (canvas groups, fades). A null
    // texture draws plain colour.
    void Add(const UIMesh& mesh, const Matrix4x4& localToScreen, SDL_Texture* texture, float alpha);
    // Clip in UI screen space (y up); nullopt draws unclipped.
    void SetClip(std::optional<Rect> clip);
    void Flush();

    int drawCalls() const { return calls; }
    SDL_Renderer* renderer() const { return target; }

private:
    SDL_Renderer* target;
    float screenHeight;
    float screenWidth;
    SDL_Texture* texture = nullptr;
    bool isOpaque = false; // the pending run is untextured and fully opaque
    std::optional<Rect> clip;
    // The screen rectangle and texture corners of one quad of a mesh, when
    // the quad is upright, unmirrored and of one colour.
    struct UprightQuad {
        SDL_FRect screen;
        SDL_FPoint uvTopLeft;
        SDL_FPoint uvBottomRight;
        SDL_Color color;
    };
    // Fills quads when every quad of the mesh (vertices already on screen) is
    // upright; false otherwise.
    static bool AsUprightQuads(const SDL_Vertex* v, std::size_t vertexCount, const std::vector<int>& indices,
                               std::vector<UprightQuad>& quads);
    // Draws the quads of one mesh as rectangle copies or fills.
    void DrawQuads(SDL_Texture* quadTexture, bool isQuadOpaque);

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<UprightQuad> quads;
    int calls = 0;
};

} // namespace engine
