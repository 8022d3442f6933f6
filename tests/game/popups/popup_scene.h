/*
 * Builds the small world that the popup tests run in and gives them handles to steer it.
 * PopupScene sets up the UI, templates, player state, canvas manager and controller, then steps
 * time by hand. RewardDesk takes the place of rewarded ads: it holds the callback until a test
 * answers. RecordedLoads notes the names of loaded scenes, and it needs the player state, so it is
 * made after a PopupScene.
 */
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/template.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include "ads/api/api.h"
#include "game/config/game_config.h"
#include "game/flow/game_play_controller.h"
#include "game/hud/hud_templates.h"
#include "game/menus/menu_templates.h"
#include "game/play/level_builder.h"
#include "game/play/level_controller.h"
#include "game/popups/popup_templates.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "game/support/even_level.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/canvas_manager.h"

#include <functional>
#include <string>
#include <vector>

namespace popuptest {

using Varnel::UIManager::CanvasManager;
using Varnel::UIManager::eUIName;

// The play's controller with its loss and revive counted instead of run.
class CountingController : public GamePlayController {
public:
    int loses = 0;
    int revives = 0;
    void Lose() override { ++loses; }
    void Revive() override { ++revives; }

protected:
    // Left empty so that the base class's own start-up does not run; tests place the level
    // themselves with PlaceLevel.
    void Start() override {}
};

// A rewarded ad that waits for the test to answer it.
struct RewardDesk {
    // Holds one request at most; a second one before the answer replaces the first.
    std::function<void(bool)> pending;
    std::string buttonName;
    int asked = 0;

    void Install() {
        API::rewardStandIn = [this](std::function<void(bool)> onClosed, API::ButtonName name) {
            ++asked;
            buttonName = MemberName(name);
            pending = std::move(onClosed);
        };
    }
    void Answer(bool isEarned) {
        // The callback is taken out and the slot emptied before the call, so a callback that asks
        // for another ad leaves its new request in place. With nothing pending, the answer does
        // nothing.
        auto callback = std::move(pending);
        pending = nullptr;
        if (callback)
            callback(isEarned);
    }
};

// A scene loader whose loads of home, play and recording scenes are
// recorded, with the player state kept across them as the game's services are.
struct RecordedLoads {
    std::vector<std::string> loads;

    explicit RecordedLoads(GameData& data) {
        engine::Object::DontDestroyOnLoad(data.gameObject());
        engine::GameObject* loader = engine::GameObject::Create("SceneLoadManager");
        engine::Object::DontDestroyOnLoad(loader);
        loader->AddComponent<SceneLoadManager>();
        for (const std::string& name : {SceneLoadManager::nameSceneHome, SceneLoadManager::nameSceneGamePlay,
                                        SceneLoadManager::nameSceneRecord}) {
            // Each handler owns its name but points at this object, which must not move or go away
            // while scenes can load.
            engine::SceneManager::RegisterScene(name, [this, name](engine::Scene) { loads.push_back(name); });
        }
    }
};

// The play scene cut down to what its popups talk to: player state, content,
// the main canvas with its screen manager and wallet, and the play's
// controller. Frames are 0.02 s.
class PopupScene {
public:
    static constexpr double kFrameSec = 0.02;

    // Templates are registered before anything can be loaded from them. The closing frame lets the
    // new components run their first update before a test starts.
    PopupScene() {
        engine::UISystem::Install();
        HudTemplates::Register();
        MenuTemplates::Register();
        PopupTemplates::Register();
        data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        engine::GameObject::Create("FirebaseRemote")->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
        engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        engine::GameObject* canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>();
        manager = canvasObject->AddComponent<CanvasManager>();
        controller = engine::GameObject::Create("GamePlayController")->AddComponent<CountingController>();
        rewards.Install();
        Frames(1);
    }

    void Frames(int count = 1) { world.Step(count, kFrameSec); }
    void Seconds(double seconds) { world.StepSeconds(seconds, kFrameSec); }

    // Places a short level of silent steps, as the play does after its set-up.
    LevelController* PlaceLevel(int stepCount = 6, int tubeCount = 0) {
        LevelData levelData = leveltest::EvenLevel(stepCount, 1.0f);
        for (int i = 0; i < tubeCount; ++i) {
            const engine::Vector3 from(4.0f * static_cast<float>(i), 0.0f, 0.0f);
            // Tubes join end to end along x: tube 0 runs from 0 to 4, tube 1 from 4 to 8.
            levelData.tubes.push_back({i, i + 1, 0, {from, from + engine::Vector3(4.0f, 0.0f, 0.0f)}});
        }
        // The song outlasts the last step by 2 s. A last step at 6 s gives 8 s of mono sound at
        // 8000 samples a second, 64000 zeros in all.
        const float lengthSec = levelData.listTimeStep.back() + 2.0f;
        std::vector<float> silence(static_cast<std::size_t>(lengthSec * 8000.0f), 0.0f);
        std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Create("Song", silence, 1, 8000);
        const engine::Template levelTemplate("Level",
                                             [levelData, clip] { return BuildLevelTree(levelData, clip); });
        level = engine::Object::Instantiate(levelTemplate)->GetComponent<LevelController>();
        return level.Get();
    }

    // A screen that is not a T comes back as null.
    template <class T> T* Push(eUIName id) { return dynamic_cast<T*>(manager->Push(id)); }
    bool IsShowing(eUIName id) { return manager->IsShowing(id); }

    // Counts a button under a hidden parent as hidden, and an empty reference too.
    static bool IsShown(const engine::Ref<engine::Button>& button) {
        return button && button->gameObject()->activeInHierarchy();
    }

    // Declared first, so it is built before and destroyed after the references below.
    engine::testing::World world;
    RewardDesk rewards;
    engine::Ref<GameData> data;
    engine::Ref<CanvasManager> manager;
    engine::Ref<CountingController> controller;
    engine::Ref<LevelController> level;
};

} // namespace popuptest
