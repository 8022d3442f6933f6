#pragma once

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <vector>

namespace engine {

// A vertex of UI geometry in a RectTransform's local space (units, y up), with
// the texture coordinate it samples (0..1, v down as in the image's rows).
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};

// Triangles over vertices, three indices each.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Quad from rect, sampling uvRect (uvRect.y is the top row's v).
    void AddQuad(const Rect& rect, const Rect& uvRect, Color color);
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
};

// Per edge, in the sprite's pixels: left, bottom, right, top.
struct SliceBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Nine quads: corners keep their size (the border in sprite pixels times
// borderScale, units per sprite pixel), edges stretch one way, the centre both.
// Borders wider than the rect shrink in proportion so they never overlap.
void BuildSliced(UIMesh& mesh, const Rect& rect, const Rect& uvRect, Vector2 spritePixelSize,
                 const SliceBorder& border, float borderScale, bool fillCenter, Color color);

// The part of rect that a fill of amount (0..1) covers. origin values follow
// the method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom,
// 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left. Radial
// fills sweep around the origin corner, edge midpoint or centre, in the
// rect's normalised space, so a fill of 0.5 always covers half of it.
void BuildFilled(UIMesh& mesh, const Rect& rect, const Rect& uvRect, FillMethod method, int origin,
                 float amount, bool clockwise, Color color);

// The largest rect of the given aspect (width / height) centred in rect.
Rect FitAspect(const Rect& rect, float aspect);

} // namespace engine
