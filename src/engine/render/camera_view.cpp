/*
 * Converts points between world, view, viewport and screen space by chaining small steps, with
 * viewport space as the meeting point of the two directions. The distance along forward travels
 * unchanged in z, and the way back needs it to undo the perspective division. The methods read
 * just the fields of this struct, so results hold for the moment it was filled in.
 */
#include "engine/render/camera_view.h"

#include <cmath>

namespace engine {

float CameraView::halfHeightUnit() const {
    if (orthographic)
        return orthographicSize;
    // For 60 degrees this is tan(30), about 0.577: the view reaches that far up and down for each
    // unit of distance.
    return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
}

Vector3 CameraView::WorldToView(Vector3 world) const {
    return Quaternion::Inverse(rotation) * (world - position);
}

Vector3 CameraView::ViewToWorld(Vector3 view) const {
    return position + rotation * view;
}

Vector2 CameraView::ViewToNdc(Vector3 view) const {
    const float depth = orthographic ? 1.0f : view.z;
    // Depths within 1e-6 of zero are replaced to avoid dividing by zero. Larger negative depths
    // pass through, so points behind the eye come out mirrored.
    const float safeDepth = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
    return {view.x / (safeDepth * halfWidthUnit()), view.y / (safeDepth * halfHeightUnit())};
}

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToView(world);
    const Vector2 ndc = ViewToNdc(view);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vector3 CameraView::ViewportToScreenPoint(Vector3 viewport) const {
    return {pixelX + viewport.x * pixelWidth, pixelY + viewport.y * pixelHeight, viewport.z};
}

Vector3 CameraView::ScreenToViewportPoint(Vector3 screen) const {
    return {pixelWidth > 0.0f ? (screen.x - pixelX) / pixelWidth : 0.0f,
            pixelHeight > 0.0f ? (screen.y - pixelY) / pixelHeight : 0.0f, screen.z};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    // A perspective view widens with distance: at the right edge (ndcX 1) with halfWidthUnit 0.5
    // and z 10, view x is 5. An orthographic one has the same width at any z.
    const float scale = orthographic ? 1.0f : viewport.z;
    return ViewToWorld({ndcX * halfWidthUnit() * scale, ndcY * halfHeightUnit() * scale, viewport.z});
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray CameraView::ViewportPointToRay(Vector3 viewport) const {
    // The z passed in is ignored; the near plane's distance takes its place.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic)
        return Ray(nearPoint, rotation * Vector3::forward());
    // Perspective rays fan out from the eye, so the near point's offset from it gives the
    // direction. This needs a near plane above zero, which Camera::view ensures.
    return Ray(nearPoint, nearPoint - position);
}

Ray CameraView::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine
