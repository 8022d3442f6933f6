#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/template.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include "game/config/game_config.h"
#include "game/hud/cout_down_popup.h"
#include "game/hud/gameplay_menu.h"
#include "game/hud/hud_links.h"
#include "game/hud/hud_templates.h"
#include "game/level/level_data.h"
#include "game/play/level_builder.h"
#include "game/play/level_controller.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "game/support/even_level.h"
#include "toolkit/pool/pooling_manager.h"
#include "toolkit/ui/canvas_manager.h"

#include <memory>
#include <vector>

namespace hudtest {

using Varnel::UIManager::CanvasManager;
using Varnel::UIManager::eUIName;

using leveltest::EvenLevel;

struct PlaySetup {
    // The player has finished the first-run tutorial.
    bool isShowTut = true;
    int currentLevel = 4;
    int stepCount = 6;
    float spacingSec = 1.0f;
    // Place a level after the display, as the play's set-up does.
    bool withLevel = true;
    bool hardMode = false;
};

// The play scene as the game sets it up: player state, remote records,
// content, pools, the main canvas with its screen manager, the heads-up
// display pushed first and then the level, wired to the display. Frames are
// 0.02 s, one fixed step each.
class HudPlay {
public:
    static constexpr double kFrameSec = 0.02;

    explicit HudPlay(PlaySetup setup = {}, int screenWidth = 1080, int screenHeight = 1920) {
        engine::Screen::SetSize(screenWidth, screenHeight);
        engine::UISystem::Install();
        HudTemplates::Register();
        data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        data->SetIsShowTut(setup.isShowTut);
        data->SetCurrentLevel(setup.currentLevel);
        data->SetIsHardMode(setup.hardMode);
        engine::GameObject::Create("FirebaseRemote")->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
        engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        engine::GameObject::Create("PoolingManager")->AddComponent<Varnel::ObjectPool::PoolingManager>();
        engine::GameObject* canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>();
        manager = canvasObject->AddComponent<CanvasManager>();
        // The scene's first frame fits the canvas to the screen; the play's
        // controller pushes the display on a later one.
        Frames(1);

        menu = dynamic_cast<GameplayMenu*>(manager->Push(eUIName::GamePlayMenu));
        if (setup.withLevel) {
            const LevelData levelData = EvenLevel(setup.stepCount, setup.spacingSec);
            const float lengthSec = levelData.listTimeStep.back() + 2.0f;
            std::vector<float> silence(static_cast<std::size_t>(lengthSec * 44100.0f), 0.0f);
            std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Create("Song", silence, 1, 44100);
            const engine::Template levelTemplate(
                "Level", [levelData, clip] { return BuildLevelTree(levelData, clip); });
            level = engine::Object::Instantiate(levelTemplate)->GetComponent<LevelController>();
            HudLinks::ConnectHud(level->links);
        } else {
            // The countdown still runs out and finds no level to start.
            world.AllowError("LevelControlleris Null");
        }
    }
    ~HudPlay() { engine::Screen::SetSize(540, 960); }

    void Frames(int count = 1) { world.Step(count, kFrameSec); }
    void Seconds(double seconds) { world.StepSeconds(seconds, kFrameSec); }
    // Frames until the song clock reaches timeSec.
    void RunUntil(float timeSec) {
        for (int guard = 0; guard < 20000 && level && level->TimeOnSet() < timeSec - 1e-4f; ++guard)
            Frames(1);
    }
    CoutDownPopup* Countdown() const {
        return dynamic_cast<CoutDownPopup*>(manager->FindEnabling(eUIName::CountDownPopup));
    }
    // Screen centre in pixels (y up), where nothing but the tap area lies.
    static engine::Vector2 PlayArea() {
        return {static_cast<float>(engine::Screen::width()) / 2.0f,
                static_cast<float>(engine::Screen::height()) * 0.35f};
    }

    engine::testing::World world;
    engine::Ref<GameData> data;
    engine::Ref<CanvasManager> manager;
    engine::Ref<GameplayMenu> menu;
    engine::Ref<LevelController> level;
};

} // namespace hudtest
