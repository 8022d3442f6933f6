// The ad network manager's app-open ads: at the start of the game and on the
// return to it from another application.
#include "engine/core/log.h"
#include "engine/time/time.h"

#include "ads/api/api.h"
#include "ads/managers/ad_id_groups.h"
#include "ads/managers/ad_sound_and_time.h"
#include "ads/managers/admob_manager.h"
#include "ads/managers/weak_handler.h"
#include "game/remote/firebase_remote.h"

#include <fmt/format.h>

namespace {

using namespace services::adnetwork;
using Tracking = TrackingManagerCustom;
using Format = TrackingManagerCustom::AdFormatTracking;
using State = TrackingManagerCustom::AdState;
constexpr TrackingManagerCustom::AdMediation kAdmob = TrackingManagerCustom::AdMediation::admob;

const char* PlacementName(AppOpenPlacement placement) {
    return placement == AppOpenPlacement::app_open_ads ? "app_open_ads" : "app_open_resume";
}

} // namespace

bool AdmobManager::isIntervalShowAppOpen() const {
    // Unscaled time keeps running while an ad holds the time scale at 0. With an interval of 30
    // and a last mark at 100, showing is allowed again from 130.
    return engine::Time::unscaledTime() - _lastTimeShowAppOpen >= appOpenInterval;
}

// Called when an ad closes, so the interval runs from the end of one ad to the start of the next.
void AdmobManager::ResetTimeShowAppOpen() {
    _lastTimeShowAppOpen = engine::Time::unscaledTime();
}

bool AdmobManager::CanShowAppOpenHaveTimeInterval() const {
    return CanShowAppOpenNotTimeInterval() && isIntervalShowAppOpen();
}

bool AdmobManager::CanShowAppOpenNotTimeInterval() const {
    // No app-open ad over another full-screen ad, whoever shows it.
    return adsInitializationCompleted && API::CanShowAppOpen() && !API::HaveInterOrRewardShowing() &&
           !API::HaveNativeFullShowing();
}

// An ad in hand blocks loading, which is why the paths that want a new one call DestroyAppOpenAd
// first.
bool AdmobManager::CanLoadAppOpen() const {
    return adsInitializationCompleted && !appOpenAdsLoading && retryAttemptAppOpen < maxRetryAttemptAppOpen &&
           appOpenAd == nullptr && API::CanShowAppOpen() && IsAdRequestAllowed();
}

// Picks the id group for the next load. The resume group is used once
// isShowAppOpenOrInterStartGame is set, or when neither remote flag asks for a start ad, which
// includes having no remote config. Otherwise the start group is used, with the resume group in
// its place if it has no ids. There is no replacement the other way: when the resume group is
// wanted but empty, the answer is nullopt.
std::optional<AdsIdsGroup> AdmobManager::FindIdAdAppOpen() {
    const UsableIdGroups usable = FindUsableIdGroups(appOpenAdIds, AppOpenPlacement::app_open_ads,
                                                     "Ad Unit Id App Open Start Game is Null",
                                                     "Ad Unit Id App Open Resume Game is Null");
    const int startGroup = usable.start;
    const int resumeGroup = usable.other;
    const auto* remote = Varnel::FirebaseService::FirebaseRemote::IsInstanceValid()
                             ? Varnel::FirebaseService::FirebaseRemote::Instance()
                             : nullptr;
    const bool isSplashAppOpen = remote != nullptr && remote->GetApiInfor().ShowAppOpenSplash;
    const bool isAfterRefusedInter =
        remote != nullptr && remote->GetApiInfor().ShowAOAWhenLoadFailInterStartGame;
    int chosen = -1;
    if (API::isShowAppOpenOrInterStartGame || (!isSplashAppOpen && !isAfterRefusedInter)) {
        if (resumeGroup >= 0) {
            engine::Debug::Log(fmt::format("Debug Admob Appopen : indexIdResume: {}", resumeGroup));
            isLoadResume = true;
            chosen = resumeGroup;
        } else {
            engine::Debug::Log("Debug Admob Appopen : indexIdResume: Null");
        }
    } else if (startGroup >= 0) {
        engine::Debug::Log(fmt::format("Debug Admob Appopen : indexIdStart: {}", startGroup));
        chosen = startGroup;
    } else if (resumeGroup >= 0) {
        engine::Debug::Log("Debug Admob Appopen : indexIdStart: null -> Replace = indexIdResume");
        chosen = resumeGroup;
    }
    if (chosen < 0) {
        return std::nullopt;
    }
    lengthOfAppOpenID = static_cast<int>(appOpenAdIds[chosen].adsIds.size());
    // The group is returned by value, so the caller's copy does not depend on the list staying
    // unchanged.
    return appOpenAdIds[chosen];
}

