/*
 * Keeps the bookkeeping for banner, interstitial and rewarded ads and leaves the network calls to
 * virtual methods. A load sets a loading flag and spends one attempt; the network's answer comes
 * back through the event handlers, which clear state or try again. A full-screen show stores the
 * caller's callback and raises a showing flag; the close, failure or refusal path lowers that
 * flag, starts the next load and only then answers. Interstitials are also held apart by a stamp
 * in unscaled time, which closing a rewarded ad moves too.
 */
#include "ads/managers/ads_manager.h"

#include "engine/core/log.h"
#include "engine/time/time.h"

#include "ads/api/api.h"
#include "ads/consent/gdpr_popup.h"
#include "ads/managers/ad_sound_and_time.h"
#include "ads/managers/admob_manager.h"
#include "game/remote/firebase_remote.h"
#include "toolkit/core/event_dispatcher.h"

namespace {

using Tracking = TrackingManagerCustom;
using Format = TrackingManagerCustom::AdFormatTracking;
using State = TrackingManagerCustom::AdState;

// Unscaled time keeps running while the game's time scale is zero, so a paused game still uses up
// the interstitial interval.
float UnscaledNow() {
    return engine::Time::unscaledTime();
}

// Calling an empty std::function throws, and the callback fields are often empty, so the test is
// made here.
void Call(const AdsManager::Callback& callback, bool value) {
    if (callback) {
        callback(value);
    }
}

} // namespace

void AdsManager::Start() {
    InitStart();
    StartCoroutine([this]() { return WaitFirebase(); });
}

// Without a facade the settings stay as they were, so a subclass has to test varnelSettings before
// using it.
void AdsManager::Init() {
    if (API* api = API::Find()) {
        varnelSettings = api->GetVarnelSettings();
    }
}

// Waits across frames for the remote data, then replaces the default interval of 30 seconds if the
// remote instance exists.
engine::Routine AdsManager::WaitFirebase() {
    co_await engine::WaitUntil(
        [] { return Varnel::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted; });
    if (Varnel::FirebaseService::FirebaseRemote::IsInstanceValid()) {
        interstitialInterval =
            Varnel::FirebaseService::FirebaseRemote::Instance()->GetApiInfor().InterstitialInterval;
    }
    // Backdates the stamp by a whole interval so that the first interstitial need not wait. At 12
    // s with an interval of 30 the stamp is -18, and 12 - (-18) >= 30 holds.
    _lastTimeShowInterstitial = UnscaledNow() - interstitialInterval;
}

bool AdsManager::IsAdRequestAllowed() {
    return GDPRPopup::IsAdRequestAllowed();
}

void AdsManager::LoadBannerAd(BannerPosition position) {
    if (isBannerLoading) {
        return;
    }
    // Each start spends one attempt, and a failed load comes back here from its handler. With a
    // maximum of 5, the fifth failure finds the counter at 5, falls through to the reset and ends
    // the run; the next call from elsewhere has a full budget again. A refusal for consent,
    // initialization or API::CanShowBanner resets it as well.
    if (retryAttemptBanner < maxRetryAttemptBanner && adsInitializationCompleted && API::CanShowBanner() &&
        IsAdRequestAllowed()) {
        isBannerLoading = true;
        ++retryAttemptBanner;
        LoadBannerAdInit(position);
        return;
    }
    retryAttemptBanner = 0;
    isBannerLoading = false;
}

void AdsManager::ShowAdsBanner(BannerPosition position, LocationTracking bannerPlaceID,
                               const AddingTracking* addingTracking) {
    (void)position;
    (void)bannerPlaceID;
    (void)addingTracking;
}

void AdsManager::ShowAdsInterstitial(Callback callback, Callback displayedCallBack,
                                     LocationTracking interPlaceID, const AddingTracking* addingTracking,
                                     bool showWithInterval) {
    (void)interPlaceID;
    (void)addingTracking;
    (void)showWithInterval;
    Call(displayedCallBack, false);
    Call(callback, false);
}

bool AdsManager::IsInterAdReady(bool withInterval) {
    (void)withInterval;
    return false;
}

