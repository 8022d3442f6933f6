#pragma once

#include "engine/objects/behaviour.h"

#include "ads/consent/varnel_settings.h"
#include "ads/managers/ad_types.h"
#include "ads/tracking/analytic_id.h"
#include "ads/tracking/tracking_manager_custom.h"

#include <functional>
#include <memory>
#include <string>

// The base of the ad managers: the per-format state they share (banner,
// interstitial, rewarded), the load loops with their budget of five attempts
// in a row, the interstitial interval on unscaled time, and the handlers that
// report every ad state, mute the sound around full-screen ads, restore the
// time scale and answer the caller. A subclass supplies the network calls by
// overriding the virtual operations and calls the handlers from its SDK's
// events, on the main thread.
//
// Every callback a show takes is answered exactly once: a handler copies it,
// clears the field, updates the state, then calls it last. A show while one
// of the same kind is in flight is answered false at once. A destroyed
// manager answers what it still holds and gives back sound and time.
class AdsManager : public engine::Behaviour {
public:
    using Callback = std::function<void(bool)>;
    using LocationTracking = AnalyticID::LocationTracking;
    using ButtonName = TrackingManagerCustom::ButtonName;
    using AdMediation = TrackingManagerCustom::AdMediation;
    using AdFormatTracking = TrackingManagerCustom::AdFormatTracking;
    using AdState = TrackingManagerCustom::AdState;

    enum class LogType { Debug = 0, Warning = 1, Error = 2 };

    std::shared_ptr<VarnelSettings> varnelSettings;
    int retryAttemptBanner = 0;
    int maxRetryAttemptBanner = 5;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    LocationTracking mBannerPlaceID = LocationTracking::none;
    AddingTracking bannerDictTracking;
    bool bannerAdShowing = false;
    float interstitialInterval = 30.0f;
    float _lastTimeShowInterstitial = 0.0f;
    int retryAttemptInter = 0;
    int maxRetryAttemptInter = 5;
    LocationTracking mInterPlaceID = LocationTracking::none;
    AddingTracking interDictTracking;
    Callback mInterstitialAdCallback;
    Callback mInterstitialAdDisplayedCallback;
    bool interstitialAdShowing = false;
    bool showInterWithInterval = true;
    int retryAttemptReward = 0;
    int maxRetryAttemptReward = 5;
    ButtonName mRewardPlaceID = ButtonName::None;
    AddingTracking rewardDictTracking;
    Callback mRewardedAdCallback;
    bool mHaveRewarded = false;
    bool rewardAdShowing = false;
    bool adsInitializationCompleted = false;
    // The time scale when a full-screen ad appeared; restored on its close
    // only when an impression recorded it.
    float currentTimescale = 1.0f;
    bool isBannerLoading = false;
    bool interAdsLoading = false;
    bool rewardedAdsLoading = false;

    virtual void InitStart() {}
    // Takes the settings asset from the facade.
    virtual void Init();
    virtual engine::Routine WaitFirebase();
    virtual void LoadBannerAd(BannerPosition position);
    virtual void LoadBannerAdInit(BannerPosition position) { (void)position; }
    virtual void ShowAdsBanner(BannerPosition position, LocationTracking bannerPlaceID,
                               const AddingTracking* addingTracking = nullptr);
    virtual void HideAdsBanner() {}
    // The base has no network: both callbacks answer false at once.
    virtual void ShowAdsInterstitial(Callback callback, Callback displayedCallBack,
                                     LocationTracking interPlaceID,
                                     const AddingTracking* addingTracking = nullptr,
                                     bool showWithInterval = true);
    virtual bool IsInterAdReady(bool withInterval = true);
    virtual bool isIntervalShowInter() const;
    virtual void LoadInterstitial();
    virtual void LoadInterstitialInit() {}
    virtual bool IsRewardAdReady() { return false; }
    virtual void LoadRewardAd();
    virtual void LoadRewardAdInit() {}
    // The base has no network: the callback answers false at once.
    virtual void ShowAdsReward(Callback callback, ButtonName buttonName);

