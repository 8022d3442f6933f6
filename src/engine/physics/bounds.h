#pragma once

#include "engine/math/vector.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size on each axis

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Points on the faces count as inside.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
};

} // namespace engine