// The boundary counts as elapsed: with a stamp of 100 and an interval of 30, the answer turns true
// at 130.
bool AdsManager::isIntervalShowInter() const {
    return UnscaledNow() - _lastTimeShowInterstitial >= interstitialInterval;
}

void AdsManager::LoadInterstitial() {
    if (interAdsLoading) {
        return;
    }
    if (retryAttemptInter < maxRetryAttemptInter && CanLoadInter()) {
        // The flag and the counter are set before the network call because an override may give up
        // inside it and reset both. Set afterwards, the flag would stay up with no load running,
        // and later calls would return at the guard above.
        interAdsLoading = true;
        ++retryAttemptInter;
        LoadInterstitialInit();
        return;
    }
    retryAttemptInter = 0;
    interAdsLoading = false;
}

void AdsManager::LoadRewardAd() {
    if (rewardedAdsLoading) {
        return;
    }
    // Unlike the banner and interstitial loads, this one resets the counter only when the budget
    // is spent. A refusal for consent, initialization or an ad already in hand leaves it
    // unchanged.
    if (retryAttemptReward >= maxRetryAttemptReward) {
        retryAttemptReward = 0;
        rewardedAdsLoading = false;
        return;
    }
    if (adsInitializationCompleted && !IsRewardAdReady() && IsAdRequestAllowed()) {
        rewardedAdsLoading = true;
        ++retryAttemptReward;
        LoadRewardAdInit();
    }
}

void AdsManager::ShowAdsReward(Callback callback, ButtonName buttonName) {
    (void)buttonName;
    Call(callback, false);
}

bool AdsManager::CanShowBanner() const {
    return adsInitializationCompleted && API::CanShowBanner();
}

bool AdsManager::CanLoadBanner() const {
    return adsInitializationCompleted && !isBannerLoading && retryAttemptBanner < maxRetryAttemptBanner &&
           API::CanShowBanner() && IsAdRequestAllowed();
}

bool AdsManager::CanShowInterNotTimeInterval() const {
    return adsInitializationCompleted && API::CanShowInter();
}

bool AdsManager::CanShowInterHaveTimeInterval() const {
    return adsInitializationCompleted && isIntervalShowInter() && API::CanShowInter();
}

// Readiness is asked with the interval, so an override that honours it answers false for a loaded
// ad while the interval still runs. This method can then return true with an ad in hand, and
// LoadInterstitialInit has to check for that itself.
bool AdsManager::CanLoadInter() {
    return adsInitializationCompleted && !interAdsLoading && retryAttemptInter < maxRetryAttemptInter &&
           !IsInterAdReady(true) && API::CanShowInter() && IsAdRequestAllowed();
}

bool AdsManager::CanLoadRewarded() {
    return adsInitializationCompleted && !rewardedAdsLoading && retryAttemptReward < maxRetryAttemptReward &&
           !IsRewardAdReady() && IsAdRequestAllowed();
}

void AdsManager::ResetTimeShowInterstitial() {
    _lastTimeShowInterstitial = UnscaledNow();
}

// Warning and Error both go out as warnings; only Debug uses the plain log.
void AdsManager::AdsLog(const std::string& logContent, LogType maxLogType) const {
    if (maxLogType == LogType::Debug) {
        engine::Debug::Log(logContent);
    } else {
        engine::Debug::LogWarning(logContent);
    }
}

// A missing facade or AdMob manager counts as no app-open ad on screen, so it does not block a
// show.
bool AdsManager::IsAppOpenOnScreen() {
    const API* api = API::Find();
    const AdmobManager* network = api != nullptr ? api->admobAdsManager.Get() : nullptr;
    return network != nullptr && network->IsAppOpenShowing();
}

// The callbacks come by reference so that they are moved into the fields only when the request is
// accepted. A refused request is answered from the caller's own copies, and the fields of the show
// in flight stay untouched.
bool AdsManager::BeginInterstitialRequest(Callback& callback, Callback& displayedCallBack) {
    if (interstitialAdShowing || IsAppOpenOnScreen()) {
        Call(displayedCallBack, false);
        Call(callback, false);
        return false;
    }
    mInterstitialAdCallback = std::move(callback);
    mInterstitialAdDisplayedCallback = std::move(displayedCallBack);
    interstitialAdShowing = true;
    return true;
}