// Starts a load within the retry budget. With a maximum of 3, three failing attempts raise the
// counter to 3; the call after the third failure then loads nothing and resets it to 0, so a later
// call starts a new budget. The same reset happens when CanLoadAppOpen refuses for another reason,
// such as an ad already in hand.
void AdmobManager::LoadAppOpenAd() {
    if (appOpenAdsLoading) {
        return;
    }
    if (retryAttemptAppOpen < maxRetryAttemptAppOpen && CanLoadAppOpen()) {
        // Raised before the request goes out, so further calls return at the top until the answer
        // lowers it.
        appOpenAdsLoading = true;
        ++retryAttemptAppOpen;
        LoadAppOpenAdInit();
        return;
    }
    retryAttemptAppOpen = 0;
    appOpenAdsLoading = false;
}

void AdmobManager::DestroyAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void AdmobManager::LoadAppOpenAdInit() {
    DestroyAppOpenAd();
    unitIdAppOpen = FindIdAdAppOpen();
    if (!unitIdAppOpen) {
        // With no usable group no answer will come, so the flag is lowered here; left up, it would
        // make later LoadAppOpenAd calls return at once.
        appOpenAdsLoading = false;
        return;
    }
    // The group is captured by value, so the answer is logged under the placement it was requested
    // for, even if unitIdAppOpen changes meanwhile.
    LoadFullScreenAt<AppOpenAd>(unitIdAppOpen->adsIds, indexAdsOpen,
                                [group = *unitIdAppOpen](AdmobManager& manager, std::shared_ptr<AppOpenAd> ad,
                                                         std::optional<AdError> error) {
                                    manager.OnAppOpenLoaded(group, std::move(ad), std::move(error));
                                });
}

void AdmobManager::OnAppOpenLoaded(const AdsIdsGroup& group, std::shared_ptr<AppOpenAd> ad,
                                   std::optional<AdError> error) {
    if (error || !ad) {
        engine::Debug::Log(fmt::format("Debug Admob Appopen : Failed to load the ad {0}. (reason: {1})",
                                       PlacementName(group.placement), error ? error->message : "no ad"));
        // The flag must be down before LoadAppOpenAd is called, or the retry would return at once.
        // The retry goes to the next index, and the chain ends when the budget is spent.
        appOpenAdsLoading = false;
        ++indexAdsOpen;
        LoadAppOpenAd();
        return;
    }
    engine::Debug::Log(fmt::format("Debug Admob Appopen : Load ads successfully - placement: {}",
                                   PlacementName(group.placement)));
    // The deadline is on the same clock that ShowAdIfAvailable compares it with.
    _expireTime = MonotonicNow() + kAppOpenValiditySec;
    retryAttemptAppOpen = 0;
    appOpenAdsLoading = false;
    // From the first successful load on, FindIdAdAppOpen chooses the resume group.
    API::isShowAppOpenOrInterStartGame = true;
    appOpenAd = std::move(ad);

    // The handlers belong to this one ad, so each newly loaded ad gets its own set. They hold the
    // manager through a Ref rather than a plain pointer.
    engine::Ref<AdmobManager> self(this);
    AppOpenAd& held = *appOpenAd;
    ReportPaidOf(appOpenAd, Format::app_open);
    held.OnAdImpressionRecorded.Add(WeakHandler<AdmobManager>(
        self, [](AdmobManager&) { engine::Debug::Log("App open ad recorded an impression."); }));
    held.OnAdClicked.Add(WeakHandler<AdmobManager>(self, [](AdmobManager&) {
        engine::Debug::Log("App open ad was clicked.");
        Tracking::TrackingAd(Format::app_open, State::Click, kAdmob, 0, "None");
    }));
    held.OnAdFullScreenContentOpened.Add(WeakHandler<AdmobManager>(self, [](AdmobManager& m) {
        engine::Debug::Log("App open ad full screen content opened.");
        // The game stops when the ad reports that it has opened, not when Show is called, so an ad
        // that fails to open does not stop it.
        m.SetUpGameForAds(true);
        Tracking::TrackingAd(Format::app_open, State::ShowSuccess, kAdmob, 0, "None");
    }));
    held.OnAdFullScreenContentClosed.Add(WeakHandler<AdmobManager>(self, [](AdmobManager& m) {
        engine::Debug::Log("App open ad full screen content closed.");
        Tracking::TrackingAd(Format::app_open, State::Close, kAdmob, 0, "None");
        // The order matters from here on: the showing flag is cleared and the game resumed first,
        // then the counters are reset and the ad destroyed, because LoadAppOpenAd refuses while an
        // ad is held.
        m.appOpenAdShowing = false;
        m.SetUpGameForAds(false);
        m.indexAdsOpen = 0;
        m.ResetTimeShowAppOpen();
        m.retryAttemptAppOpen = 0;
        m.appOpenAdsLoading = false;
        m.DestroyAppOpenAd();
        m.LoadAppOpenAd();
    }));
    held.OnAdFullScreenContentFailed.Add(
        WeakHandler<AdmobManager, AdError>(self, [](AdmobManager& m, AdError e) {
            engine::Debug::LogError(
                fmt::format("App open ad failed to open full screen content with error : {}", e.ToString()));
            Tracking::TrackingAd(Format::app_open, State::ShowFailed, kAdmob, 0, "None");
            // Without this the flag set before Show would block later shows. The interval is not
            // restarted, since no ad was seen.
            m.appOpenAdShowing = false;
            m.SetUpGameForAds(false);
            m.appOpenAdsLoading = false;
            // The failed ad cannot be shown again: it goes, so the next load may come.
            m.DestroyAppOpenAd();
            m.LoadAppOpenAd();
        }));
}

