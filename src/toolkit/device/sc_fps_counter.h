#pragma once

#include "engine/math/color.h"
#include "engine/objects/behaviour.h"

#include <string_view>

// How the frame-rate label is drawn.
struct FpsTextStyle {
    bool isBold = false;
    engine::Color color = engine::Color::white();
    int fontSize = 14;
};

// Sets the render scale by device memory in the heavy 3D scenes, so phones
// with little memory draw the world at a lower resolution, and holds the
// game to 60 frames a second. The play scene carries one.
class SC_FPSCounter : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    float fps = 0.0f;
    FpsTextStyle textStyle;

    // Applies RenderScaleFor(the active scene, the device's memory) to the
    // render pipeline.
    void SetQuality();

    // In "GamePlay", "RecordScene" and "EditScene": 0.5 up to 4000 MB, 0.65
    // up to 6000 MB, 1 above; 1 in every other scene.
    static float RenderScaleFor(std::string_view sceneName, int systemMemoryMb);

protected:
    void Start() override;
};
