#pragma once

#include "engine/routines/routine.h"

#include "toolkit/core/singleton_component.h"

#include <functional>

class AdsManager;
class AdmobManager;

// The start-up sequence of the "SPL" scene. It waits (at most
// maxTimeWaitLoadSceneStart of real time) for the saves, the services facade
// and the remote values; then, by the remote rules, starts the game with an
// app-open ad, with an interstitial from the ad network or the mediation
// (the other standing in when one is missing), or with no ad. Each ad is
// asked for once the loading bar is full, after waiting at most the remote
// number of seconds for it to load (no wait when the level gate keeps that
// format from loading at all). It then leaves for home with the bottom
// banner. The object outlives the scene so that the resume app-open ad can
// be reloaded 3 s later. Main thread only; every wait counts real time.
class SplashSceneManager : public SingletonComponent<SplashSceneManager> {
public:
    float maxTimeWaitLoadSceneStart = 3.0f;
    float maxTimeWaitLoadAdsSceneStart = 5.0f;
    float maxTimeWaitLoadAppOpenSceneStart = 5.0f;
    bool isShowAOAAfterLoadFailInter = false;

    // No wait for the loading bar lasts longer than this, even when the bar never fills.
    static constexpr float kMaxLoadingEffectWaitSec = 5.0f;
    // Real seconds between the app-open show request and leaving.
    static constexpr float kAfterAppOpenSec = 0.5f;
    // Game seconds between leaving and the resume app-open reload.
    static constexpr float kResumeReloadDelaySec = 3.0f;

    void GoToStart();
    void LoadResumeAOA();
    // The sequence has ended and asked for home.
    bool HasLeft() const { return hasLeft; }

protected:
    void Start() override;

private:
    engine::Routine LoadSceneStart();
    engine::Routine WaitLoadingEffect();
    // Real seconds since the routine that owns the timer started; each wait has its own.
    engine::Routine WaitUntilOrTimeout(std::function<bool()> condition, float maxSec);
    void ShowSplashInterstitial(AdsManager* source, bool isAdNetwork);

    bool hasLeft = false;
};