void AdmobManager::ShowAdIfAvailable() {
    // The request is tracked before the checks, so refused requests are counted too.
    Tracking::TrackingAd(Format::app_open, State::RequestShow, kAdmob, 0, "None");
    if (!CanShowAppOpenHaveTimeInterval() || interstitialAdShowing || rewardAdShowing || appOpenAdShowing) {
        return;
    }
    if (appOpenAd && MonotonicNow() <= _expireTime && appOpenAd->CanShowAd()) {
        if (API::IsEditor()) {
            if (API* api = API::Find()) {
                engine::Ref<AdmobManager> self(this);
                // Closing the overlay only restarts the interval; the loaded ad is kept for the
                // next request.
                api->ShowAdsFake(API::FakeAd::app_open, [self](bool) {
                    if (AdmobManager* m = self.Get()) {
                        m->ResetTimeShowAppOpen();
                    }
                });
            }
            return;
        }
        // Set before Show so that another request cannot show the same ad twice; the close and
        // failure handlers clear it.
        appOpenAdShowing = true;
        appOpenAd->Show();
        return;
    }
    // Nothing in hand, or what is in hand has expired: it goes, and a fresh one is loaded.
    if (appOpenAd) {
        // This is also reached when CanShowAd answers false before the deadline.
        engine::Debug::Log("Debug Admob Appopen : the ad in hand has expired; loading another");
        DestroyAppOpenAd();
        retryAttemptAppOpen = 0;
        appOpenAdsLoading = false;
    }
    // This only loads. The ad is not shown when it arrives, but at the next ShowAdIfAvailable call
    // that passes the checks.
    LoadAppOpenAd();
}

void AdmobManager::OnAppStateChanged(AppState state) {
    engine::Debug::Log(fmt::format("App State changed to : {}",
                                   state == AppState::Foreground ? "Foreground" : "Background"));
    // A return to the foreground shows an ad only while _isShowAppOpenInResumePosition is set;
    // going to the background is just logged.
    if (state == AppState::Foreground && _isShowAppOpenInResumePosition) {
        ShowAdIfAvailable();
    }
}

// Drops the ad in hand and loads again with a fresh budget. The group is still chosen by
// FindIdAdAppOpen, so the resume ids are used only when its conditions lead to them.
void AdmobManager::ReloadAOAWithResumeID() {
    retryAttemptAppOpen = 0;
    appOpenAdsLoading = false;
    DestroyAppOpenAd();
    LoadAppOpenAd();
}

void AdmobManager::SetUpGameForAds(bool adsShow) {
    // Only what a stop recorded is given back: a failed show that never
    // opened leaves the clock alone, and a second stop keeps the first scale.
    if (adsShow && !hasStoppedGame) {
        // A second stop would read a scale of 0 and save it over the first, and the resume would
        // then leave the game standing still.
        AdSoundAndTime::StopGameForAd(&timeScaleBeforAds);
        hasStoppedGame = true;
    } else if (!adsShow && hasStoppedGame) {
        AdSoundAndTime::ResumeGameAfterAd(timeScaleBeforAds);
        hasStoppedGame = false;
    }
}
