#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

UIBatch::UIBatch(SDL_Renderer* renderer, int screenHeightPx)
    : target(renderer), screenHeight(static_cast<float>(screenHeightPx)),
      screenWidth(std::numeric_limits<float>::infinity()) {
    int width = 0, height = 0;
    if (target && SDL_GetRendererOutputSize(target, &width, &height) == 0 && width > 0)
        screenWidth = static_cast<float>(width);
}

UIBatch::~UIBatch() {
    Flush();
    if (target) {
        SDL_RenderSetClipRect(target, nullptr);
    }
}

void UIBatch::Add(const UIMesh& mesh, const Matrix4x4& localToScreen, SDL_Texture* meshTexture, float alpha) {
    if (mesh.indices.empty() || alpha <= 0.0f) {
        return;
    }
    // The mesh's vertices go to the end of the pending run first; they are
    // taken back when the mesh turns out to change nothing.
    const std::size_t base = vertices.size();
    float left = std::numeric_limits<float>::infinity(), right = -left, top = left, bottom = -left;
    Uint8 lowestAlpha = 255, highestAlpha = 0;
    for (const UIVertex& v : mesh.vertices) {
        const Vector3 p = localToScreen.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
        SDL_Vertex out;
        out.position = SDL_FPoint{p.x, screenHeight - p.y};
        out.color = SDL_Color{v.color.r8(), v.color.g8(), v.color.b8(),
                              static_cast<Uint8>(std::lround(Mathf::Clamp01(v.color.a * alpha) * 255.0f))};
        out.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
        vertices.push_back(out);
        left = std::min(left, out.position.x);
        right = std::max(right, out.position.x);
        top = std::min(top, out.position.y);
        bottom = std::max(bottom, out.position.y);
        lowestAlpha = std::min(lowestAlpha, out.color.a);
        highestAlpha = std::max(highestAlpha, out.color.a);
    }
    const bool isOffTarget = right <= 0.0f || bottom <= 0.0f || left >= screenWidth || top >= screenHeight;
    if (highestAlpha == 0 || isOffTarget) {
        vertices.resize(base);
        return;
    }
    const bool isMeshOpaque = meshTexture == nullptr && lowestAlpha == 255;
    if (meshTexture != texture || isMeshOpaque != isOpaque) {
        std::vector<SDL_Vertex> added(vertices.begin() + static_cast<std::ptrdiff_t>(base), vertices.end());
        vertices.resize(base);
        Flush();
        vertices = std::move(added);
        texture = meshTexture;
        isOpaque = isMeshOpaque;
    }
    const int first = static_cast<int>(vertices.size() - mesh.vertices.size());
    for (int index : mesh.indices) {
        indices.push_back(first + index);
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
    if (!indices.empty() && target) {
        // Untextured triangles blend by the renderer's draw mode, which other
        // passes may leave at "none"; opaque ones are copied as they are.
        if (!texture) {
            SDL_SetRenderDrawBlendMode(target, isOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        if (!texture && isOpaque) {
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        }
        ++calls;
    }
    vertices.clear();
    indices.clear();
}

} // namespace engine
