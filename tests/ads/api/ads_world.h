#pragma once

#include "engine/audio/audio_listener.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "services/ads/ad_simulation.h"
#include "services/analytics/analytics_service.h"
#include "services/remote_config/remote_config_service.h"

#include "ads/api/api.h"
#include "ads/managers/iron_scr_manager.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "support/analytics_events.h"

// The services object of the game with the facade and, unless told
// otherwise, the mediation manager, against the simulated ad services.
struct AdsWorld {
    static constexpr int kLevelPastEveryGate = 20;
    engine::testing::World world;
    engine::GameObject* services = nullptr;
    API* api = nullptr;
    IronScrManager* mediation = nullptr;

    // prepare runs first, with the world (to change content or saves).
    explicit AdsWorld(services::AdSimulationSettings settings = {}, bool withMediation = true,
                      const std::function<void(engine::testing::World&)>& prepare = {}) {
        if (prepare) {
            prepare(world);
        }
        services::AdSimulation::Configure(std::move(settings));
        services = engine::GameObject::Create("Services");
        // A player past every level threshold of the default rules.
        services->AddComponent<GameData>()->SetLevelUnlocked(kLevelPastEveryGate);
        services->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
        api = services->AddComponent<API>();
        if (withMediation) {
            mediation = services->AddComponent<IronScrManager>();
            api->adsManager = mediation;
        }
    }

    // Steps frames until done() holds, at most seconds of 1/60 s frames,
    // letting the remote configuration's fetch worker finish between them.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) {
                return true;
            }
            world.Step();
            services::RemoteConfigService::WaitForPendingWork();
        }
        return done();
    }

    // Until the ad rules are read and the mediation service has started.
    bool StartAds() {
        return StepUntil([this] {
            return API::adsConfigLoaded && (mediation == nullptr || mediation->adsInitializationCompleted);
        });
    }

    static Varnel::FirebaseService::FirebaseRemote& Remote() {
        return *Varnel::FirebaseService::FirebaseRemote::Instance();
    }

    static float Volume() { return engine::AudioListener::volume(); }

    // The recorded analytics events of that name, in order.
    static std::vector<nlohmann::ordered_json> Events(const std::string& name) {
        return RecordedEvents(name);
    }
};

// Fast simulated ads: loads answer in 0.1 s, full-screen ads close after 1 s.
inline services::AdSimulationSettings
Quick(std::function<void(services::AdSimulationSettings&)> change = {}) {
    services::AdSimulationSettings settings;
    for (services::AdFormatSettings& f : settings.formats) {
        f.loadLatencySec = 0.1;
        f.countdownSec = 0.5;
        f.durationSec = 1.0;
    }
    if (change) {
        change(settings);
    }
    return settings;
}

// Counts the answers of one caller's requests: each must come exactly once.
struct Answers {
    std::vector<int> counts;
    std::vector<bool> values;

    std::function<void(bool)> Next() {
        counts.push_back(0);
        values.push_back(false);
        const size_t index = counts.size() - 1;
        return [this, index](bool value) {
            ++counts[index];
            values[index] = value;
        };
    }
    bool AllAnsweredOnce() const {
        return std::all_of(counts.begin(), counts.end(), [](int c) { return c == 1; });
    }
};
