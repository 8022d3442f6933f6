#pragma once

#include "engine/routines/routine.h"
#include "services/ads/ad_network_sdk.h"

#include "ads/consent/varnel_settings.h"
#include "toolkit/core/singleton_component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A standalone app-open ad manager over the ad network: it keeps one ad of
// the settings' first app-open group in hand, cycling through its ids on
// failures (at most kMaxFailuresInARow in a row, with a pause at each wrap),
// shows it at most every 10 s of game time, and loads the next after each
// show. Time and sound stop while it shows.
class AppOpenAdManager : public SingletonComponent<AppOpenAdManager> {
public:
    enum class AppOpenPlacement { app_open_ads = 0, app_open_resume = 1 };
    static constexpr const char* LOG_TAG = "AppOpenAdManager";
    static constexpr int kMaxFailuresInARow = 5;

    std::shared_ptr<VarnelSettings> varnelSettings;
    float timeScaleBeforAds = 1.0f;
    AppOpenPlacement appOpenPlacement = AppOpenPlacement::app_open_ads;
    std::vector<std::string> adsIds;
    bool splAdsShowed = false;
    float lastTimeAdShowed = -10.0f;
    int indexAdsOpen = 0;
    std::shared_ptr<services::adnetwork::AppOpenAd> ads_open;

    bool IsAdAvailable() const { return ads_open != nullptr; }
    void LoadAd();
    void ShowAdIfAvailable(std::function<void()> onAdClose = nullptr);
    void HandlePaidEvent(const services::PaidValue& args);
    void HandleAdDidPresentFullScreenContent() { SetUpGameForAds(true); }
    void SetUpGameForAds(bool adsShow);
    // Days played (0 on the first) and the day key of the last one, shared
    // with the ad network manager.
    static int CurrentCohortDay();
    static int CurrentPlayDay();

protected:
    void Start() override;

private:
    engine::Routine LoadRoutine();
    void OnLoaded(std::shared_ptr<services::adnetwork::AppOpenAd> ad,
                  std::optional<services::adnetwork::AdError> error);
    void Forget();
    std::string PlacementName() const;

    int failuresInARow = 0;
};
