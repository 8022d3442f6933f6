#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/testing/showcase_scene.h"
#include "engine/testing/world.h"
#include "engine/window/window.h"

#include <benchmark/benchmark.h>

namespace {

// One software-rendered 1080x1920 frame of the showcase track (about 2,000
// world triangles, glows and a trail), headless.
// state.range(0): 1 draws everything; 0 hides the glows (glow sprites and the
// ball's light halo) to show what the additive fill costs; 2 draws everything
// at render scale 0.5 (the low-memory device setting).
void BM_SoftwareFrame1080x1920(benchmark::State& state) {
    engine::testing::World world;
    engine::WindowSettings settings;
    settings.headless = true;
    settings.width = 1080;
    settings.height = 1920;
    auto window = engine::Window::Open(settings);
    if (!window) {
        state.SkipWithError("no headless window");
        return;
    }
    showcase::Scene scene = showcase::Build();
    if (state.range(0) == 0) {
        for (auto* sprite : engine::FindObjectsOfType<engine::SpriteRenderer>())
            sprite->enabled = false;
        for (auto* light : engine::FindObjectsOfType<engine::Light>())
            light->drawHalo = false;
    }
    engine::GraphicsSettings::currentRenderPipeline()->SetRenderScale(state.range(0) == 2 ? 0.5f : 1.0f);
    float t = 0.0f;
    for (auto _ : state) {
        showcase::PlaceBall(scene, t);
        engine::RenderSystem::RenderFrame(t);
        t += 1.0f / 60.0f;
        if (t > 1.0f)
            t = 0.0f;
    }
    const engine::RenderStats stats = engine::RenderSystem::lastFrameStats();
    state.counters["triangles"] = stats.triangles;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["scene_triangles"] = scene.triangles;
}
BENCHMARK(BM_SoftwareFrame1080x1920)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
