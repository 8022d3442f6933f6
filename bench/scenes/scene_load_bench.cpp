/*
 * Times a scene load from the request to the loaded scene's first frame, with and without the
 * transition overlay. Each iteration asks the loader for the play scene and then steps the
 * headless world until the probe's static counter moves, so the scene builder and the timing loop
 * meet only in that counter. The loader and the overlay are set up once, before the timed loop,
 * and kept across scene changes, while the play scene comes from its registered builder.
 */
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include "toolkit/scenes/loading_transition_fx.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/skeleton/mix_skin_manager.h"
#include "toolkit/ui/base_ui.h"
#include "toolkit/ui/canvas_manager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Varnel::UIManager;

// Counts the first frames of the scenes it sits in.
class FirstFrameProbe : public engine::Behaviour {
public:
    // Static, so the count outlives the probe of a scene that has been replaced.
    static inline int firstFrames = 0;
    void Start() override { ++firstFrames; }
};

// A play-like scene: 300 track pieces in the world and a main canvas whose
// manager pushes a heads-up display of 30 images on its first frame.
void BuildGamePlay(engine::Scene) {
    engine::GameObject* track = engine::GameObject::Create("Track");
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* step = engine::GameObject::Create("Step" + std::to_string(i), track->transform());
        // The x position cycles through 0 to 6 while z is the index: piece 10 sits at x 3, z 10.
        step->transform()->SetLocalPosition({static_cast<float>(i % 7), 0.0f, static_cast<float>(i)});
    }
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    auto hud = std::make_shared<const engine::Template>("GamePlayMenu", [] {
        auto root = engine::GameObject::CreateDetached<engine::RectTransform>("GamePlayMenu");
        root->AddComponent<BaseUI>()->uiType = eUIType::Menu;
        for (int i = 0; i < 30; ++i) {
            engine::GameObject* image = engine::GameObject::Create<engine::RectTransform>(
                "Image" + std::to_string(i), root->transform());
            image->AddComponent<engine::Image>();
        }
        return root;
    });
    auto* manager = canvas->AddComponent<CanvasManager>();
    manager->Serializers = std::make_shared<CanvasPrefAssets>(
        CanvasPrefAssets{{CanvasPrefAssetItem{"GamePlayMenu", eUIName::GamePlayMenu, eUIType::Menu, hud}}});
    manager->SetStartMenus({eUIName::GamePlayMenu});
    // One probe per build of the scene, so one load moves the counter by one.
    canvas->AddComponent<FirstFrameProbe>();
}

// From the call to the loader to the loaded scene's first frame, stepping
// 60 Hz headless frames; the overlay's cover and the held activation count.
void BM_LoadGamePlayToFirstFrame(benchmark::State& state) {
    const bool useTransitionFX = state.range(0) != 0;
    engine::testing::World world;
    engine::Screen::SetSize(1080, 1920);
    engine::UISystem::Install();
    engine::SceneManager::RegisterScene("Play", [](engine::Scene) { engine::GameObject::Create("Play"); });
    engine::SceneManager::RegisterScene("GamePlay", &BuildGamePlay);
    engine::SceneManager::LoadScene("Play");
    engine::GameObject* services = engine::GameObject::Create("Services");
    auto* loader = services->AddComponent<SceneLoadManager>();
    services->AddComponent<Varnel::SpineAnimation::MixSkinManager>();
    // A single-mode load replaces the current scene, so the loader has to be kept out of it to
    // serve the next iteration.
    engine::Object::DontDestroyOnLoad(services);
    auto overlay =
        std::make_shared<const engine::Template>("LoadingTransitionFX", &LoadingTransitionFX::BuildOverlay);
    // The overlay is created for both arguments, so the two rows differ only in the flag passed to
    // the loader.
    engine::Object::DontDestroyOnLoad(engine::Object::Instantiate(overlay));
    world.Step();

    long frames = 0;
    for (auto _ : state) {
        // The counter is not reset between iterations or runs, so the loop waits for a change from
        // this value and not for a fixed number.
        const int before = FirstFrameProbe::firstFrames;
        loader->LoadSceneGamePlay(true, engine::LoadSceneMode::Single, useTransitionFX);
        while (FirstFrameProbe::firstFrames == before) {
            world.Step();
            ++frames;
        }
    }
    // An average over the iterations: 120 steps in 4 loads is reported as 30.
    state.counters["frames_per_load"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_LoadGamePlayToFirstFrame)
    ->ArgName("overlay")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
