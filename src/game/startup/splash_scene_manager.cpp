/*
 * Runs the start-up as one coroutine: wait for the saves and remote values, copy the remote
 * limits, try one kind of ad, then leave through GoToStart. The app-open branch is tested first,
 * so it wins when both ad kinds are switched on. An interstitial leaves from its closing callback,
 * while the other paths leave from the routine itself. The waits share one polling helper that
 * ends on success or on timeout without saying which, so code that cares tests its condition again
 * afterwards.
 */
#include "game/startup/splash_scene_manager.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"

#include "ads/api/api.h"
#include "ads/consent/att.h"
#include "ads/managers/admob_manager.h"
#include "ads/managers/ads_manager.h"
#include "game/remote/firebase_remote.h"
#include "game/startup/loading_popup.h"
#include "game/state/game_data.h"
#include "toolkit/scenes/scene_load_manager.h"

namespace {

using Varnel::FirebaseService::FirebaseRemote;

// Null when the facade is absent as well as when it has no such manager, so callers need one test.
// It is looked up afresh at each use because the object may go away between frames.
AdmobManager* AdNetwork() {
    API* api = API::Find();
    return api != nullptr ? api->admobAdsManager.Get() : nullptr;
}

AdsManager* Mediation() {
    API* api = API::Find();
    return api != nullptr ? api->adsManager.Get() : nullptr;
}

ApiInfor CurrentApiInfor() {
    return FirebaseRemote::IsInstanceValid() ? FirebaseRemote::Instance()->GetApiInfor() : ApiInfor{};
}

// The three flags are raised separately, so the start-up has to wait until all of them are up at
// the same moment.
bool IsStartUpReady() {
    return GameData::allDataLoaded && API::apiStarted && FirebaseRemote::IsFirebaseGetDataCompleted;
}

// Once the ad rules are read, a closed level gate stays closed for the whole
// start-up (the player's level does not move here): the managers load nothing
// behind it and the show is refused at once, so waiting for a load is waiting
// for nothing. A fresh install stands behind it.
bool IsInterstitialGateClosed() {
    // Before the rules are read this is false, which means "not known to be closed", and the wait
    // goes on instead of ending too early.
    return API::adsConfigLoaded && !API::CanShowInter();
}

// The same test for the app-open format, which has a gate of its own.
bool IsAppOpenGateClosed() {
    return API::adsConfigLoaded && !API::CanShowAppOpen();
}

} // namespace

void SplashSceneManager::Start() {
    // The resume reload runs after the start-up scene is gone.
    engine::Object::DontDestroyOnLoad(gameObject());
    StartCoroutine(LoadSceneStart());
}

// The condition is tested before the clock, so one that already holds costs no frame, and one that
// turns true on the last frame still counts. A limit of 0 returns at once. With a limit of 3 and
// frames of 0.5 s it gives up after six frames; uneven frames can overrun the limit by part of a
// frame.
engine::Routine SplashSceneManager::WaitUntilOrTimeout(std::function<bool()> condition, float maxSec) {
    float waitedSec = 0.0f;
    while (!condition() && waitedSec < maxSec) {
        co_await engine::NextFrame{};
        waitedSec += engine::Time::unscaledDeltaTime();
    }
}

engine::Routine SplashSceneManager::WaitLoadingEffect() {
    co_await WaitUntilOrTimeout([] { return LoadingPopup::loadingEffectDone; }, kMaxLoadingEffectWaitSec);
    if (!LoadingPopup::loadingEffectDone)
        engine::Debug::LogWarning("Splash: the loading bar did not fill within 5 s; going on");
}

