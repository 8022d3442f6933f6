/*
 * Keeps one app-open ad loaded and shows it on request. Start takes the ids from the settings and
 * must have run before a load can find any; it requests no ad itself, so the first LoadAd has to
 * come from a caller. LoadRoutine requests the id at indexAdsOpen, and OnLoaded either keeps the
 * ad or moves to the next id and tries again. ShowAdIfAvailable attaches the handlers just before
 * the show, and when the ad closes or fails they drop it and load another.
 */
#include "ads/fake/app_open_ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/time/time.h"
#include "services/analytics/analytics_service.h"

#include "ads/api/api.h"
#include "ads/managers/ad_sound_and_time.h"
#include "ads/managers/admob_manager.h"
#include "game/state/game_data.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// The starting lastTimeAdShowed of -10 matches this gap: at time 0 the difference is 10, which is
// not below 10, so the first show is not held back.
constexpr float kMinSecondsBetweenShows = 10.0f;
constexpr float kSplashLimitSec = 5.0f;
constexpr float kWrapPauseSec = 0.2f;

} // namespace

int AppOpenAdManager::CurrentCohortDay() {
    return AdmobManager::CurrentCohortDay();
}

int AppOpenAdManager::CurrentPlayDay() {
    return AdmobManager::CurrentPlayDay();
}

std::string AppOpenAdManager::PlacementName() const {
    // The name is used for log lines here; the placement does not change which ids are requested.
    return appOpenPlacement == AppOpenPlacement::app_open_ads ? "app_open_ads" : "app_open_resume";
}

void AppOpenAdManager::Start() {
    // This comes before the settings check, so it is done even when there are no settings.
    AdmobManager::CountPlayDay(AdmobManager::TodayKey());
    API* api = API::Find();
    varnelSettings = api != nullptr ? api->GetVarnelSettings() : nullptr;
    if (!varnelSettings) {
        return;
    }
    // Only the first group is used. The emptiness check is needed because front() on an empty
    // vector is undefined.
    adsIds = varnelSettings->admobAppOpenID.empty() ? std::vector<std::string>{}
                                                    : varnelSettings->admobAppOpenID.front().adsIds;
    // The flag is raised after the limit whether or not an ad was shown; LoadRoutine reads it when
    // it wraps to the first id.
    StartCoroutine([this]() -> engine::Routine {
        co_await engine::WaitForSecondsRealtime(kSplashLimitSec);
        engine::Debug::Log("AppOpenAdManager: splAdsShowed true on limit");
        splAdsShowed = true;
    });
}

void AppOpenAdManager::LoadAd() {
    // Only LoadAd clears the count. The retries in OnLoaded start LoadRoutine directly, so the
    // count carries on through a run of failures.
    failuresInARow = 0;
    StartCoroutine([this]() { return LoadRoutine(); });
}

engine::Routine AppOpenAdManager::LoadRoutine() {
    // Leaving here also protects the clamp below, whose upper bound would be -1 for an empty list.
    if (adsIds.empty()) {
        engine::Debug::LogError(
            fmt::format("AppOpenAdManager: No ads found for placement: {}", PlacementName()));
        co_return;
    }
    // The index has run past the last id: with two ids, failures take it from 0 to 1 to 2, and 2
    // goes back to 0. The pause keeps a list of failing ids from being requested again without a
    // break.
    if (indexAdsOpen >= static_cast<int>(adsIds.size())) {
        engine::Debug::Log(fmt::format("AppOpenAdManager: No ads found for placement: {}", PlacementName()));
        indexAdsOpen = 0;
        if (splAdsShowed) {
            co_await engine::NextFrame{};
        }
        co_await engine::WaitForSecondsRealtime(kWrapPauseSec);
    }
    // The index is a public field, so it is bounded again after the waits and right before it is
    // used.
    indexAdsOpen = std::clamp(indexAdsOpen, 0, static_cast<int>(adsIds.size()) - 1);
    engine::Debug::Log(fmt::format("AppOpenAdManager: Requesting ad:{}", PlacementName()));
    // The answer can arrive after this component is gone, so the callback holds a Ref and drops
    // the answer in that case.
    engine::Ref<AppOpenAdManager> self(this);
    services::adnetwork::AppOpenAd::Load(adsIds[indexAdsOpen], {}, [self](auto ad, auto error) {
        if (AppOpenAdManager* manager = self.Get()) {
            manager->OnLoaded(std::move(ad), std::move(error));
        }
    });
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<services::adnetwork::AppOpenAd> ad,
                                std::optional<services::adnetwork::AdError> error) {
    if (error || !ad) {
        engine::Debug::Log(fmt::format("AppOpenAdManager: Failed to load the ad {0}. (reason: {1})",
                                       PlacementName(), error ? error->message : "no ad"));
        // With a limit of 5, failures one to four each start another request and the fifth stops.
        // For two ids the requests go to 0, 1, 0, 1, 0, and the index stays at 1 for the next
        // LoadAd.
        ++indexAdsOpen;
        // The ids cycle, but not for ever: the next LoadAd starts a new budget.
        if (++failuresInARow < kMaxFailuresInARow) {
            StartCoroutine([this]() { return LoadRoutine(); });
        }
        return;
    }
    engine::Debug::Log(
        fmt::format("AppOpenAdManager: Load ads successfully - placement: {}", PlacementName()));
    ads_open = std::move(ad);
    // The next load starts from the first id again, whichever id filled this time.
    indexAdsOpen = 0;
    failuresInARow = 0;
}

