#pragma once

#include "engine/math/vector.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

#include <vector>

namespace engine {

// A band through a list of points that always faces the camera. Widths run
// from startWidth to endWidth (times widthMultiplier) and colours along
// colorGradient, both by position along the list. With useWorldSpace the
// points are world positions, otherwise local to the object. Besides drawing,
// the list is plain data other code reads (a precomputed path, say).
class LineRenderer : public Renderer {
public:
    LineRenderer() = default;

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or zeros); shrinks from the end.
    void SetPositionCount(int count);
    // Out of range: logs and leaves the list alone / gives zero.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> values) { positions = std::move(values); }
    const std::vector<Vector3>& GetPositions() const { return positions; }
    void SetColors(Color start, Color end) { colorGradient = Gradient(start, end); }

    void Render(WorldDrawer& drawer, const LightingEnvironment& env) override;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    std::vector<Vector3> positions;
};

// Leaves a fading band behind its moving object: while emitting, the object's
// position is recorded whenever it has moved minVertexDistance, and each
// recorded point lives for time seconds. Colours and widths run from the
// object (start, 0) to the oldest point (end, 1).
class TrailRenderer : public Renderer {
public:
    TrailRenderer() { MarkKind(ComponentKind::TrailRenderer); }

    float time = 0.5f;
    float minVertexDistance = 0.05f;
    bool emitting = true;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient;

    // Forgets every recorded point (e.g. after a teleport).
    void Clear() { points.clear(); }
    int positionCount() const { return static_cast<int>(points.size()); }
    Vector3 GetPosition(int index) const;

    // Records and expires points for the frame at nowSec (game time). The
    // render system calls it once per frame before drawing.
    void Advance(float nowSec);

    void Render(WorldDrawer& drawer, const LightingEnvironment& env) override;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    struct Point {
        Vector3 position;
        float bornSec;
    };
    std::vector<Point> points; // oldest first
    float lastAdvanceSec = 0.0f;
};

} // namespace engine
