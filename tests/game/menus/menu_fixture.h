#pragma once

#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/template.h"
#include "engine/resources/resources.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include "game/config/game_config.h"
#include "game/menus/menu_ads.h"
#include "game/menus/menu_templates.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/base_ui.h"
#include "toolkit/ui/canvas_manager.h"

#include <functional>
#include <string>
#include <vector>

namespace menutest {

using Varnel::UIManager::CanvasManager;
using Varnel::UIManager::eUIName;

// A bare screen standing for one that other code opens (the first-run pick,
// the result popup): only whether it shows matters.
class StandInScreen : public Varnel::UIManager::BaseUI {};

// What the menus see in the home scene: player state, content, remote
// records, the scene loader and the scene's screen manager. The play scene
// is a marker; rewarded and interstitial ads are answered by the test.
class MenuWorld {
public:
    static constexpr double kFrameSec = 1.0 / 60.0;

    // withCanvas false: the test builds the scene's canvas itself.
    explicit MenuWorld(bool withCanvas = true) {
        engine::Screen::SetSize(540, 960);
        engine::UISystem::Install();
        MenuTemplates::Register();
        engine::GameObject* services = engine::GameObject::Create("Services");
        data = services->AddComponent<GameData>();
        services->AddComponent<GameConfig>();
        services->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
        services->AddComponent<SceneLoadManager>();
        engine::Object::DontDestroyOnLoad(services);
        engine::SceneManager::RegisterScene("GamePlay",
                                            [](engine::Scene) { engine::GameObject::Create("PlayMarker"); });
        MenuAds::Get().showReward = [this](MenuAds::Answer onClosed, MenuAds::ButtonName buttonName) {
            rewardButtons.emplace_back(MemberName(buttonName));
            onClosed(rewardEarned);
        };
        MenuAds::Get().showFull = [this](MenuAds::Answer onClosed, AnalyticID::LocationTracking location,
                                         bool) {
            interstitials.push_back(location);
            onClosed(false);
        };
        if (withCanvas) {
            engine::GameObject* canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
            canvasObject->AddComponent<engine::Canvas>();
            canvasObject->AddComponent<engine::CanvasScaler>();
            manager = canvasObject->AddComponent<CanvasManager>();
        }
        Frames(1);
    }

    // Registers a stand-in for a screen id whose real screen is built elsewhere.
    static void StandIn(eUIName identifier) {
        const std::string path = "UI/" + Varnel::UIManager::ToString(identifier);
        engine::Resources::RegisterTemplate(path, [identifier] {
            auto root = engine::GameObject::CreateDetached<engine::RectTransform>(
                Varnel::UIManager::ToString(identifier));
            root->AddComponent<StandInScreen>()->uiType = Varnel::UIManager::eUIType::Popup;
            return root;
        });
    }

    void Frames(int count = 1) { world.Step(count, kFrameSec); }
    // Frames until the play scene is active (at most 5 s).
    bool ReachesPlay() {
        for (int frame = 0; frame < 300 && engine::SceneManager::GetActiveScene().name() != "GamePlay";
             ++frame)
            Frames(1);
        return engine::SceneManager::GetActiveScene().name() == "GamePlay";
    }
    void Unlocked(std::vector<int> ids) {
        for (int id : data->ListIDLeveUnLock())
            data->LockLevel(id);
        for (int id : ids)
            data->UnlockLevel(id);
    }

    engine::testing::World world;
    engine::Ref<GameData> data;
    engine::Ref<CanvasManager> manager;
    bool rewardEarned = false;
    std::vector<std::string> rewardButtons;
    std::vector<AnalyticID::LocationTracking> interstitials;
};

} // namespace menutest
