#pragma once

#include "engine/routines/routine.h"
#include "services/ads/ad_network_sdk.h"

#include "ads/managers/ads_manager.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The ad manager over the ad network's SDK: the normal banner, the
// collapsible banner, interstitials, rewarded ads and app-open ads. The ad
// unit ids come from the settings asset (interstitial and app-open ids in
// placement groups), the intervals and switches from the remote values.
// A failed load moves to the group's next id and retries at once, within the
// base's budget of five in a row; a show request with nothing loaded and
// nothing loading starts again.
//
// The SDK raises its events on the main thread; every handler holds the
// manager weakly and does nothing once it is gone.
class AdmobManager : public AdsManager {
public:
    using AppOpenPlacement = ::AppOpenPlacement;
    using AdFormat = TrackingManagerCustom::AdFormatTracking;

    std::vector<std::string> bannerIDs;
    std::vector<AdsInterIdsGroup> interstitialIDs;
    std::vector<std::string> rewardVideoIDs;
    std::unique_ptr<services::adnetwork::BannerView> bannerView;
    std::shared_ptr<services::adnetwork::InterstitialAd> interstitial;
    std::shared_ptr<services::adnetwork::RewardedAd> rewardedAd;
    int retryAttemptAppOpen = 0;
    int maxRetryAttemptAppOpen = 5;
    int indexAdsOpen = 0;
    float timeScaleBeforAds = 1.0f;
    std::vector<AdsIdsGroup> appOpenAdIds;
    std::shared_ptr<services::adnetwork::AppOpenAd> appOpenAd;
    bool _isShowAppOpenInResumePosition = true;
    std::vector<std::string> collapsibleBannerIDs;
    std::unique_ptr<services::adnetwork::BannerView> collapsibleBannerView;
    LocationTracking mCollapsibleBannerPlaceID = LocationTracking::none;
    BannerPosition mCollapsibleBannerPosition = BannerPosition::Bottom;
    int currentBannerIndexID = 0;
    bool useAdaptive = false;
    int currentInterIndexID = 0;
    // The id count of the group the interstitial index last moved in.
    int lengthOfAdId = 0;
    int currentRewardIndexID = 0;
    // When the app-open ad in hand stops being shown, on the monotonic clock
    // (seconds); a change of the wall clock does not move it.
    double _expireTime = 0.0;
    float appOpenInterval = 10.0f;
    float _lastTimeShowAppOpen = 0.0f;
    std::optional<AdsIdsGroup> unitIdAppOpen;
    bool appOpenAdsLoading = false;
    int lengthOfAppOpenID = 0;
    bool isLoadResume = false;
    int currentCollapsibleBannerIndexID = 0;
    bool isExpandedCollapsibleAd = false;
    std::map<std::string, std::any> collapsibleBannerDictTracking;
    int retryAttemptCollapsibleBanner = 0;
    int maxRetryAttemptCollapsibleBanner = 5;
    float collapsibleBannerInterval = 10.0f;
    float lastTimeShowCollapsibleBanner = 0.0f;
    bool isCollapsibleBannerLoading = false;

    // How long a loaded app-open ad may be shown.
    static constexpr double kAppOpenValiditySec = 4.0 * 3600.0;
    // The clock of the app-open validity: monotonic seconds. Tests replace it.
    std::function<double()> monotonicClock;

    // Set-up and banners.
    void InitStart() override;
    void Init() override;
    engine::Routine WaitFirebase() override;
    void LoadBannerAdInit(BannerPosition position) override;
    void ShowAdsBanner(BannerPosition position, LocationTracking location,
                       const AddingTracking* addingTracking = nullptr) override;
    void HideAdsBanner() override;
    virtual void ShowCollapsibleAdsBanner(BannerPosition position, LocationTracking bannerPlaceID,
                                          const AddingTracking* addingTracking = nullptr);
    virtual void HideCollapsibleAdsBanner();
    void LoadCollapsibleBanner(BannerPosition position);
    void ResetTimeShowCollapsibleBanner();
    virtual bool CanShowCollapsibleBannerHaveTimeInterval() const;
    bool isIntervalShowCollapsibleBanner() const;
    bool CanShowCollapsibleBannerNotTimeInterval() const;
    bool CanLoadCollapsibleBanner() const;
    void CollapsibleBannerAdLoadedEvent(const std::string& adNetwork = "");
    void CollapsibleBannerAdImpressionEvent(const std::string& adNetwork = "");
    void SetId();
    void LoadAds();

