#pragma once

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/objects/behaviour.h"
#include "engine/render/camera_view.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the world. It looks along its object's forward (+z) with its
// object's up; the render system draws every enabled camera each frame, lower
// depth first, into targetTexture when set and onto the screen otherwise.
// Clearing: Skybox paints the scene's gradient backdrop, SolidColor fills
// backgroundColor, Depth and Nothing leave what earlier cameras drew.
//
// Point conversions use screen pixels with the origin at the bottom-left (as
// input positions do) and a z that is the distance along the camera's forward.
class Camera : public Behaviour {
public:
    Camera() { MarkKind(ComponentKind::Camera); }

    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::FromBytes(0x08, 0x07, 0x1A);
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float depth = 0.0f;
    // Layers drawn: bit n set draws objects of layer n.
    int cullingMask = -1;
    // Normalized part of the target the camera draws into.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height of the camera's pixel rect, unless set.
    float aspect() const;
    void SetAspect(float value);
    void ResetAspect() { aspectOverride = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;

    // The projection as of now (for the target's current size).
    CameraView view() const;

    Vector3 WorldToScreenPoint(Vector3 position) const { return view().WorldToScreenPoint(position); }
    Vector3 WorldToViewportPoint(Vector3 position) const { return view().WorldToViewportPoint(position); }
    Vector3 ScreenToWorldPoint(Vector3 position) const { return view().ScreenToWorldPoint(position); }
    Vector3 ViewportToWorldPoint(Vector3 position) const { return view().ViewportToWorldPoint(position); }
    Vector3 ViewportToScreenPoint(Vector3 position) const { return view().ViewportToScreenPoint(position); }
    Vector3 ScreenToViewportPoint(Vector3 position) const { return view().ScreenToViewportPoint(position); }
    Ray ScreenPointToRay(Vector3 position) const { return view().ScreenPointToRay(position); }
    Ray ViewportPointToRay(Vector3 position) const { return view().ViewportPointToRay(position); }

    // The first enabled camera tagged "MainCamera" whose object is active, or
    // null.
    static Camera* main();
    // Enabled cameras of active objects, lower depth first (ties: tree order).
    static std::vector<Camera*> allCameras();

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    int targetWidth() const;
    int targetHeight() const;
    float aspectOverride = 0.0f;
};

} // namespace engine
