/*
 * Puts the game together at start-up: Install registers templates, fills the hook tables and gives
 * the scene manager a builder for each of three scenes, which runs when that scene loads. The
 * start-up builder goes either through the splash or straight to a song. Both routes rely on the
 * services object, which survives scene loads and carries the saves, ads, audio and scene loader.
 * The hooks join the scene loader, the HUD and the play to each other by looking up their targets
 * at each call, so they can be installed before those targets live.
 */
#include "game/boot/game_boot.h"

#include "engine/camera/follow_camera.h"
#include "engine/loop/frame_timeline.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/analytics/attribution_sdk.h"

#include "ads/adapters/adjust_initializer.h"
#include "ads/api/api.h"
#include "ads/consent/gdpr_popup.h"
#include "ads/managers/admob_manager.h"
#include "ads/managers/iron_scr_manager.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/boot/boot_sequence.h"
#include "game/config/game_config.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/level_end_reports.h"
#include "game/flow/load_level_manager.h"
#include "game/flow/play_screen_hooks.h"
#include "game/hud/dark_screen.h"
#include "game/hud/gameplay_menu.h"
#include "game/hud/hud_links.h"
#include "game/hud/hud_services.h"
#include "game/hud/hud_templates.h"
#include "game/menus/home_menu_base.h"
#include "game/menus/home_scene.h"
#include "game/menus/item_select_song.h"
#include "game/menus/menu_templates.h"
#include "game/play/cutscene_game_camera.h"
#include "game/play/level_controller.h"
#include "game/play/tap_burst.h"
#include "game/popups/popup_templates.h"
#include "game/prompts/prompts.h"
#include "game/remote/firebase_remote.h"
#include "game/startup/splash_scene.h"
#include "game/state/game_data.h"
#include "sdk/analytics/session_tracker.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/audio/audio_player.h"
#include "toolkit/device/sc_fps_counter.h"
#include "toolkit/device/vibration_manager.h"
#include "toolkit/pool/pooling_manager.h"
#include "toolkit/scenes/loading_transition_fx.h"
#include "toolkit/scenes/scene_load_hooks.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/timescale/time_manager.h"
#include "toolkit/ui/canvas_manager.h"
#include "toolkit/ui/screen_inspection.h"

