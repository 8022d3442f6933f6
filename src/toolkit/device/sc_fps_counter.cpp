/*
 * Picks the render scale at start from the active scene's name and the device memory, then sets
 * the frame rate target and the label's style.
 */
#include "toolkit/device/sc_fps_counter.h"

#include "engine/core/platform.h"
#include "engine/render/render_settings.h"
#include "engine/scenes/scene_manager.h"

void SC_FPSCounter::Start() {
    SetQuality();
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    timeleft = updateInterval;
    textStyle.isBold = true;
    textStyle.color = engine::Color::white();
    textStyle.fontSize = 40;
}

float SC_FPSCounter::RenderScaleFor(std::string_view sceneName, int systemMemoryMb) {
    if (sceneName != "GamePlay" && sceneName != "RecordScene" && sceneName != "EditScene")
        return 1.0f;
    // The limits are inclusive and tested from small to large: 4000 gives 0.5, 4001 gives 0.65 and
    // 6001 gives 1.
    if (systemMemoryMb <= 4000)
        return 0.5f;
    if (systemMemoryMb <= 6000)
        return 0.65f;
    return 1.0f;
}

void SC_FPSCounter::SetQuality() {
    engine::RenderPipelineSettings* pipeline = engine::GraphicsSettings::currentRenderPipeline();
    // Without a current pipeline there is nothing to scale, and Start goes on to the frame rate.
    if (pipeline == nullptr)
        return;
    pipeline->SetRenderScale(RenderScaleFor(engine::SceneManager::GetActiveScene().name(),
                                            engine::SystemInfo::systemMemorySize()));
}
