#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/ray.h"

namespace engine {

// Where a camera is and how it projects, frozen for one frame's drawing and
// for the conversions between world, view, viewport and screen space:
//  - view space: the camera's own axes, +z forward, +y up, +x right;
//  - viewport: (0, 0) bottom-left to (1, 1) top-right of the camera's rect;
//  - screen: pixels of the render target, origin bottom-left, y up; the z of
//    a screen or viewport point is the distance along the camera's forward.
struct CameraView {
    Vector3 position;
    Quaternion rotation;
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view's height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float aspect = 9.0f / 16.0f; // width / height
    // The camera's pixel rect inside the target, bottom-left origin.
    float pixelX = 0.0f;
    float pixelY = 0.0f;
    float pixelWidth = 540.0f;
    float pixelHeight = 960.0f;

    Vector3 WorldToView(Vector3 world) const;
    Vector3 ViewToWorld(Vector3 view) const;
    // Normalized device position of a view point (x, y in -1..1 inside the
    // view); meaningless for perspective points at or behind the eye.
    Vector2 ViewToNdc(Vector3 view) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the screen point, into the scene.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Half extents of the view at distance 1 (perspective) or at any distance
    // (orthographic).
    float halfHeightUnit() const;
    float halfWidthUnit() const { return halfHeightUnit() * aspect; }
};

} // namespace engine
