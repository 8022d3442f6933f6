#pragma once

#include "engine/math/matrix.h"
#include "engine/ui/ui_geometry.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

// Draws UI meshes as they are submitted, gathering meshes that share a texture,
// a blend and a clip rectangle into runs of one SDL_RenderGeometry call each.
// A mesh joins the last run of its kind when nothing submitted after that run
// overlaps it, so the picture is the one drawing in submission order gives:
// whatever overlaps keeps its order. Positions go through a local-to-screen
// matrix into UI screen space (pixels, y up) and are flipped to the renderer's
// top-left origin here. Meshes that would change no pixel (wholly transparent,
// or wholly off the target) are dropped, and plain opaque colour is copied
// without blending, which gives the same pixels for less work.
//
// Upright quads (most images, every glyph) go out one of two ways that give
// the same picture. SDL's software renderer blits each rectangle of a call on
// its own whatever the call, and copies a rectangle for a third of the cost of
// two triangles: there they are drawn at once as rectangle copies. On a GPU
// renderer they join the runs as the two triangles such a copy draws, so that
// a label, or the labels of a list, are one draw. One batch per frame pass;
// main thread.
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

    // Chosen from the renderer; tests may force either way.
    void SetCopiesUprightQuads(bool value) { isCopyingQuads = value; }
    bool copiesUprightQuads() const { return isCopyingQuads; }

    int drawCalls() const { return calls; }
    SDL_Renderer* renderer() const { return target; }

private:
    // Meshes drawn together in one call: one texture and blend, in the order
    // added; items holds each mesh's screen bounds.
    struct Run {
        SDL_Texture* texture = nullptr;
        bool isOpaque = false; // untextured and fully opaque: copied without blending
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_FRect> items;
        SDL_FRect bounds{};
    };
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
    // The texels a quad's texture corners name, rounded and kept inside the
    // texture as a rectangle copy keeps its source; false when none is left.
    static bool SourceTexels(const UprightQuad& quad, int textureWidth, int textureHeight, SDL_Rect& source);
    // Draws the quads of one mesh as rectangle copies or fills.
    void DrawQuads(SDL_Texture* quadTexture, bool isQuadOpaque);
    // Adds the quads of one mesh to a pending run as triangles.
    void AddQuadsToRun(SDL_Texture* quadTexture, bool isQuadOpaque, const SDL_FRect& bounds);
    // The pending run a mesh with these screen bounds joins, a new one when
    // joining an earlier run could change the picture.
    Run& RunFor(SDL_Texture* meshTexture, bool isMeshOpaque, const SDL_FRect& bounds);
    static std::vector<Run>& SpareRuns();

    SDL_Renderer* target;
    float screenHeight;
    float screenWidth;
    bool isCopyingQuads = true;
    std::optional<Rect> clip;
    // Pending runs in draw order; the first runCount are in use (the rest
    // keep their storage for the next ones).
    std::vector<Run> runs;
    std::size_t runCount = 0;
    std::vector<SDL_Vertex> meshVertices;
    std::vector<UprightQuad> quads;
    int calls = 0;
};

} // namespace engine
