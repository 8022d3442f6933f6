#include "game/boot/boot_sequence.h"

#include "engine/core/log.h"
#include "engine/time/time.h"

#include "ads/api/api.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/scenes/scene_load_manager.h"

namespace {

bool IsEverythingReady() {
    return GameData::allDataLoaded && API::apiStarted &&
           Varnel::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted;
}

} // namespace

void BootSequence::Awake() {
    if (!GameData::IsInstanceValid()) {
        GameBoot::CreateServicesObject();
    }
}

void BootSequence::Start() {
    StartCoroutine(Run());
}

engine::Routine BootSequence::Run() {
    const double startSec = engine::Time::unscaledTimeAsDouble();
    co_await engine::WaitUntil([startSec] {
        return IsEverythingReady() ||
               engine::Time::unscaledTimeAsDouble() - startSec >= GameBoot::kMaxStartWaitSec;
    });
    if (!IsEverythingReady()) {
        engine::Debug::LogWarning(
            "Boot: the saves, the facade or the remote values were not ready after 3 s; "
            "going on with what there is");
    }
    if (GameData* data = GameData::Instance()) {
        if (request.song) {
            data->SetCurrentLevel(*request.song);
        }
        if (request.hard) {
            data->SetIsHardMode(true);
        }
    }
    // The bottom banner stays up from here on. It needs the ad services
    // started, which the play does not wait for: the services object asks
    // for it once they are (or gives up).
    if (API* api = API::Find()) {
        api->StartCoroutine([]() -> engine::Routine {
            const double startSec = engine::Time::unscaledTimeAsDouble();
            co_await engine::WaitUntil([startSec] {
                return API::IsAdsStarted() ||
                       engine::Time::unscaledTimeAsDouble() - startSec >= GameBoot::kMaxAdsWaitSec;
            });
            API::ShowBanner(false, API::BannerPosition::Bottom, AnalyticID::LocationTracking::none);
        });
    }
    // A song asked for on the command line goes straight to its play; otherwise the game opens home.
    // Nothing is on screen yet for the transition's cover to hide, and its fade in and out would
    // hold the countdown back by most of a second, so that play starts without it.
    if (SceneLoadManager* loader = SceneLoadManager::Instance()) {
        if (request.song) {
            loader->LoadSceneGamePlay(true, engine::LoadSceneMode::Single, false);
        } else {
            loader->LoadSceneStart();
        }
    }
}