bool AdsManager::BeginRewardRequest(Callback& callback) {
    if (rewardAdShowing || IsAppOpenOnScreen()) {
        Call(callback, false);
        return false;
    }
    // Cleared for every accepted request, otherwise a reward earned in an earlier ad would count
    // for this one.
    mHaveRewarded = false;
    rewardAdShowing = true;
    mRewardedAdCallback = std::move(callback);
    return true;
}

void AdsManager::RunInterstitialShow(AdMediation mediation, Callback callback, Callback displayedCallBack,
                                     LocationTracking interPlaceID, const AddingTracking* addingTracking,
                                     bool showWithInterval, std::function<void(AdsManager&)> show) {
    if (!BeginInterstitialRequest(callback, displayedCallBack)) {
        return;
    }
    mInterPlaceID = interPlaceID;
    // The parameters are copied because the show goes on after this call returns, when the
    // caller's object may be gone. A null pointer clears those of the previous show.
    interDictTracking = addingTracking != nullptr ? *addingTracking : AddingTracking{};
    showInterWithInterval = showWithInterval;
    Tracking::TrackingAd(Format::interstitial, State::RequestShow, mediation, 0, "None");
    // The request is already stored at this point, so a refusal goes through RefuseInterstitial,
    // which empties the fields, lowers the flag and answers both callbacks with false.
    if (!IsInterAdReady(showWithInterval)) {
        RefuseInterstitial();
        return;
    }
    // The overlay runs its callback later, so it holds a Ref instead of a bare this. A manager
    // destroyed meanwhile, or a request already settled, ends the show there.
    engine::Ref<AdsManager> self(this);
    API::ShowLoading([self, show = std::move(show)] {
        AdsManager* manager = self.Get();
        if (manager == nullptr || !manager->interstitialAdShowing) {
            return;
        }
        Callback displayed = std::move(manager->mInterstitialAdDisplayedCallback);
        // A moved-from std::function is left in an unspecified state, so the field is emptied
        // explicitly. With it empty, a later failure or OnDestroy cannot answer this callback a
        // second time.
        manager->mInterstitialAdDisplayedCallback = nullptr;
        Call(displayed, true);
        show(*manager);
        API::ActiveLoading(false);
    });
}

// Both callbacks are taken out and the showing flag is lowered before either is called, so a
// callback may ask for a new show without being refused as in flight or having its own callbacks
// overwritten.
void AdsManager::RefuseInterstitial() {
    Callback displayed = std::move(mInterstitialAdDisplayedCallback);
    Callback closed = std::move(mInterstitialAdCallback);
    mInterstitialAdDisplayedCallback = nullptr;
    mInterstitialAdCallback = nullptr;
    interstitialAdShowing = false;
    LoadInterstitial();
    Call(displayed, false);
    Call(closed, false);
}

void AdsManager::RefuseReward() {
    Callback callback = std::move(mRewardedAdCallback);
    mRewardedAdCallback = nullptr;
    rewardAdShowing = false;
    LoadRewardAd();
    Call(callback, false);
}

// Called on impression, when the ad is really up. A scale of 0.5 recorded here is the one
// RestoreFullScreen puts back.
void AdsManager::RecordFullScreen() {
    AdSoundAndTime::SetListenerVolume(0.0f);
    currentTimescale = AdSoundAndTime::GameTimeScale();
    hasRecordedTimescale = true;
}

void AdsManager::RestoreFullScreen() {
    AdSoundAndTime::SetListenerVolume(1.0f);
    // The flag is used up by the first restore. A show that failed before its impression, or a
    // second restore, therefore leaves the current time scale alone instead of setting an old
    // value.
    if (hasRecordedTimescale) {
        hasRecordedTimescale = false;
        AdSoundAndTime::SetGameTimeScale(currentTimescale);
    }
}

