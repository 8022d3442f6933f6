#pragma once

#include "engine/math/rect.h"
#include "engine/objects/behaviour.h"

#include <optional>

namespace engine {

class GameObject;

// Clips its subtree, drawing and raycasts alike, to its rect (the screen-space
// bounds of its world corners). Nested masks intersect.
class RectMask2D : public Behaviour {
public:
    // The screen rectangle of this mask.
    Rect canvasRect() const;
    // The intersection of every enabled mask at or above object, or nullopt
    // when none clips it.
    static std::optional<Rect> ClipFor(const GameObject* object);
};

} // namespace engine
