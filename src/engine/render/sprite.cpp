/*
 * Builds sprites whose rect lies inside their texture and whose pixelsPerUnit is above zero, then
 * turns that rect into texture coordinates. The texture is settled first, because the clipping
 * bounds and the fallback name come from it.
 */
#include "engine/render/sprite.h"

#include "engine/render/texture.h"

#include <algorithm>

namespace engine {

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                             Vector2 pivot, float pixelsPerUnit, Vector4 border,
                                             std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture ? std::move(texture) : Texture2D::Placeholder();
    const float w = static_cast<float>(sprite->texture->width());
    const float h = static_cast<float>(sprite->texture->height());
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        rect = Rect(0.0f, 0.0f, w, h);
    const float xMin = std::clamp(rect.xMin(), 0.0f, w);
    const float yMin = std::clamp(rect.yMin(), 0.0f, h);
    // Clamping from xMin, not from 0, keeps the width from going negative: on a 64-pixel texture,
    // x 60 to 70 becomes 60 to 64, and x 80 to 90 becomes an empty rect at 64.
    const float xMax = std::clamp(rect.xMax(), xMin, w);
    const float yMax = std::clamp(rect.yMax(), yMin, h);
    sprite->rect = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    sprite->pivot = pivot;
    sprite->border = border;
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->name = name.empty() ? sprite->texture->name() : std::move(name);
    return sprite;
}

Rect Sprite::uvRect() const {
    const float w = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float h = texture ? static_cast<float>(texture->height()) : 1.0f;
    // Flip y: sprite rects count from the bottom row, the renderer from the top.
    return Rect(rect.x / w, 1.0f - (rect.y + rect.height) / h, rect.width / w, rect.height / h);
}

} // namespace engine
