#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"

#include <memory>
#include <string>

namespace engine {

class Texture2D;

// A region of a texture drawn as a picture, in the world or in the UI.
// Immutable and shared (shared_ptr<const Sprite>).
//  - rect: the region in texture pixels, origin at the texture's bottom-left,
//    y up (so a whole 64x32 texture is Rect(0, 0, 64, 32));
//  - pivot: the anchor point inside rect, normalized (0.5, 0.5 is the centre);
//  - border: 9-slice insets in pixels (x left, y bottom, z right, w top);
//  - pixelsPerUnit: texture pixels per world unit.
struct Sprite {
    std::shared_ptr<const Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
    float pixelsPerUnit = 100.0f;
    std::string name;

    // Null texture gives the placeholder texture. A rect of zero size covers
    // the whole texture; one reaching outside it is clipped to it.
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect = {},
                                                Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                                Vector4 border = {}, std::string name = {});

    // Size in world units.
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinates of rect's corners, (0, 0) the texture's top-left as
    // the renderer addresses it.
    Rect uvRect() const;
};

} // namespace engine
