/*
 * Fits the canvas scaler and camera to the screen's aspect. ChangeAll finds the components,
 * measures the screen, sets the scaler and then calls FixCamSizeFollowScreen, which reads the
 * aspect and orientation stored just before. Start forces a fit, while rect changes and canvas
 * passes go through CheckScreen, which refits only when needed.
 */
#include "toolkit/ui/canvas_follow_device.h"

#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/screen.h"

#include "toolkit/core/event_dispatcher.h"

#include <cmath>

namespace Varnel::UIManager {

namespace {

constexpr float kRowTolerance = 0.05f;
constexpr float kRefitTolerance = 0.01f;

std::vector<ResolutionInfor> DefaultResolutions() {
    auto row = [](const char* name, float aspectCam, float match) {
        return ResolutionInfor{name, aspectCam, 5.0f, 60.0f, match};
    };
    // Rows must rise in AspectCam, because the fit looks for an aspect between a row and the one
    // after it. Every row here has sizes 5 and 60, so only the match differs.
    return {
        row("Square Phone", 1.0f, 1.0f),        row("Fold 2 5G Tablet", 1.2488688f, 1.0f),
        row("Ipad", 1.3339844f, 1.0f),          row("Iphone 7", 1.7777778f, 0.5f),
        row("Iphone XS Max", 2.1662223f, 0.3f), row("Redmi Note 10s", 2.2222223f, 0.2f),
        row("Z Flip 3", 2.4444444f, 0.2f),      row("Fold2 5G Phone", 2.76875f, 0.0f),
        row("Long Phone", 3.0f, 0.0f),
    };
}

} // namespace

CanvasFollowDevice::CanvasFollowDevice() : Resolutions(DefaultResolutions()) {}

void CanvasFollowDevice::Start() {
    ChangeAll();
}

void CanvasFollowDevice::OnEnable() {
    // The listener holds a handle instead of this, so a call after the component is destroyed
    // finds null and does nothing.
    engine::Ref<CanvasFollowDevice> self(this);
    renderListener = engine::Canvas::willRenderCanvases().AddListener([self] {
        if (CanvasFollowDevice* live = self.Get())
            live->CheckScreen();
    });
}

void CanvasFollowDevice::OnDisable() {
    engine::Canvas::willRenderCanvases().RemoveListener(renderListener);
    renderListener = 0;
}

void CanvasFollowDevice::OnRectTransformDimensionsChange() {
    CheckScreen();
}

void CanvasFollowDevice::CheckScreen() {
    const engine::Camera* camera = cam.Get();
    // The camera's aspect is compared with the screen aspect of the last fit; without a camera
    // each check runs ChangeAll, which looks for the main one again.
    if (camera == nullptr || std::fabs(camera->aspect() - aspect) > kRefitTolerance)
        ChangeAll();
}

void CanvasFollowDevice::ChangeAll() {
    if (!mainRect)
        mainRect = dynamic_cast<engine::RectTransform*>(transform());
    if (!scaler)
        scaler = GetComponent<engine::CanvasScaler>();
    if (!cam)
        cam = engine::Camera::main();

    aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    IsInvert = aspect < 1.0f;
    const engine::Vector2 reference =
        IsInvert ? engine::Vector2{1080.0f, 1920.0f} : engine::Vector2{1920.0f, 1080.0f};
    refAspect = reference.x / reference.y;
    // The aspect-based match is set first, so the table's match can replace it below when
    // changeCanvasScaler is on.
    if (engine::CanvasScaler* s = scaler.Get()) {
        s->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s->referenceResolution = reference;
        ChangeScaler();
    }
    FixCamSizeFollowScreen();
}

void CanvasFollowDevice::ChangeScaler() {
    if (engine::CanvasScaler* s = scaler.Get())
        s->matchWidthOrHeight = aspect < refAspect ? 0.0f : 1.0f;
}

void CanvasFollowDevice::FixCamSizeFollowScreen() {
    engine::Camera* camera = cam.Get();
    if (!enabled() || camera == nullptr)
        return;
    // Portrait is inverted to compare with the table: 0.5625 becomes about 1.778, the Iphone 7
    // row.
    AspectCam = IsInvert ? 1.0f / camera->aspect() : camera->aspect();
    const float a = AspectCam;
    engine::CanvasScaler* s = scaler.Get();
    for (std::size_t i = 0; i < Resolutions.size(); ++i) {
        const ResolutionInfor& row = Resolutions[i];
        // The last row is paired with itself, so nothing lies between them and an aspect of 3.2
        // leaves the camera as it was.
        const ResolutionInfor& next = i + 1 < Resolutions.size() ? Resolutions[i + 1] : row;
        if (std::fabs(a - row.AspectCam) < kRowTolerance) {
            if (changeCamSize) {
                if (camera->orthographic)
                    camera->orthographicSize = row.CamSize;
                else
                    camera->fieldOfView = row.PerspectiveSize;
            }
            if (changeCanvasScaler && s != nullptr)
                s->matchWidthOrHeight = row.Match;
            break;
        }
        // There is no break here, so the next row can still win: 2.40 interpolates from 2.2222,
        // then snaps to 2.4444, which is within 0.05.
        if (a > row.AspectCam && a < next.AspectCam) {
            if (changeCamSize) {
                // For 1.5 between 1.3340 and 1.7778, t is about 0.37.
                const float t = (a - row.AspectCam) / (next.AspectCam - row.AspectCam);
                if (camera->orthographic)
                    camera->orthographicSize = row.CamSize + t * (next.CamSize - row.CamSize);
                else
                    camera->fieldOfView =
                        row.PerspectiveSize + t * (next.PerspectiveSize - row.PerspectiveSize);
            }
            if (changeCanvasScaler && s != nullptr)
                s->matchWidthOrHeight = row.Match;
        }
    }
    EventDispatcher::PostEvent(EventID::ChangeCamera, this);
}

} // namespace Varnel::UIManager
