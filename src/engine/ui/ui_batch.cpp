#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

// The storage of the last batch's runs, handed to the next one: a frame's UI
// pass then reuses what the one before grew instead of growing its own.
std::vector<UIBatch::Run>& UIBatch::SpareRuns() {
    static std::vector<Run> spare;
    return spare;
}

// Quads as UIMesh::AddQuad lays them out: corners bottom-left, top-left,
// top-right, bottom-right, two triangles sharing the first and third corner.
bool UIBatch::AsUprightQuads(const SDL_Vertex* v, std::size_t vertexCount, const std::vector<int>& indices,
                             std::vector<UprightQuad>& quads) {
    quads.clear();
    if (vertexCount % 4 != 0 || indices.size() != vertexCount / 4 * 6)
        return false;
    for (std::size_t q = 0; q < vertexCount / 4; ++q) {
        const int b = static_cast<int>(q * 4);
        const int* at = &indices[q * 6];
        if (at[0] != b || at[1] != b + 1 || at[2] != b + 2 || at[3] != b || at[4] != b + 2 || at[5] != b + 3)
            return false;
        const SDL_Vertex &bottomLeft = v[b], &topLeft = v[b + 1], &topRight = v[b + 2],
                         &bottomRight = v[b + 3];
        const bool isUpright =
            bottomLeft.position.x == topLeft.position.x && topRight.position.x == bottomRight.position.x &&
            topLeft.position.y == topRight.position.y && bottomLeft.position.y == bottomRight.position.y &&
            topLeft.position.x < topRight.position.x && topLeft.position.y < bottomLeft.position.y;
        const bool isTextureUpright =
            bottomLeft.tex_coord.x == topLeft.tex_coord.x &&
            topRight.tex_coord.x == bottomRight.tex_coord.x && topLeft.tex_coord.y == topRight.tex_coord.y &&
            bottomLeft.tex_coord.y == bottomRight.tex_coord.y && topLeft.tex_coord.x < topRight.tex_coord.x &&
            topLeft.tex_coord.y < bottomLeft.tex_coord.y;
        const bool isOneColor = SameColor(bottomLeft.color, topLeft.color) &&
                                SameColor(bottomLeft.color, topRight.color) &&
                                SameColor(bottomLeft.color, bottomRight.color);
        if (!isUpright || !isTextureUpright || !isOneColor)
            return false;
        // Edges rounded to whole pixels cover the pixels whose centres the
        // two triangles cover, and neighbouring slices meet without a gap.
        const float left = std::round(topLeft.position.x), right = std::round(topRight.position.x);
        const float top = std::round(topLeft.position.y), bottom = std::round(bottomLeft.position.y);
        if (right <= left || bottom <= top)
            continue; // covers no pixel centre
        quads.push_back(UprightQuad{SDL_FRect{left, top, right - left, bottom - top}, topLeft.tex_coord,
                                    bottomRight.tex_coord, topLeft.color});
    }
    return true;
}

UIBatch::UIBatch(SDL_Renderer* renderer, int screenHeightPx)
    : target(renderer), screenHeight(static_cast<float>(screenHeightPx)),
      screenWidth(std::numeric_limits<float>::infinity()) {
    int width = 0, height = 0;
    if (target && SDL_GetRendererOutputSize(target, &width, &height) == 0 && width > 0)
        screenWidth = static_cast<float>(width);
    SDL_RendererInfo info{};
    if (target && SDL_GetRendererInfo(target, &info) == 0)
        isCopyingQuads = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    runs.swap(SpareRuns());
}

UIBatch::~UIBatch() {
    Flush();
    if (target) {
        SDL_RenderSetClipRect(target, nullptr);
    }
    if (runs.capacity() > SpareRuns().capacity())
        runs.swap(SpareRuns());
}

