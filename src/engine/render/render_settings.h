#pragma once

#include "engine/math/color.h"

#include <SDL.h>

namespace engine {

// Scene-wide look: the ambient light of lit materials and the backdrop that
// cameras clearing to the sky draw (a vertical gradient, dark at the bottom).
// Main thread only; the test world resets it.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(Color color);
    static Color backgroundTop();
    static Color backgroundMiddle();
    static Color backgroundBottom();
    static void SetBackground(Color top, Color middle, Color bottom);
    static void Reset();
};

// Settings of the active render pipeline. renderScale draws the 3D world at a
// fraction of the screen's resolution (stretched back up; the UI stays sharp)
// to spare weak devices. 0.1..2, default 1.
class RenderPipelineSettings {
public:
    float renderScale() const { return scale; }
    void SetRenderScale(float value);

private:
    float scale = 1.0f;
};

class GraphicsSettings {
public:
    // The active pipeline's settings; never null in this engine.
    static RenderPipelineSettings* currentRenderPipeline();
};

// Fills area with a vertical three-stop gradient: top, middle at 45% of the
// way down, bottom.
void DrawVerticalGradient(SDL_Renderer* renderer, const SDL_Rect& area, Color top, Color middle,
                          Color bottom);

} // namespace engine
