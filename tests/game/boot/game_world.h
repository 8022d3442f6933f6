#pragma once

#include "engine/audio/audio_system.h"
#include "engine/audio/virtual_audio_device.h"
#include "engine/objects/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"
#include "engine/ui/ui_system.h"
#include "services/analytics/analytics_service.h"

#include "game/boot/autoplay.h"
#include "game/boot/game_boot.h"
#include "game/boot/play_report.h"
#include "toolkit/general/network_reachability.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <functional>
#include <string>
#include <vector>

#include "support/analytics_events.h"

// The whole game in a headless world: devices, scenes and the start-up scene
// loaded, optionally with an autoplay driving the taps.
struct GameWorld {
    engine::testing::World world;

    // prepare runs first, with the world's data folder (to change content or saves).
    explicit GameWorld(GameBoot::StartRequest request, std::optional<Autoplay::Mode> autoplay = std::nullopt,
                       const std::function<void(const std::string& dataPath)>& prepare = {}) {
        if (prepare) {
            prepare(world.dataPath());
        }
        // Each tube segment reports its skin on an error line when the level sets it up.
        world.AllowError("Set Skin ống");
        // The machine's own network must not decide what a test sees.
        Varnel::NetworkStatus::SetSource(
            [] { return Varnel::NetworkReachability::ReachableViaLocalAreaNetwork; });
        engine::UISystem::Install();
        engine::AudioSystem::Install();
        engine::VirtualAudioDevice::Install();
        GameBoot::Install(request);
        if (autoplay) {
            engine::GameObject* driver = engine::GameObject::Create("Autoplay");
            engine::Object::DontDestroyOnLoad(driver);
            driver->AddComponent<Autoplay>()->mode = *autoplay;
        }
        engine::SceneManager::LoadScene(SceneLoadManager::nameSceneSpl);
    }

    // Steps frames until done() holds or maxFrames have run; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            world.Step();
        }
        return done();
    }

    bool IsInPlayScene() const {
        return engine::SceneManager::GetActiveScene().name() == SceneLoadManager::nameSceneGamePlay;
    }

    // The recorded analytics events of that name, in order.
    static std::vector<nlohmann::ordered_json> Events(const std::string& name) {
        return RecordedEvents(name);
    }
};

// The value of parameter key in an event record's parameter list.
inline nlohmann::ordered_json Param(const nlohmann::ordered_json& event, const std::string& key) {
    for (const nlohmann::ordered_json& pair : event["params"]) {
        if (pair[0] == key) {
            return pair[1];
        }
    }
    return nullptr;
}
