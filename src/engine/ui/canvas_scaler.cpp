/*
 * Derives a canvas's scale factor from the screen's size and density and writes it to the Canvas
 * on the same object. The calculation only reads settings and arguments; Handle supplies the live
 * screen values and stores the result.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/objects/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/window/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize, float screenDpi) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor;
    case ScaleMode::ConstantPhysicalSize:
        return screenDpi > 0.0f && defaultSpriteDPI > 0.0f ? screenDpi / defaultSpriteDPI : 1.0f;
    case ScaleMode::ScaleWithScreenSize:
        break;
    }
    // Keeps the divisions and logarithms below on positive numbers; a zero-sized screen yields a
    // neutral factor of 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float widthRatio = screenSize.x / referenceResolution.x;
    const float heightRatio = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms makes opposite ratios cancel: width ratio 2 and height ratio 0.5 at
    // match 0.5 give log values 1 and -1, blend 0, factor 1.
    const float logScale = Mathf::LerpUnclamped(std::log2(widthRatio), std::log2(heightRatio), match);
    return std::exp2(logScale);
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) {
        return;
    }
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    canvas->SetScaleFactor(ComputeScaleFactor(screen, Screen::dpi()));
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

} // namespace engine
