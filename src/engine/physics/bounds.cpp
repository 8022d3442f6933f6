/*
 * Tests boxes by comparing centre distances with half sizes on each axis.
 */
#include "engine/physics/bounds.h"

#include <cmath>

namespace engine {

bool Bounds::Contains(Vector3 point) const {
    const Vector3 d = point - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Touching boxes count as intersecting: with centres 3 apart and half sizes 1 and 2, 3 <= 3
    // holds.
    const Vector3 d = other.center - center;
    return std::fabs(d.x) <= extents.x + other.extents.x && std::fabs(d.y) <= extents.y + other.extents.y &&
           std::fabs(d.z) <= extents.z + other.extents.z;
}

} // namespace engine
