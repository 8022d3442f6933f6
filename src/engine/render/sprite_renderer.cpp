/*
 * Draws a sprite as one quad: corners are laid out around the pivot in local space, moved to world
 * space by the transform, and handed to WorldDrawer with texture coordinates, tint and blend mode.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/objects/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/world_drawer.h"

namespace engine {

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
    return Material::Create("Sprites/Default", "Sprites-Default");
}

void SpriteRenderer::Render(WorldDrawer& drawer, const LightingEnvironment&) {
    if (!sprite || !sprite->texture || color.a <= 0.0f)
        return;
    const Vector2 size = sprite->worldSize();
    // A 2 by 1 sprite with pivot (0.5, 0) spans x -1 to 1 and y 0 to 1.
    const float left = -sprite->pivot.x * size.x, right = left + size.x;
    const float bottom = -sprite->pivot.y * size.y, top = bottom + size.y;
    const Matrix4x4 localToWorld = transform()->localToWorldMatrix();
    // The order bottom-left, top-left, top-right, bottom-right must match the uvs that DrawQuad
    // pairs with these corners.
    const Vector3 corners[4] = {localToWorld.MultiplyPoint3x4({left, bottom, 0.0f}),
                                localToWorld.MultiplyPoint3x4({left, top, 0.0f}),
                                localToWorld.MultiplyPoint3x4({right, top, 0.0f}),
                                localToWorld.MultiplyPoint3x4({right, bottom, 0.0f})};
    Rect uv = sprite->uvRect();
    // A negative width swaps the two u edges: u 0.25 with width 0.5 becomes 0.75 with width -0.5.
    if (flipX)
        uv = Rect(uv.x + uv.width, uv.y, -uv.width, uv.height);
    if (flipY)
        uv = Rect(uv.x, uv.y + uv.height, uv.width, -uv.height);
    const std::shared_ptr<Material> shared = sharedMaterial();
    const BlendMode blend = shared ? shared->blendMode() : BlendMode::Alpha;
    const Color tint = shared ? color * shared->color() : color;
    drawer.DrawQuad(corners, uv, tint, sprite->texture.get(), blend, sortingOrder);
}

} // namespace engine
