/*
 * Draws bands: both renderers build a temporary list of world positions and hand it to DrawBand,
 * which works out a width and a colour per point for the drawer. A line's list changes only
 * through its setters, while a trail's is aged and extended by Advance, so old trail points go
 * away only as Advance keeps being called. Rendering leaves the stored points as they are and
 * draws nothing from fewer than two positions.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/world_drawer.h"

#include <algorithm>

namespace engine {
namespace {

struct BandStyle {
    float startWidth;
    float endWidth;
    float widthMultiplier;
    const Gradient* colorGradient;
};

// Width and colour run from the first point to the last; the material tints
// the gradient.
void DrawBand(WorldDrawer& drawer, const std::vector<Vector3>& points, const BandStyle& style,
              const Material& material, int sortingOrder) {
    const std::size_t count = points.size();
    std::vector<float> widths(count);
    std::vector<Color> colors(count);
    const Color tint = material.color();
    for (std::size_t i = 0; i < count; ++i) {
        // Callers pass at least two points; a single one would make this 0/0. Spacing plays no
        // part: of five points the second gets t = 1/4 however far it lies from the first.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        widths[i] = Mathf::LerpUnclamped(style.startWidth, style.endWidth, t) * style.widthMultiplier;
        colors[i] = style.colorGradient->Evaluate(t) * tint;
    }
    drawer.DrawRibbon(points, widths, colors, material.blendMode(), sortingOrder);
}

} // namespace

std::shared_ptr<Material> LineRenderer::DefaultMaterial() const {
    return Material::Create("Unlit", "Default-Line");
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    positions.resize(static_cast<std::size_t>(count), positions.empty() ? Vector3::zero() : positions.back());
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer: SetPosition index " + std::to_string(index) + " outside 0.." +
                        std::to_string(positionCount() - 1) + " (object='" + name() + "'); ignored");
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer: GetPosition index " + std::to_string(index) + " outside 0.." +
                        std::to_string(positionCount() - 1) + " (object='" + name() + "'); zero given");
        return Vector3::zero();
    }
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Render(WorldDrawer& drawer, const LightingEnvironment&) {
    if (positions.size() < 2)
        return;
    // A copy, so that turning local points into world ones does not move the stored list.
    std::vector<Vector3> world = positions;
    if (!useWorldSpace) {
        const Matrix4x4 localToWorld = transform()->localToWorldMatrix();
        for (Vector3& p : world)
            p = localToWorld.MultiplyPoint3x4(p);
    }
    // The closing point counts too: three points get t = 0, 1/3 and 2/3, and the end width and
    // colour fall back on the first point.
    if (loop)
        world.push_back(world.front());
    DrawBand(drawer, world, BandStyle{startWidth, endWidth, widthMultiplier, &colorGradient}, MaterialAt(0),
             sortingOrder);
}

std::shared_ptr<Material> TrailRenderer::DefaultMaterial() const {
    return Material::Create("Additive", "Default-Trail");
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return Vector3::zero();
    return points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Advance(float nowSec) {
    // Time that ran backwards (a restarted clock) would keep stale points forever.
    if (nowSec < lastAdvanceSec)
        points.clear();
    lastAdvanceSec = nowSec;
    // Runs before the emitting check, so a stopped trail still fades out. With time = 0.5 a point
    // born at 1.0 is kept at 1.5 and dropped after that.
    std::erase_if(points, [&](const Point& p) { return nowSec - p.bornSec > time; });
    if (!emitting || gameObject() == nullptr || !gameObject()->activeInHierarchy())
        return;
    const Vector3 here = transform()->position();
    // Measured from the last recorded point, not from the last frame, so slow movement adds up
    // until it earns a point.
    if (points.empty() || Vector3::Distance(points.back().position, here) >= minVertexDistance)
        points.push_back(Point{here, nowSec});
}

void TrailRenderer::Render(WorldDrawer& drawer, const LightingEnvironment&) {
    std::vector<Vector3> path;
    path.reserve(points.size() + 1);
    // Newest first: the band starts at the object.
    if (emitting)
        path.push_back(transform()->position());
    // A point recorded this frame can coincide with the object's position; skipping points within
    // 1e-5 units of the previous one avoids zero-length pieces.
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (path.empty() || (it->position - path.back()).sqrMagnitude() > 1e-10f)
            path.push_back(it->position);
    if (path.size() < 2)
        return;
    DrawBand(drawer, path, BandStyle{startWidth, endWidth, widthMultiplier, &colorGradient}, MaterialAt(0),
             sortingOrder);
}

} // namespace engine
