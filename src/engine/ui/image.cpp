/*
 * Draws a sprite or plain colour by rebuilding a mesh from the current rect and settings on each
 * Draw, then handing it to the pass's batch. Type, border and aspect settings choose between
 * sliced, filled and plain quad geometry.
 */
#include "engine/ui/image.h"

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_batch.h"

namespace engine {

namespace {

bool HasBorder(const Sprite& sprite) {
    return sprite.border.x > 0.0f || sprite.border.y > 0.0f || sprite.border.z > 0.0f ||
           sprite.border.w > 0.0f;
}

} // namespace

void Image::SetFillAmount(float value) {
    fillAmountValue = Mathf::Clamp01(value);
}

Vector2 Image::nativeSize() const {
    if (!sprite) {
        return Vector2::zero();
    }
    const Canvas* owner = canvas();
    const float referencePpu = owner ? owner->referencePixelsPerUnit : 100.0f;
    const float spritePpu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    // Converts sprite pixels to canvas units: 64 pixels at 50 per unit on a canvas with 100 per
    // unit become 64 * 100 / 50 = 128.
    return sprite->rect.size() * (referencePpu / spritePpu);
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect || !sprite) {
        return;
    }
    // The size delta is added to the span between the anchors, so that span must be zero for the
    // delta to be the whole size.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(nativeSize());
}

void Image::Draw(UIDrawContext& context) {
    RectTransform* rect = rectTransform();
    if (!rect) {
        return;
    }
    mesh.Clear();
    Rect area = rect->rect();
    const Color drawColor = color * tint();
    const Rect uv = sprite ? sprite->uvRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f);
    SDL_Texture* texture =
        sprite && sprite->texture ? sprite->texture->NativeTexture(context.renderer) : nullptr;
    // Sliced and Tiled need a border to cut along; without one they fall through to a plain quad,
    // where preserveAspect applies again.
    const bool isSliced = (type == Type::Sliced || type == Type::Tiled) && sprite && HasBorder(*sprite);
    if (preserveAspect && sprite && sprite->rect.height > 0.0f && !isSliced) {
        area = FitAspect(area, sprite->rect.width / sprite->rect.height);
    }
    if (isSliced) {
        const Canvas* owner = canvas();
        const float referencePpu = owner ? owner->referencePixelsPerUnit : 100.0f;
        const float spritePpu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
        const float multiplier = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
        // The scale converts border pixels to canvas units; equal densities and a multiplier of 2
        // give 0.5, for thinner borders.
        BuildSliced(mesh, area, uv, sprite->rect.size(),
                    SliceBorder{sprite->border.x, sprite->border.y, sprite->border.z, sprite->border.w},
                    referencePpu / spritePpu / multiplier, fillCenter, drawColor);
    } else if (type == Type::Filled) {
        BuildFilled(mesh, area, uv, fillMethod, fillOrigin, fillAmountValue, fillClockwise, drawColor);
    } else {
        mesh.AddQuad(area, uv, drawColor);
    }
    // Group alpha is passed separately, so drawColor holds only the graphic's own colour and tint.
    context.batch.Add(mesh, context.localToScreen, texture, context.alpha);
}

} // namespace engine