void UIBatch::Add(const UIMesh& mesh, const Matrix4x4& localToScreen, SDL_Texture* meshTexture, float alpha) {
    if (mesh.indices.empty() || alpha <= 0.0f) {
        return;
    }
    meshVertices.clear();
    float left = std::numeric_limits<float>::infinity(), right = -left, top = left, bottom = -left;
    Uint8 lowestAlpha = 255, highestAlpha = 0;
    for (const UIVertex& v : mesh.vertices) {
        const Vector3 p = localToScreen.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
        SDL_Vertex out;
        out.position = SDL_FPoint{p.x, screenHeight - p.y};
        out.color = SDL_Color{v.color.r8(), v.color.g8(), v.color.b8(),
                              static_cast<Uint8>(std::lround(Mathf::Clamp01(v.color.a * alpha) * 255.0f))};
        out.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
        meshVertices.push_back(out);
        left = std::min(left, out.position.x);
        right = std::max(right, out.position.x);
        top = std::min(top, out.position.y);
        bottom = std::max(bottom, out.position.y);
        lowestAlpha = std::min(lowestAlpha, out.color.a);
        highestAlpha = std::max(highestAlpha, out.color.a);
    }
    const bool isOffTarget = right <= 0.0f || bottom <= 0.0f || left >= screenWidth || top >= screenHeight;
    if (highestAlpha == 0 || isOffTarget) {
        return;
    }
    const bool isMeshOpaque = meshTexture == nullptr && lowestAlpha == 255;
    const SDL_FRect bounds{left, top, right - left, bottom - top};
    // Images are mostly upright rectangles. A rectangle copy costs SDL's
    // software renderer a third of two textured triangles and gives the same
    // picture, though a scaled texture may sample a texel apart at its edges.
    if (target && AsUprightQuads(meshVertices.data(), meshVertices.size(), mesh.indices, quads)) {
        if (isCopyingQuads) {
            Flush();
            DrawQuads(meshTexture, isMeshOpaque);
        } else {
            AddQuadsToRun(meshTexture, isMeshOpaque, bounds);
        }
        return;
    }
    Run& run = RunFor(meshTexture, isMeshOpaque, bounds);
    const int first = static_cast<int>(run.vertices.size());
    run.vertices.insert(run.vertices.end(), meshVertices.begin(), meshVertices.end());
    for (int index : mesh.indices) {
        run.indices.push_back(first + index);
    }
}

UIBatch::Run& UIBatch::RunFor(SDL_Texture* meshTexture, bool isMeshOpaque, const SDL_FRect& bounds) {
    // Corners are rounded to pixels when drawn: a pixel's margin keeps
    // neighbours that only touch in their order.
    const auto overlaps = [](const SDL_FRect& a, const SDL_FRect& b) {
        return a.x < b.x + b.w + 1.0f && b.x < a.x + a.w + 1.0f && a.y < b.y + b.h + 1.0f &&
               b.y < a.y + a.h + 1.0f;
    };
    // A mesh may join an earlier run of its texture and blend when nothing
    // drawn since then overlaps it: it is then drawn before those, which
    // changes no pixel. Anything in the way starts a run of its own.
    constexpr std::size_t kLookBack = 16;
    std::size_t chosen = runCount;
    for (std::size_t r = runCount; r-- > 0 && runCount - r <= kLookBack;) {
        Run& run = runs[r];
        if (run.texture == meshTexture && run.isOpaque == isMeshOpaque) {
            chosen = r;
            break;
        }
        if (overlaps(run.bounds, bounds) &&
            std::any_of(run.items.begin(), run.items.end(),
                        [&](const SDL_FRect& item) { return overlaps(item, bounds); }))
            break;
    }
    if (chosen == runCount) {
        if (runs.size() == runCount)
            runs.emplace_back();
        Run& fresh = runs[runCount++];
        fresh.texture = meshTexture;
        fresh.isOpaque = isMeshOpaque;
        fresh.vertices.clear();
        fresh.indices.clear();
        fresh.items.clear();
        fresh.bounds = bounds;
    }
    Run& run = runs[chosen];
    const float runRight = std::max(run.bounds.x + run.bounds.w, bounds.x + bounds.w);
    const float runBottom = std::max(run.bounds.y + run.bounds.h, bounds.y + bounds.h);
    run.bounds.x = std::min(run.bounds.x, bounds.x);
    run.bounds.y = std::min(run.bounds.y, bounds.y);
    run.bounds.w = runRight - run.bounds.x;
    run.bounds.h = runBottom - run.bounds.y;
    run.items.push_back(bounds);
    return run;
}

