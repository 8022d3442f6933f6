#pragma once

#include "engine/math/vector.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is its minimum corner; y grows upwards in
// world and UI space. Width and height may be negative only transiently.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return width >= 0.0f ? x : x + width; }
    constexpr float xMax() const { return width >= 0.0f ? x + width : x; }
    constexpr float yMin() const { return height >= 0.0f ? y : y + height; }
    constexpr float yMax() const { return height >= 0.0f ? y + height : y; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Edges: min inclusive, max exclusive, so tiled rects never both claim a point.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // The point at normalized coordinates (0..1 across each axis).
    static constexpr Vector2 NormalizedToPoint(const Rect& r, Vector2 n) {
        return {r.x + r.width * n.x, r.y + r.height * n.y};
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
