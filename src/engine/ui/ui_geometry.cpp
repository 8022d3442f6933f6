/*
 * Turns rectangles into vertices and triangle indices: single quads, nine-slice grids, and partial
 * fills made of one cropped quad or a fan of triangles. The builders append to the mesh they are
 * given and do not clear it, so one mesh can gather several shapes. Fills are worked out in a 0..1
 * square with y up; quads and fans then place their vertices through At, which derives position
 * and texture coordinate from the same point so that the two stay in step.
 */
#include "engine/ui/ui_geometry.h"

#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Maps a point in normalised rect space (0..1, y up) to local space and to uv.
UIVertex At(const Rect& rect, const Rect& uvRect, Vector2 n, Color color) {
    UIVertex v;
    v.position = {rect.x + rect.width * n.x, rect.y + rect.height * n.y};
    // v runs down the image while n.y runs up, hence 1 - n.y: the bottom edge, n.y = 0, samples
    // uvRect.y + uvRect.height.
    v.uv = {uvRect.x + uvRect.width * n.x, uvRect.y + uvRect.height * (1.0f - n.y)};
    v.color = color;
    return v;
}

// Where a ray from c (inside or on the unit square) at angle degrees leaves it.
Vector2 ExitPoint(Vector2 c, float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(radians), dy = std::sin(radians);
    // Distance along the ray to the side it heads for on one axis. A ray parallel to that axis's
    // sides never meets them, so infinity leaves the choice to the other axis.
    auto slab = [](float from, float d) {
        if (d > 1e-6f)
            return (1.0f - from) / d;
        if (d < -1e-6f)
            return -from / d;
        return Mathf::Infinity;
    };
    // The nearer side is where the ray leaves: from (0.5, 0.5) at 0 degrees, x gives 0.5 and y
    // infinity, so it exits at (1, 0.5).
    const float t = std::min(slab(c.x, dx), slab(c.y, dy));
    return {Mathf::Clamp01(c.x + dx * t), Mathf::Clamp01(c.y + dy * t)};
}

// The pivot of a radial fill in the unit square and the angles, in degrees, that a full fill
// sweeps around it.
struct Sector {
    Vector2 center;
    float low; // counter-clockwise order: low to high
    float high;
};

Sector RadialSector(FillMethod method, int origin) {
    // Wraps any origin, negative ones included, into 0..3 so the table lookups stay in range: -1
    // becomes 3, 5 becomes 1.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        const Sector sectors[] = {{{0, 0}, 0, 90}, {{0, 1}, 270, 360}, {{1, 1}, 180, 270}, {{1, 0}, 90, 180}};
        return sectors[origin];
    }
    if (method == FillMethod::Radial180) {
        const Sector sectors[] = {
            {{0.5f, 0}, 0, 180}, {{0, 0.5f}, -90, 90}, {{0.5f, 1}, 180, 360}, {{1, 0.5f}, 90, 270}};
        return sectors[origin];
    }
    const float starts[] = {-90, 0, 90, 180};
    return {{0.5f, 0.5f}, starts[origin], starts[origin] + 360.0f};
}

} // namespace

void UIMesh::AddQuad(const Rect& rect, const Rect& uvRect, Color color) {
    // Indices count from the vertices already present, so earlier shapes in the mesh keep theirs.
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(At(rect, uvRect, {0, 0}, color));
    vertices.push_back(At(rect, uvRect, {0, 1}, color));
    vertices.push_back(At(rect, uvRect, {1, 1}, color));
    vertices.push_back(At(rect, uvRect, {1, 0}, color));
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIMesh::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void BuildSliced(UIMesh& mesh, const Rect& rect, const Rect& uvRect, Vector2 spritePixelSize,
                 const SliceBorder& border, float borderScale, bool fillCenter, Color color) {
    float left = border.left * borderScale, right = border.right * borderScale;
    float bottom = border.bottom * borderScale, top = border.top * borderScale;
    // With a width of 30 and borders of 20 and 40, shrink is 0.5 and they become 10 and 20,
    // meeting without a gap. The second test keeps a zero sum out of the division.
    if (left + right > rect.width && left + right > 0.0f) {
        const float shrink = rect.width / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float shrink = rect.height / (bottom + top);
        bottom *= shrink;
        top *= shrink;
    }
    const float xs[] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    // The texture cuts use the unscaled, unshrunk border, so a squeezed corner still shows its
    // whole piece of the image. The floor of 1 prevents division by zero.
    const float w = std::max(spritePixelSize.x, 1.0f), h = std::max(spritePixelSize.y, 1.0f);
    // Texture coordinates: u left to right, v top to bottom of the image.
    const float us[] = {uvRect.x, uvRect.x + uvRect.width * border.left / w,
                        uvRect.x + uvRect.width * (1.0f - border.right / w), uvRect.x + uvRect.width};
    const float vs[] = {uvRect.y + uvRect.height, uvRect.y + uvRect.height * (1.0f - border.bottom / h),
                        uvRect.y + uvRect.height * border.top / h, uvRect.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) {
                continue;
            }
            const Rect cell = Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            // A zero border, or a centre squeezed to nothing, leaves cells without area; they add
            // no quad, so the mesh may hold fewer than nine.
            if (cell.width <= 0.0f || cell.height <= 0.0f) {
                continue;
            }
            // vs falls as ys rises, so the row's upper edge, vs[row + 1], is the smaller v and
            // goes first.
            const Rect uv = Rect::MinMaxRect(us[column], vs[row + 1], us[column + 1], vs[row]);
            mesh.AddQuad(cell, uv, color);
        }
    }
}