bool UIBatch::SourceTexels(const UprightQuad& quad, int textureWidth, int textureHeight, SDL_Rect& source) {
    const auto texel = [](float uv, int size) {
        return std::clamp(static_cast<int>(std::lround(uv * static_cast<float>(size))), 0, size);
    };
    const int x0 = texel(quad.uvTopLeft.x, textureWidth), y0 = texel(quad.uvTopLeft.y, textureHeight);
    const int x1 = texel(quad.uvBottomRight.x, textureWidth), y1 = texel(quad.uvBottomRight.y, textureHeight);
    source = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

void UIBatch::AddQuadsToRun(SDL_Texture* quadTexture, bool isQuadOpaque, const SDL_FRect& bounds) {
    int textureWidth = 0, textureHeight = 0;
    if (quadTexture && SDL_QueryTexture(quadTexture, nullptr, nullptr, &textureWidth, &textureHeight) != 0)
        return;
    Run& run = RunFor(quadTexture, isQuadOpaque, bounds);
    for (const UprightQuad& quad : quads) {
        // The texture corners a copy of the same rectangle would sample.
        SDL_FPoint low{0.0f, 0.0f}, high{0.0f, 0.0f};
        if (quadTexture) {
            SDL_Rect source;
            if (!SourceTexels(quad, textureWidth, textureHeight, source))
                continue;
            const float width = static_cast<float>(textureWidth), height = static_cast<float>(textureHeight);
            low = SDL_FPoint{static_cast<float>(source.x) / width, static_cast<float>(source.y) / height};
            high = SDL_FPoint{static_cast<float>(source.x + source.w) / width,
                              static_cast<float>(source.y + source.h) / height};
        }
        // Corners and triangles in the order of a copy's triangle strip, so
        // that a GPU interpolates the texture the same way.
        const SDL_FRect& r = quad.screen;
        const int first = static_cast<int>(run.vertices.size());
        run.vertices.push_back(SDL_Vertex{{r.x, r.y}, quad.color, low});
        run.vertices.push_back(SDL_Vertex{{r.x + r.w, r.y}, quad.color, {high.x, low.y}});
        run.vertices.push_back(SDL_Vertex{{r.x, r.y + r.h}, quad.color, {low.x, high.y}});
        run.vertices.push_back(SDL_Vertex{{r.x + r.w, r.y + r.h}, quad.color, high});
        for (int corner : {0, 1, 2, 2, 1, 3})
            run.indices.push_back(first + corner);
    }
}

void UIBatch::DrawQuads(SDL_Texture* quadTexture, bool isQuadOpaque) {
    int textureWidth = 0, textureHeight = 0;
    if (quadTexture && SDL_QueryTexture(quadTexture, nullptr, nullptr, &textureWidth, &textureHeight) != 0)
        return;
    for (const UprightQuad& quad : quads) {
        if (!quadTexture) {
            SDL_SetRenderDrawBlendMode(target, isQuadOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(target, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
            SDL_RenderFillRectF(target, &quad.screen);
            ++calls;
            continue;
        }
        SDL_Rect source;
        if (!SourceTexels(quad, textureWidth, textureHeight, source))
            continue;
        SDL_SetTextureColorMod(quadTexture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(quadTexture, quad.color.a);
        SDL_RenderCopyF(target, quadTexture, &source, &quad.screen);
        ++calls;
    }
    if (quadTexture) {
        // Triangles take their colour from the vertices: leave the texture plain.
        SDL_SetTextureColorMod(quadTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(quadTexture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    }
}

void UIBatch::SetClip(std::optional<Rect> newClip) {
    const bool isSame = clip.has_value() == newClip.has_value() && (!clip || *clip == *newClip);
    if (isSame) {
        return;
    }
    Flush();
    clip = newClip;
    if (!target) {
        return;
    }
    if (!clip) {
        SDL_RenderSetClipRect(target, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->xMin()));
    const int x1 = static_cast<int>(std::ceil(clip->xMax()));
    const int top = static_cast<int>(std::floor(screenHeight - clip->yMax()));
    const int bottom = static_cast<int>(std::ceil(screenHeight - clip->yMin()));
    // SDL treats an empty clip rectangle as "no clipping": keep one pixel
    // outside the screen instead, so a fully masked area draws nothing.
    SDL_Rect rect{x0, top, x1 - x0, bottom - top};
    if (rect.w <= 0 || rect.h <= 0) {
        rect = SDL_Rect{-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(target, &rect);
}

void UIBatch::Flush() {
    for (std::size_t r = 0; r < runCount && target; ++r) {
        const Run& run = runs[r];
        if (run.indices.empty())
            continue;
        // Untextured triangles blend by the renderer's draw mode, which other
        // passes may leave at "none"; opaque ones are copied as they are.
        if (!run.texture) {
            SDL_SetRenderDrawBlendMode(target, run.isOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(target, run.texture, run.vertices.data(), static_cast<int>(run.vertices.size()),
                           run.indices.data(), static_cast<int>(run.indices.size()));
        if (!run.texture && run.isOpaque) {
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        }
        ++calls;
    }
    runCount = 0;
}

} // namespace engine