namespace GameBoot {
namespace {

using Corvantis::Scripts::UI::DarkScreen;

// The play camera rides behind and above the ball, looking at it.
const engine::Vector3 kCameraOffset{0.0f, 5.0f, -9.0f};

// Looked up at each call instead of being stored; the hooks below test the result for null.
GameplayMenu* LiveMenu() {
    return GameplayMenu::Instance();
}

// Goes on to Instance() only when a screen is already registered or an active one can be found.
// Otherwise it gives null, and the hooks below skip their effect.
DarkScreen* LiveDarkScreen() {
    return DarkScreen::IsInstanceValid() || engine::FindFirstActive<DarkScreen>() != nullptr
               ? DarkScreen::Instance()
               : nullptr;
}

// The level file and the play screen's lettering of a play about to load are
// made on workers while the services start or the cover plays; behind the
// cover, the lettering's shapes are spread over its frames by the host.
void PrepareForPlay(int song, engine::Behaviour* host = nullptr) {
    // The song is passed in because the start-up route may get here before GameData exists, with
    // only the command line's number to go by.
    LoadLevelManager::PrefetchLevel(song);
    HudTemplates::PrepareArt(host);
}

// Fills the table through which the scene loader reaches game code. The lambdas capture nothing
// and find their singletons when called, so a call that comes too early is dropped or answered
// with a default where the singleton is tested.
void ConnectSceneLoader() {
    SceneLoadHooks& hooks = SceneLoadHooks::Get();
    hooks.sceneRequested = [](const std::string& name) {
        // Only the play and home scenes have something to prepare; other names pass through
        // without effect.
        if (name == SceneLoadManager::nameSceneGamePlay) {
            // Start-up timing: the stretch from here to the countdown's first frame is the play's load.
            engine::FrameTimeline::MarkFirst("the request for a play");
            // The loader serves as host for the spread-out lettering work only while its object is
            // active; otherwise the host passed on is null.
            SceneLoadManager* loader =
                SceneLoadManager::IsInstanceValid() ? SceneLoadManager::Instance() : nullptr;
            // The song list's icons go with home; it decodes them again when it starts.
            ItemSelectSong::ReleaseIcons();
            // The song comes from the saves on this path, so without GameData nothing is
            // prefetched.
            if (GameData::IsInstanceValid())
                PrepareForPlay(GameData::Instance()->CurrentLevel(),
                               loader != nullptr && loader->gameObject()->activeInHierarchy() ? loader
                                                                                              : nullptr);
        } else if (name == SceneLoadManager::nameSceneHome) {
            HomeScene::PrefetchArt();
        }
    };
    hooks.refreshDisplayedCounters = [] {
        if (GameData::IsInstanceValid()) {
            GameData::Instance()->SetDataFake();
        }
    };
    hooks.setIsRecord = [](bool isRecord) {
        if (GameConfig::IsInstanceValid()) {
            GameConfig::Instance()->isRecord = isRecord;
        }
    };
    hooks.isFirstOpenTime = [] { return API::isFirstOpenTime; };
    // Read at the time of the call, since the flag turns true only some time after start-up;
    // BootSequence waits for the same one.
    hooks.isApiStarted = [] { return API::apiStarted; };
    // Gives level 0 while GameData is absent.
    hooks.currentLevel = [] {
        return GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
    };
    hooks.setCurrentLevel = [](int level) {
        if (GameData::IsInstanceValid()) {
            GameData::Instance()->SetCurrentLevel(level);
        }
    };
    hooks.markTutorialStart = [] {
        TrackingManagerCustom::SetLocationStart(TrackingManagerCustom::LocationStartType::Tutorial);
    };
    hooks.isHomeMenuAlive = [] { return HomeMenuBase::Instance() != nullptr; };
}

// Fills two tables: HudServices leads from the HUD to ads and tracking, and PlayScreenHooks leads
// from the play to the menu and the dark screen.
void ConnectPlayScreen() {
    HudServices& services = HudServices::Get();
    services.showFull = [](std::function<void(bool)> onClosed, bool ignoreInterval) {
        // The flag is turned round on the way: ignoreInterval = true arrives as false in
        // ShowFull's last argument.
        API::ShowFull(std::move(onClosed), AnalyticID::LocationTracking::gameplay, nullptr, !ignoreInterval);
    };
    // True asks for the collapsible kind; BootSequence passes false for the lasting banner at the
    // same position.
    services.showCollapsibleBanner = [] { API::ShowBanner(true, API::BannerPosition::Bottom); };
    services.trackingBackHome = [] {
        // With no level alive there is nothing to report, and the call is dropped.
        if (LevelController::IsInstanceValid()) {
            LevelEndReports::TrackingBackHome(*LevelController::Instance());
        }
    };

    PlayScreenHooks& screen = PlayScreenHooks::Get();
    screen.isShown = [] { return LiveMenu() != nullptr; };
    screen.countStar = [] {
        GameplayMenu* menu = LiveMenu();
        return menu != nullptr ? menu->countStar : 0;
    };
    // The level hands over its own links to be connected, so the wiring is done for the level that
    // asks and not once for all.
    screen.wireLevel = [](LevelController& level) { HudLinks::ConnectHud(level.links); };
    screen.slowMotion = [](bool isShowBtn) {
        if (GameplayMenu* menu = LiveMenu()) {
            menu->SlowMotion(isShowBtn);
        } else if (LevelController::IsInstanceValid()) {
            // With no menu to run the slow motion, tapping is opened on the level directly.
            // Autoplay, for one, presses nothing in the song while canTap is false.
            LevelController::Instance()->canTap = true;
        }
    };
    screen.endSlowMotion = [] {
        if (GameplayMenu* menu = LiveMenu()) {
            menu->EndSlowMotion();
        }
    };
    screen.fadeVolume = [] {
        if (GameplayMenu* menu = LiveMenu()) {
            menu->FadeVolume();
        }
    };
    screen.dark = [](int alpha) {
        if (DarkScreen* dark = LiveDarkScreen()) {
            // The whole number is only converted, not rescaled: 200 arrives as 200.0.
            dark->Dark(static_cast<float>(alpha));
        }
    };
    screen.showText = [] {
        if (DarkScreen* dark = LiveDarkScreen()) {
            dark->ShowText();
        }
    };
    screen.unDark = [](float durationSec) {
        if (DarkScreen* dark = LiveDarkScreen()) {
            dark->UnDark(durationSec);
        }
    };
    screen.disableText = [] {
        if (DarkScreen* dark = LiveDarkScreen()) {
            dark->DisableText();
        }
    };
    // A missing dark screen counts as not dark.
    screen.isDark = [] {
        DarkScreen* dark = LiveDarkScreen();
        return dark != nullptr && dark->IsDark();
    };
}

// Picks the route by whether a song was asked for. The song route leaves the services, the hard
// flag and the loading of the play to BootSequence; the splash route has no BootSequence, so the
// services and the flag are handled here.
void BuildStartUpScene(const StartRequest& request) {
    if (request.song) {
        // A play asked for on the command line skips the splash and its ads.
        PrepareForPlay(*request.song);
        engine::GameObject* boot = engine::GameObject::Create("BootSequence");
        // The request is filled in after the component is added. That works because
        // BootSequence::Awake does not read it; Run does, after its wait.
        boot->AddComponent<BootSequence>()->request = request;
    } else {
        // The services outlive scene loads, so building this scene again must not add a second
        // set.
        if (!GameData::IsInstanceValid())
            CreateServicesObject();
        if (request.hard && GameData::IsInstanceValid())
            GameData::Instance()->SetIsHardMode(true);
        SplashScene::Build();
    }
    // The consent flow runs once per start; ad loads wait for it.
    engine::GameObject::Create("GDPRPopup")->AddComponent<GDPRPopup>();
}

// Builds the fixed parts of the play: camera rig, level parent, controllers and canvas. No level
// is made here; the controller is handed the follow camera and the parent to work with.
void BuildPlayScene() {
    engine::GameObject* rig = engine::GameObject::Create("FollowCamera");
    auto* follow = rig->AddComponent<engine::FollowCamera>();
    // 5 up and 9 back puts the rig about 10.3 units from the ball (the square root of 25 + 81).
    follow->offset = kCameraOffset;
    follow->lookAt = true;
    // The camera hangs under the rig, so following moves it without changing its own local
    // position.
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", rig->transform());
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    // A level's cut-scene opens by placing this camera on its first shot.
    cameraObject->AddComponent<CutsceneGameCamera>();

    engine::GameObject* levelParent = engine::GameObject::Create("LevelParent");
    // Render scale by the device's memory, and the frame-rate cap.
    engine::GameObject::Create("FPSCounter")->AddComponent<SC_FPSCounter>();

    engine::GameObject* controllerObject = engine::GameObject::Create("GamePlayController");
    controllerObject->AddComponent<LoadLevelManager>();
    auto* controller = controllerObject->AddComponent<GamePlayController>();
    controller->followCamera = follow;
    controller->levelParent = levelParent->transform();

    // Created with a RectTransform in place of the plain transform, since UI children are laid out
    // against their parent's rect.
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<Varnel::UIManager::CanvasManager>();
    MenuTemplates::AddToasts(canvas->transform());
}

} // namespace

// Makes the object that carries the long-lived services. Callers test GameData::IsInstanceValid()
// first, taking that one component as the sign that the whole set exists; a call without the test
// could make a second set.
engine::GameObject* CreateServicesObject() {
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<GameData>();
    services->AddComponent<GameConfig>();
    services->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
    services->AddComponent<VarnelSDK::Runtime::Analytics::SessionTracker>();
    auto* api = services->AddComponent<API>();
    // The attribution service's own object, then the adapter that the hub
    // sends revenue through; the mediation service takes the analytics id
    // that the adapter's start-up fetches as its user id.
    services->AddComponent<services::AttributionSdkComponent>();
    services->AddComponent<VarnelSDK::Runtime::Analytics::Adapters::AdjustInitializer>();
    // A function and not a stored value, because the id is fetched later: reading it here would be
    // too early.
    IronScrManager::userIdSource = [] {
        return VarnelSDK::Runtime::Analytics::Adapters::AdjustInitializer::firebaseAppInstanceId;
    };
    // API was added before its two ad managers existed, so they are handed to it here; until these
    // lines have run it has neither from this function.
    api->adsManager = services->AddComponent<IronScrManager>();
    api->admobAdsManager = services->AddComponent<AdmobManager>();
    services->AddComponent<SceneLoadManager>();
    Varnel::Audio::AudioPlayer::Create(services->transform());
    services->AddComponent<Varnel::Audio::AudioManager>();
    services->AddComponent<Varnel::ObjectPool::PoolingManager>();
    services->AddComponent<TimeManager>();
    services->AddComponent<Varnel::VibrationManager>();
    engine::Object::DontDestroyOnLoad(services);
    // The template only describes how to build the overlay. Instantiate makes the live one under
    // the services object, so the cover lasts through the scene change it hides.
    const engine::Template overlay("LoadingTransitionFX", [] { return LoadingTransitionFX::BuildOverlay(); });
    engine::Object::Instantiate(overlay, services->transform());
    Prompts::Create();
    return services;
}

// Must run before the first scene loads, since the scene builders rely on the templates and hooks
// set up here.
void Install(StartRequest request) {
    engine::PhysicsSystem::Install();
    HudTemplates::Register();
    MenuTemplates::Register();
    PopupTemplates::Register();
    TapBurst::RegisterTemplate();
    ConnectSceneLoader();
    ConnectPlayScreen();
    Varnel::UIManager::InstallScreenInspection();
    // The request is captured by value because the builder runs after Install has returned. Each
    // load of the start-up scene therefore sees the same request.
    engine::SceneManager::RegisterScene(SceneLoadManager::nameSceneSpl,
                                        [request](engine::Scene) { BuildStartUpScene(request); });
    engine::SceneManager::RegisterScene(SceneLoadManager::nameSceneHome,
                                        [](engine::Scene) { HomeScene::Build(); });
    engine::SceneManager::RegisterScene(SceneLoadManager::nameSceneGamePlay,
                                        [](engine::Scene) { BuildPlayScene(); });
}

} // namespace GameBoot