    bool CanShowBanner() const;
    bool CanLoadBanner() const;
    bool CanShowInterNotTimeInterval() const;
    bool CanShowInterHaveTimeInterval() const;
    bool CanLoadInter();
    bool CanLoadRewarded();
    bool HaveBannerAdsShowing() const { return bannerAdShowing; }
    bool HaveInterOrRewardShowing() const { return interstitialAdShowing || rewardAdShowing; }

    void ResetTimeShowInterstitial();
    void AdsLog(const std::string& logContent, LogType maxLogType = LogType::Debug) const;

    void BannerAdLoadedEvent(AdMediation mediation, const std::string& adNetwork);
    void BannerAdLoadFailEvent(AdMediation mediation, const std::string& adNetwork);
    void BannerAdShowFailEvent(AdMediation mediation, const std::string& adNetwork);
    void BannerAdImpressionEvent(AdMediation mediation, const std::string& adNetwork);
    void BannerAdCloseEvent(AdMediation mediation, const std::string& adNetwork);
    void BannerAdClickEvent(AdMediation mediation, const std::string& adNetwork);
    void InterAdLoadedEvent(AdMediation mediation, const std::string& adNetwork);
    void InterAdLoadFailEvent(AdMediation mediation, const std::string& adNetwork);
    void InterAdImpressionEvent(AdMediation mediation, const std::string& adNetwork);
    void InterAdShowFailEvent(AdMediation mediation, const std::string& adNetwork, const std::string& error);
    void InterAdCloseEvent(AdMediation mediation, const std::string& adNetwork);
    void InterAdClickEvent(AdMediation mediation, const std::string& adNetwork);
    void RewardAdLoadedEvent(AdMediation mediation, const std::string& adNetwork);
    void RewardAdLoadFailedEvent(AdMediation mediation, const std::string& adNetwork);
    void RewardAdImpressionEvent(AdMediation mediation, const std::string& adNetwork);
    void RewardAdShowFailedEvent(AdMediation mediation, const std::string& adNetwork,
                                 const std::string& error);
    void RewardAdCloseEvent(AdMediation mediation, const std::string& adNetwork);
    void RewardAdRewardedEvent(AdMediation mediation, const std::string& adNetwork);
    void RewardAdClickedEvent(AdMediation mediation, const std::string& adNetwork);

protected:
    void Start() override;
    void OnDestroy() override;

    // Subclasses' show requests: false when one of the kind is in flight or
    // an app-open ad is on screen (answered false at once here): two
    // full-screen ads never stop the game over each other.
    bool BeginInterstitialRequest(Callback& callback, Callback& displayedCallBack);
    bool BeginRewardRequest(Callback& callback);
    // The show of an interstitial both networks share: takes the request
    // (answered false when one is in flight), reports it, refuses it when
    // none is ready, and otherwise calls show after the loading overlay's
    // wait, once the caller has heard that the ad is displayed.
    void RunInterstitialShow(AdMediation mediation, Callback callback, Callback displayedCallBack,
                             LocationTracking interPlaceID, const AddingTracking* addingTracking,
                             bool showWithInterval, std::function<void(AdsManager&)> show);
    // Answers an interstitial or rewarded request that will not be shown.
    void RefuseInterstitial();
    void RefuseReward();
    // Mutes and records the time scale; restores what an impression recorded.
    void RecordFullScreen();
    void RestoreFullScreen();
    static bool IsAppOpenOnScreen();
    // Ads may be requested (the consent flow allows it).
    static bool IsAdRequestAllowed();

private:
    // The end of an interstitial, shown or not: state settled, the next load
    // started; gives the caller's callback, to be called last.
    Callback EndInterstitial();

    bool hasRecordedTimescale = false;
};
