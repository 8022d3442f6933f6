#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"

namespace engine {

// Sets its canvas's scaleFactor from the screen size, so one layout serves
// every screen: ScaleWithScreenSize blends the width ratio and the height
// ratio to the reference resolution on a logarithmic scale (match 0 follows
// the width, 1 the height, 0.5 the geometric mean), Expand takes the smaller
// ratio, Shrink the larger. ConstantPixelSize uses scaleFactor as given.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;
    // ConstantPhysicalSize: dots per inch the layout was made for.
    float defaultSpriteDPI = 96.0f;

    // The factor for a screen of this size in pixels (and dots per inch).
    float ComputeScaleFactor(Vector2 screenSize, float screenDpi) const;
    // Applies the factor to the canvas on this object (nothing without one).
    void Handle();
};

} // namespace engine