// The ad is destroyed explicitly before the reference is dropped, since other holders of the
// shared pointer could keep it alive. With no ad in hand this does nothing.
void AppOpenAdManager::Forget() {
    if (ads_open) {
        ads_open->Destroy();
    }
    ads_open.reset();
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> onAdClose) {
    (void)onAdClose;
    if (engine::Time::time() - lastTimeAdShowed < kMinSecondsBetweenShows || !IsAdAvailable()) {
        return;
    }
    // In the editor the overlay takes the place of the real ad, and the loaded ad stays in hand.
    if (API::IsEditor()) {
        if (API* api = API::Find()) {
            api->ShowAdsFake(API::FakeAd::app_open, [](bool) {});
        }
        return;
    }
    engine::Ref<AppOpenAdManager> self(this);
    // Wraps a handler so that it passes on whatever arguments the event gives, but runs only while
    // the manager still exists.
    auto with = [self](auto call) {
        return [self, call](auto&&... args) {
            if (AppOpenAdManager* m = self.Get()) {
                call(*m, args...);
            }
        };
    };
    ads_open->OnAdFullScreenContentOpened.Add(with([](AppOpenAdManager& m) { m.SetUpGameForAds(true); }));
    ads_open->OnAdPaid.Add(
        with([](AppOpenAdManager& m, const services::PaidValue& v) { m.HandlePaidEvent(v); }));
    // The ad is forgotten before the next load starts, so IsAdAvailable answers false until a new
    // one arrives. From the first close on, the placement is the resume one.
    ads_open->OnAdFullScreenContentClosed.Add(with([](AppOpenAdManager& m) {
        m.SetUpGameForAds(false);
        m.Forget();
        m.appOpenPlacement = AppOpenPlacement::app_open_resume;
        m.LoadAd();
    }));
    ads_open->OnAdFullScreenContentFailed.Add(with([](AppOpenAdManager& m,
                                                      const services::adnetwork::AdError& e) {
        m.SetUpGameForAds(false);
        engine::Debug::Log(fmt::format("AppOpenAdManager: Failed to present the ad (reason: {})", e.message));
        m.Forget();
        m.LoadAd();
    }));
    // The gap is counted from the moment of the show, not from the close.
    lastTimeAdShowed = engine::Time::time();
    ads_open->Show();
}

void AppOpenAdManager::SetUpGameForAds(bool adsShow) {
    if (adsShow) {
        AdSoundAndTime::StopGameForAd(&timeScaleBeforAds);
    } else {
        AdSoundAndTime::ResumeGameAfterAd(timeScaleBeforAds);
    }
}

void AppOpenAdManager::HandlePaidEvent(const services::PaidValue& args) {
    // The value comes in millionths of the currency unit: 2500000 becomes 2.5.
    const double revenue = static_cast<double>(args.valueMicros) / 1'000'000.0;
    // Levels are reported one higher than the stored number, so 4 is sent as 5; without game data
    // the level is 1.
    const int level = GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() + 1 : 1;
    // The paid value's own currency, whatever the network pays in.
    services::AnalyticsService::LogEvent("ad_revenue_sdk", {{"level", std::to_string(level)},
                                                            {"ad_platform", std::string("admob")},
                                                            {"ad_format", std::string("appopen")},
                                                            {"currency", args.currencyCode},
                                                            {"value", revenue}});
    services::AnalyticsService::LogEvent("ad_impression_admob", {{"ad_platform", std::string("admob")},
                                                                 {"ad_format", std::string("appopen")},
                                                                 {"currency", args.currencyCode},
                                                                 {"value", revenue}});
}
