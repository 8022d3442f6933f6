#include "engine/ui/ui_batch.h"

#include <cmath>

namespace engine {

UIBatch::UIBatch(SDL_Renderer* renderer, int screenHeightPx)
    : target(renderer), screenHeight(static_cast<float>(screenHeightPx)) {}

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
    if (meshTexture != texture) {
        Flush();
        texture = meshTexture;
    }
    const int base = static_cast<int>(vertices.size());
    for (const UIVertex& v : mesh.vertices) {
        const Vector3 p = localToScreen.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
        SDL_Vertex out;
        out.position = SDL_FPoint{p.x, screenHeight - p.y};
        out.color = SDL_Color{v.color.r8(), v.color.g8(), v.color.b8(),
                              static_cast<Uint8>(std::lround(Mathf::Clamp01(v.color.a * alpha) * 255.0f))};
        out.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
        vertices.push_back(out);
    }
    for (int index : mesh.indices) {
        indices.push_back(base + index);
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
        // passes may leave at "none".
        if (!texture) {
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        ++calls;
    }
    vertices.clear();
    indices.clear();
}

} // namespace engine
