#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class CanvasScaler;
class RectTransform;
} // namespace engine

// One known device shape: the camera size and the scaler match that suit it.
struct ResolutionInfor {
    std::string Name;
    float AspectCam = 0.0f; // long side over short side
    float CamSize = 10.0f;
    float PerspectiveSize = 60.0f; // degrees
    float Match = 0.5f;
};

namespace Varnel::UIManager {

// Fits the interface and the camera to the screen's shape. It sits on a
// canvas with a canvas scaler: the scaler gets the reference resolution of
// the screen's orientation and a width-or-height match from its aspect, and
// the main camera gets the size (or field of view) of the nearest known
// device shape, interpolated between neighbours. Every fit posts ChangeCamera
// so that widgets laid out from the camera measure again. The fit runs on the
// first frame, and again when the canvas's rect changes size (a window
// resized or made full screen) or an interface pass finds the camera's
// aspect changed. Main thread only.
class CanvasFollowDevice : public engine::Behaviour {
public:
    CanvasFollowDevice();

    engine::Ref<engine::RectTransform> mainRect;
    engine::Ref<engine::CanvasScaler> scaler;
    engine::Ref<engine::Camera> cam;
    float aspect = 0.0f;
    float refAspect = 0.0f;
    float AspectCam = 0.0f;
    bool changeCamSize = true;
    bool changeCanvasScaler = false;
    bool IsInvert = false;
    float lastAspect = 0.0f;
    // Ordered by rising AspectCam.
    std::vector<ResolutionInfor> Resolutions;

    engine::CanvasScaler* Scaler() const { return scaler.Get(); }
    float Aspect() const { return aspect; }

    void ChangeAll();
    void ChangeScaler();
    void FixCamSizeFollowScreen();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    // Refits when there is no camera yet or its aspect has moved away from the last fit.
    void CheckScreen();

    int renderListener = 0;
};

} // namespace Varnel::UIManager