void BuildFilled(UIMesh& mesh, const Rect& rect, const Rect& uvRect, FillMethod method, int origin,
                 float amount, bool clockwise, Color color) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) {
        return;
    }
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Vector2 from{0, 0}, to{1, 1};
        float& low = method == FillMethod::Horizontal ? to.x : to.y;
        float& high = method == FillMethod::Horizontal ? from.x : from.y;
        // Origin 1 moves the near edge up, any other value moves the far edge down: an amount of
        // 0.25 covers 0.75..1 or 0..0.25 along the chosen axis.
        if (origin == 1) {
            high = 1.0f - amount;
        } else {
            low = amount;
        }
        const Rect part = Rect::MinMaxRect(rect.x + rect.width * from.x, rect.y + rect.height * from.y,
                                           rect.x + rect.width * to.x, rect.y + rect.height * to.y);
        const Rect uvPart =
            Rect::MinMaxRect(uvRect.x + uvRect.width * from.x, uvRect.y + uvRect.height * (1.0f - to.y),
                             uvRect.x + uvRect.width * to.x, uvRect.y + uvRect.height * (1.0f - from.y));
        mesh.AddQuad(part, uvPart, color);
        return;
    }
    const Sector sector = RadialSector(method, origin);
    const float sweep = (sector.high - sector.low) * amount;
    // A clockwise fill starts at the high angle and runs down: half of a 0..90 sector covers 90 to
    // 45.
    const float start = clockwise ? sector.high : sector.low;
    const float end = clockwise ? sector.high - sweep : sector.low + sweep;
    const float lo = std::min(start, end), hi = std::max(start, end);
    std::vector<float> angles{start, end};
    // Each corner of the square inside the sweep needs its own fan point, or a triangle would cut
    // straight across it. Sweeping 0 to 67.5 from (0, 0) adds the corner at 45, giving two
    // triangles.
    const Vector2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vector2 corner : corners) {
        const Vector2 d = corner - sector.center;
        // A corner that is the pivot itself has no direction.
        if (d.sqrMagnitude() < 1e-8f) {
            continue;
        }
        float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Brings the angle into lo..lo + 360 so it compares with sectors beyond atan2's range: -45
        // becomes 315 for a sweep of 270 to 360.
        while (angle < lo)
            angle += 360.0f;
        while (angle - 360.0f >= lo)
            angle -= 360.0f;
        // Corners on either end of the sweep are already in the list; adding them again would make
        // empty triangles.
        if (angle > lo + 1e-4f && angle < hi - 1e-4f) {
            angles.push_back(angle);
        }
    }
    std::sort(angles.begin(), angles.end());
    const UIVertex center = At(rect, uvRect, sector.center, color);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        mesh.AddTriangle(center, At(rect, uvRect, ExitPoint(sector.center, angles[i]), color),
                         At(rect, uvRect, ExitPoint(sector.center, angles[i + 1]), color));
    }
}

Rect FitAspect(const Rect& rect, float aspect) {
    // These would divide by zero or give a negative size, so the rect comes back unchanged.
    if (aspect <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    Rect fitted = rect;
    // Too wide trims the width, otherwise the height: 200 by 100 at aspect 1 becomes 100 wide,
    // moved right by 50.
    if (rect.width / rect.height > aspect) {
        fitted.width = rect.height * aspect;
        fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
    }
    return fitted;
}

} // namespace engine