    // The play-day counter: "CurrentPlayDay" holds the key of the last day
    // played, "CurrentCohortDay" how many days were played after the first
    // (0 on the first, -1 before it).
    static int CurrentPlayDay();
    static void SetCurrentPlayDay(int value);
    static int CurrentCohortDay();
    static void SetCurrentCohortDay(int value);
    // Whole local days since the epoch: a key that grows by one every day,
    // also from the 31st of December to the 1st of January.
    static int TodayKey();
    // Counts a new play day when todayKey is past the stored one.
    static void CountPlayDay(int todayKey);

    // Interstitials and rewarded ads.
    bool IsInterAdReady(bool withInterval = true) override;
    void LoadInterstitialInit() override;
    void ShowAdsInterstitial(Callback callback, Callback displayedCallBack, LocationTracking interPlaceID,
                             const AddingTracking* addingTracking = nullptr,
                             bool showWithInterval = true) override;
    bool IsRewardAdReady() override;
    void LoadRewardAdInit() override;
    void ShowAdsReward(Callback callback, ButtonName buttonName) override;
    std::optional<AdsInterIdsGroup> FindIdAdInterstitial();
    void HandleInterAdsId();
    void HandleRewardAdsId();

    // App-open ads. The start-up sequence calls the availability, show and
    // resume-reload operations; a test stands in for the network through them.
    virtual bool IsAppOpenAdAvailable() const { return appOpenAd != nullptr; }
    bool CanShowAppOpenHaveTimeInterval() const;
    bool CanShowAppOpenNotTimeInterval() const;
    bool CanLoadAppOpen() const;
    bool isIntervalShowAppOpen() const;
    void ResetTimeShowAppOpen();
    void LoadAppOpenAd();
    void LoadAppOpenAdInit();
    std::optional<AdsIdsGroup> FindIdAdAppOpen();
    virtual void ShowAdIfAvailable();
    void OnAppStateChanged(services::adnetwork::AppState state);
    bool CheckLoadResumeAOA() const { return isLoadResume; }
    virtual void ReloadAOAWithResumeID();
    void SetUpGameForAds(bool adsShow);
    // An app-open ad of this manager is on screen (or about to be).
    bool IsAppOpenShowing() const { return appOpenAdShowing; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine WaitLoadAds();
    engine::Routine WaitLoadBanner();
    void LoadCollapsibleBannerInit(BannerPosition position);
    // Drops the collapsible view, and its load with it.
    void ForgetCollapsibleBanner();
    void ReportPaid(AdFormat format, const services::PaidValue& value,
                    const services::adnetwork::ResponseInfo& info);
    // Loads the full-screen ad of type TAd (the SDK's interstitial, rewarded
    // or app-open ad) at index of ids, starting again at the first id when
    // the index is past the end, and hands the answer to onLoaded while this
    // manager lives. The formats differ only in the ids, the index and what
    // they do with the answer.
    template <class TAd, class TOnLoaded>
    void LoadFullScreenAt(const std::vector<std::string>& ids, int& index, TOnLoaded onLoaded);
    // Reports the paid events of a loaded full-screen ad as revenue of format.
    void ReportPaidOf(const std::shared_ptr<services::adnetwork::FullScreenAd>& ad, AdFormat format);
    void OnInterstitialLoaded(const AdsInterIdsGroup& group,
                              std::shared_ptr<services::adnetwork::InterstitialAd> ad,
                              std::optional<services::adnetwork::AdError> error);
    void OnRewardedLoaded(std::shared_ptr<services::adnetwork::RewardedAd> ad,
                          std::optional<services::adnetwork::AdError> error);
    void OnAppOpenLoaded(const AdsIdsGroup& group, std::shared_ptr<services::adnetwork::AppOpenAd> ad,
                         std::optional<services::adnetwork::AdError> error);
    void DestroyAppOpenAd();
    double MonotonicNow() const;

    int appStateListener = 0;
    bool isBannerLoaded = false;
    bool appOpenAdShowing = false;
    bool hasStoppedGame = false;
};

template <class TAd, class TOnLoaded>
void AdmobManager::LoadFullScreenAt(const std::vector<std::string>& ids, int& index, TOnLoaded onLoaded) {
    if (index >= static_cast<int>(ids.size())) {
        index = 0;
    }
    engine::Ref<AdmobManager> self(this);
    TAd::Load(ids[index], services::adnetwork::AdRequest{},
              [self, onLoaded = std::move(onLoaded)](std::shared_ptr<TAd> ad,
                                                     std::optional<services::adnetwork::AdError> error) {
                  if (AdmobManager* manager = self.Get()) {
                      onLoaded(*manager, std::move(ad), std::move(error));
                  }
              });
}
