/*
 * Works out a camera's pixel rectangle and projection from its settings, and finds cameras in the
 * world. Each call derives the rectangle afresh from the target's current size, and aspect and
 * view build on it, so a resized window or texture shows up at the next call. The two lookups
 * search the world's components each time; no list of cameras is kept here.
 */
#include "engine/render/camera.h"

#include "engine/objects/game_object.h"
#include "engine/render/render_texture.h"
#include "engine/window/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

// Clamps the edges, not the size, so a rect hanging over the border is cut: xMin -0.25 and xMax
// 0.5 on a target 800 wide give 0 to 400.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth());
    const float h = static_cast<float>(targetHeight());
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f) * w;
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect.yMax(), 0.0f, 1.0f) * h;
    // At least one pixel each way, even for an empty rect, which keeps the division in aspect away
    // from zero.
    return Rect::MinMaxRect(x0, y0, std::max(x1, x0 + 1.0f), std::max(y1, y0 + 1.0f));
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspectOverride > 0.0f)
        return aspectOverride;
    const Rect pixels = pixelRect();
    return pixels.width / pixels.height;
}

// Zero, negative and non-finite values are ignored and leave an earlier override in place;
// ResetAspect is the way back to the pixel rect's ratio.
void Camera::SetAspect(float value) {
    if (value > 0.0f && std::isfinite(value))
        aspectOverride = value;
}

CameraView Camera::view() const {
    CameraView v;
    const Transform* t = transform();
    v.position = t->position();
    v.rotation = t->rotation();
    v.orthographic = orthographic;
    v.fieldOfView = std::clamp(fieldOfView, 0.01f, 179.0f);
    v.orthographicSize = orthographicSize;
    v.nearClipPlane = std::max(nearClipPlane, 1e-4f);
    // Measured from the near plane already limited above, so the depth range stays positive: near
    // 0 and far 0 become 0.0001 and 0.0011.
    v.farClipPlane = std::max(farClipPlane, v.nearClipPlane + 1e-3f);
    v.aspect = aspect();
    const Rect pixels = pixelRect();
    v.pixelX = pixels.x;
    v.pixelY = pixels.y;
    v.pixelWidth = pixels.width;
    v.pixelHeight = pixels.height;
    return v;
}

Camera* Camera::main() {
    Camera* found = nullptr;
    detail::VisitWorldComponents(false, [&](Component* c) {
        if (c->IsKind(ComponentKind::Camera) && c->CompareTag("MainCamera"))
            found = static_cast<Camera*>(c);
        return found == nullptr;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = FindObjectsOfType<Camera>();
    // Stable, so cameras of equal depth keep the order they were found in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

} // namespace engine