void AdsManager::BannerAdLoadedEvent(AdMediation mediation, const std::string& adNetwork) {
    (void)mediation;
    (void)adNetwork;
    retryAttemptBanner = 0;
    isBannerLoading = false;
}

void AdsManager::BannerAdLoadFailEvent(AdMediation mediation, const std::string& adNetwork) {
    (void)mediation;
    (void)adNetwork;
    isBannerLoading = false;
    // The attempt counter is kept on failure, and that is what ends a row of retries. The retry
    // starts at once, with no delay between attempts.
    LoadBannerAd(mBannerPosition);
}

void AdsManager::BannerAdShowFailEvent(AdMediation mediation, const std::string& adNetwork) {
    (void)adNetwork;
    Tracking::TrackingAd(Format::banner, State::ShowFailed, mediation, 0, "None");
    isBannerLoading = false;
    LoadBannerAd(mBannerPosition);
}

void AdsManager::BannerAdImpressionEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::banner, State::ShowSuccess, mediation, 0, adNetwork);
    bannerAdShowing = true;
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::BannerShowing, this, Varnel::EventParams{true});
}

void AdsManager::BannerAdCloseEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::banner, State::Close, mediation, 0, adNetwork);
    retryAttemptBanner = 0;
    isBannerLoading = false;
    // The showing state and the posted event change together, as they do on impression, so
    // listeners and HaveBannerAdsShowing agree.
    bannerAdShowing = false;
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::BannerShowing, this, Varnel::EventParams{false});
}

void AdsManager::BannerAdClickEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::banner, State::Click, mediation, 0, adNetwork);
}

void AdsManager::InterAdLoadedEvent(AdMediation mediation, const std::string& adNetwork) {
    (void)mediation;
    (void)adNetwork;
    retryAttemptInter = 0;
    interAdsLoading = false;
}

void AdsManager::InterAdLoadFailEvent(AdMediation mediation, const std::string& adNetwork) {
    (void)mediation;
    (void)adNetwork;
    interAdsLoading = false;
    LoadInterstitial();
}

void AdsManager::InterAdImpressionEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::interstitial, State::ShowSuccess, mediation, 0, adNetwork);
    RecordFullScreen();
}

void AdsManager::InterAdShowFailEvent(AdMediation mediation, const std::string& adNetwork,
                                      const std::string& error) {
    (void)error;
    Tracking::TrackingAd(Format::interstitial, State::ShowFailed, mediation, 0, adNetwork);
    // The caller goes on as after an ad.
    Call(EndInterstitial(), true);
}

void AdsManager::InterAdCloseEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::interstitial, State::Close, mediation, 0, adNetwork);
    retryAttemptInter = 0;
    Callback callback = EndInterstitial();
    // Only a show that asked for the interval restarts it. After one shown with showWithInterval
    // false, the earlier stamp goes on counting.
    if (showInterWithInterval) {
        _lastTimeShowInterstitial = UnscaledNow();
    }
    Call(callback, true);
}

// Shared by the close and failure handlers. The callback is handed back instead of called, so that
// the caller can finish its own state, such as the interval stamp, before foreign code runs.
AdsManager::Callback AdsManager::EndInterstitial() {
    Callback callback = std::move(mInterstitialAdCallback);
    mInterstitialAdCallback = nullptr;
    // A show started by RunInterstitialShow has already answered this callback with true before
    // the network was asked, so it is dropped here without an answer.
    mInterstitialAdDisplayedCallback = nullptr;
    RestoreFullScreen();
    interstitialAdShowing = false;
    interAdsLoading = false;
    LoadInterstitial();
    return callback;
}

void AdsManager::InterAdClickEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::interstitial, State::Click, mediation, 0, adNetwork);
}

// Gives the next row of loads a full budget but leaves rewardedAdsLoading alone. While that flag
// is up LoadRewardAd returns at once, so a subclass whose readiness comes from its SDK clears it
// itself.
void AdsManager::RewardAdLoadedEvent(AdMediation mediation, const std::string& adNetwork) {
    (void)mediation;
    (void)adNetwork;
    retryAttemptReward = 0;
}