engine::Routine SplashSceneManager::LoadSceneStart() {
    co_await WaitUntilOrTimeout(IsStartUpReady, maxTimeWaitLoadSceneStart);
    if (!IsStartUpReady())
        engine::Debug::LogWarning(
            "Splash: the saves, the facade or the remote values were not ready after 3 s; "
            "going on with the defaults");

    // Read only after the wait, so that fetched values are used if they came in time. Without a
    // remote instance a default ApiInfor supplies the limits and switches.
    const ApiInfor info = CurrentApiInfor();
    maxTimeWaitLoadAdsSceneStart = info.MaxTimeWaitLoadAdsSceneStart;
    maxTimeWaitLoadAppOpenSceneStart = info.MaxTimeWaitLoadAppOpenSceneStart;
    isShowAOAAfterLoadFailInter = info.ShowAOAWhenLoadFailInterStartGame;
    ATT::attTrackingDone = true;

    if (info.ShowAppOpenSplash) {
        engine::Debug::Log("Debug Admob Appopen : Splash1");
        if (AdNetwork() != nullptr) {
            co_await WaitUntilOrTimeout(
                [] {
                    AdmobManager* network = AdNetwork();
                    return IsAppOpenGateClosed() ||
                           (API::adsConfigLoaded && network != nullptr && network->IsAppOpenAdAvailable());
                },
                maxTimeWaitLoadAppOpenSceneStart);
            co_await WaitLoadingEffect();
            if (AdmobManager* network = AdNetwork())
                network->ShowAdIfAvailable();
            co_await engine::WaitForSecondsRealtime(kAfterAppOpenSec);
        } else {
            co_await WaitLoadingEffect();
        }
        GoToStart();
        co_return;
    }

    if (info.ShowInterSplash != 0) {
        // The value 1 prefers the ad network and any other nonzero value prefers the mediation.
        // For example, 2 with no mediation present falls back to the ad network.
        const bool preferAdNetwork = info.ShowInterSplash == 1;
        AdsManager* first = preferAdNetwork ? static_cast<AdsManager*>(AdNetwork()) : Mediation();
        AdsManager* second = preferAdNetwork ? Mediation() : static_cast<AdsManager*>(AdNetwork());
        AdsManager* source = first != nullptr ? first : second;
        if (source == nullptr) {
            co_await WaitLoadingEffect();
            GoToStart();
            co_return;
        }
        // Compared by pointer, not taken from preferAdNetwork, because the fallback may have
        // picked the other manager.
        const bool isAdNetwork = source == static_cast<AdsManager*>(AdNetwork());
        // The wait spans many frames, so a Ref is kept and asked for the live object each time
        // instead of holding a raw pointer.
        const engine::Ref<AdsManager> sourceRef(source);
        co_await WaitUntilOrTimeout(
            [sourceRef] {
                AdsManager* live = sourceRef.Get();
                return IsInterstitialGateClosed() ||
                       (API::adsConfigLoaded && live != nullptr && live->IsInterAdReady(true));
            },
            maxTimeWaitLoadAdsSceneStart);
        co_await WaitLoadingEffect();
        // The routine ends here without GoToStart; the callback given to the show request does the
        // leaving.
        ShowSplashInterstitial(sourceRef.Get(), isAdNetwork);
        co_return;
    }

    co_await WaitLoadingEffect();
    GoToStart();
}

void SplashSceneManager::ShowSplashInterstitial(AdsManager* source, bool isAdNetwork) {
    // The callback may run after this object is destroyed, so it holds a Ref and does nothing when
    // that gives null.
    const engine::Ref<SplashSceneManager> self(this);
    auto onClosed = [self](bool shown) {
        SplashSceneManager* live = self.Get();
        if (live == nullptr)
            return;
        if (live->isShowAOAAfterLoadFailInter && !shown)
            if (AdmobManager* network = AdNetwork())
                network->ShowAdIfAvailable();
        live->GoToStart();
    };
    (void)source;
    if (isAdNetwork)
        API::ShowFullAdmob(onClosed, AnalyticID::LocationTracking::splash, nullptr, true);
    else
        API::ShowFull(onClosed, AnalyticID::LocationTracking::splash, nullptr, true);
}

void SplashSceneManager::GoToStart() {
    // An interstitial's callback and the routine can never both end the sequence.
    if (hasLeft)
        return;
    // Set before the calls below, so that a repeated or nested call returns above and home is
    // requested once.
    hasLeft = true;
    API::isShowAppOpenOrInterStartGame = true;
    Invoke(
        "LoadResumeAOA", [this] { LoadResumeAOA(); }, kResumeReloadDelaySec);
    API::ShowBanner(false, API::BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    if (SceneLoadManager* loader = SceneLoadManager::Instance())
        loader->LoadSceneStart();
}

void SplashSceneManager::LoadResumeAOA() {
    engine::Debug::Log(std::string("Debug Admob Appopen : LoadResumeAOA:") +
                       (isShowAOAAfterLoadFailInter ? "True" : "False"));
    AdmobManager* network = AdNetwork();
    // Reloads only when the remote switch is on, the manager still exists and isLoadResume is not
    // already set.
    if (isShowAOAAfterLoadFailInter && network != nullptr && !network->isLoadResume)
        network->ReloadAOAWithResumeID();
}
