#pragma once

#include "ads/managers/ads_manager.h"

#include <functional>
#include <string>
#include <vector>

// The ad manager over the mediation service: the normal banner,
// interstitials and rewarded ads, whose network and unit the service picks.
// It starts the service with the settings' app key once the remote values
// are read (the facade calls Init), reports every ad state and impression
// revenue, and passes the application's pause to the service.
class IronScrManager : public AdsManager {
public:
    bool useAdaptiveBanner = false;
    // A banner show has been asked for and not withdrawn.
    bool showBannerOnLoaded = false;

    // Where the user identifier for the service comes from (the attribution
    // service). Empty: the service starts without one, at once.
    static inline std::function<std::string()> userIdSource;
    static constexpr float kMaxWaitUserIdSec = 10.0f;

    void Init() override;
    void LoadBannerAdInit(BannerPosition position) override;
    void ShowAdsBanner(BannerPosition position, LocationTracking location,
                       const AddingTracking* addingTracking = nullptr) override;
    void HideAdsBanner() override;
    void ShowAdsInterstitial(Callback callback, Callback displayedCallBack, LocationTracking interPlaceID,
                             const AddingTracking* addingTracking = nullptr,
                             bool showWithInterval = true) override;
    bool IsInterAdReady(bool withInterval = true) override;
    void LoadInterstitialInit() override;
    bool IsRewardAdReady() override;
    void LoadRewardAdInit() override;
    void ShowAdsReward(Callback callback, ButtonName buttonName) override;

    void SetUserId();
    void SdkInitializationCompletedEvent();
    void AddCallBack();
    static bool IsAdFormat(const std::string& adFormat1, const std::string& adFormat2);

protected:
    void OnApplicationPause(bool pauseStatus) override;
    void OnDestroy() override;

private:
    engine::Routine WaitSetUserId();
    engine::Routine WaitLoadBanner();
    void ImpressionSuccessEvent(const std::string& adUnit, const std::string& adNetwork,
                                std::optional<double> revenue);
    void RemoveCallBacks();

    // (event, handler id) pairs this manager added to the service's events.
    std::vector<std::function<void()>> unsubscribers;
};