void AdsManager::RewardAdLoadFailedEvent(AdMediation mediation, const std::string& adNetwork) {
    (void)mediation;
    (void)adNetwork;
    rewardedAdsLoading = false;
    LoadRewardAd();
}

void AdsManager::RewardAdImpressionEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::rewarded, State::ShowSuccess, mediation, 0, adNetwork, mRewardPlaceID);
    RecordFullScreen();
    // The overlay of a rewarded show stays until the ad has appeared, whereas RunInterstitialShow
    // takes its overlay down right after the show call.
    API::ActiveLoading(false);
}

void AdsManager::RewardAdShowFailedEvent(AdMediation mediation, const std::string& adNetwork,
                                         const std::string& error) {
    (void)error;
    Tracking::TrackingAd(Format::rewarded, State::ShowFailed, mediation, 0, adNetwork, mRewardPlaceID);
    Callback callback = std::move(mRewardedAdCallback);
    mRewardedAdCallback = nullptr;
    RestoreFullScreen();
    rewardAdShowing = false;
    rewardedAdsLoading = false;
    LoadRewardAd();
    Call(callback, false);
}

void AdsManager::RewardAdCloseEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::rewarded, State::Close, mediation, 0, adNetwork, mRewardPlaceID);
    RestoreFullScreen();
    retryAttemptReward = 0;
    rewardedAdsLoading = false;
    // A rewarded ad also restarts the interstitial interval: closed at 100 s with an interval of
    // 30, it holds interval-bound interstitials back until 130 s.
    _lastTimeShowInterstitial = UnscaledNow();
    // Some networks send "earned" after "closed": the answer waits one frame
    // for it, and the request stays in flight until then.
    auto answer = [this] {
        Callback callback = std::move(mRewardedAdCallback);
        mRewardedAdCallback = nullptr;
        // Read when the answer is given, not when the ad closes, so that a reward reported during
        // the waiting frame still counts.
        const bool earned = mHaveRewarded;
        rewardAdShowing = false;
        LoadRewardAd();
        Call(callback, earned);
    };
    // An inactive object gets its answer at once instead of through a coroutine, so only a reward
    // reported before the close counts there.
    if (!gameObject()->activeInHierarchy()) {
        answer();
        return;
    }
    StartCoroutine([answer]() -> engine::Routine {
        co_await engine::NextFrame{};
        answer();
    });
}

void AdsManager::RewardAdRewardedEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::rewarded, State::Completed, mediation, 0, adNetwork, mRewardPlaceID);
    // Only notes the reward. The caller hears of it from the close handler, once sound and time
    // scale are back.
    mHaveRewarded = true;
}

void AdsManager::RewardAdClickedEvent(AdMediation mediation, const std::string& adNetwork) {
    Tracking::TrackingAd(Format::rewarded, State::Click, mediation, 0, adNetwork, mRewardPlaceID);
}

void AdsManager::OnDestroy() {
    // Nothing will come from this manager's network any more: answer what it
    // holds, as a show that failed, and give the sound and the clock back.
    Callback inter = std::move(mInterstitialAdCallback);
    Callback displayed = std::move(mInterstitialAdDisplayedCallback);
    Callback reward = std::move(mRewardedAdCallback);
    mInterstitialAdCallback = nullptr;
    mInterstitialAdDisplayedCallback = nullptr;
    mRewardedAdCallback = nullptr;
    // Taken before the flags are lowered. A manager with no full-screen request in flight leaves
    // the sound, the time scale and the overlay alone.
    const bool wasFullScreenUp = interstitialAdShowing || rewardAdShowing;
    const bool earned = mHaveRewarded;
    interstitialAdShowing = false;
    rewardAdShowing = false;
    if (wasFullScreenUp) {
        RestoreFullScreen();
        API::ActiveLoading(false);
    }
    Call(displayed, false);
    Call(inter, true);
    // If the manager goes during the frame the close handler waits, a reward already reported is
    // still passed on as true. Empty callbacks are skipped by Call.
    Call(reward, earned);
}
