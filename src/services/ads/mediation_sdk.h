#pragma once

#include "services/ads/sdk_event.h"

#include <optional>
#include <string>
#include <vector>

// Stand-in for the ad mediation service's SDK: one agent that starts with an
// app key, serves a banner, interstitials and rewarded videos (loaded on
// request when manual loading is on), and reports each impression's revenue.
// The service picks the network itself and names it in every event. Its
// events are handed to the frame loop: they run on the main thread, on a
// later frame than the call that caused them. Main thread only.
namespace services::mediation {

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerPosition { Top, Bottom };

struct BannerSize {
    int width = 320;
    int height = 50;
    bool isAdaptive = false;
    static BannerSize Standard() { return {}; }
    static BannerSize Large() { return {320, 90, false}; }
    static BannerSize Rectangle() { return {300, 250, false}; }
    static BannerSize Smart() { return {0, 50, false}; }
};

struct AdInfo {
    std::string adUnit;
    std::string adNetwork;
};

struct AdError {
    int code = 0;
    std::string description;
};

struct ImpressionData {
    std::string adUnit;
    std::string adNetwork;
    std::optional<double> revenue;
};

struct MediationEvents {
    SdkEvent<> OnSdkInitializationCompleted;

    SdkEvent<AdInfo> BannerOnAdLoaded;
    SdkEvent<AdError> BannerOnAdLoadFailed;
    SdkEvent<AdInfo> BannerOnAdClicked;
    // The banner came on screen, and left it.
    SdkEvent<AdInfo> BannerOnAdScreenPresented;
    SdkEvent<AdInfo> BannerOnAdScreenDismissed;

    SdkEvent<AdInfo> InterstitialOnAdReady;
    SdkEvent<AdError> InterstitialOnAdLoadFailed;
    SdkEvent<AdInfo> InterstitialOnAdClicked;
    SdkEvent<AdInfo> InterstitialOnAdOpened;
    SdkEvent<AdError, AdInfo> InterstitialOnAdShowFailed;
    SdkEvent<AdInfo> InterstitialOnAdClosed;

    // A manual rewarded load that filled, or did not.
    SdkEvent<AdInfo> RewardedOnAdReady;
    SdkEvent<AdError> RewardedOnAdLoadFailed;
    SdkEvent<AdInfo> RewardedOnAdOpened;
    SdkEvent<AdInfo> RewardedOnAdClosed;
    SdkEvent<AdInfo> RewardedOnAdRewarded;
    SdkEvent<AdError, AdInfo> RewardedOnAdShowFailed;
    SdkEvent<AdInfo> RewardedOnAdClicked;

    SdkEvent<ImpressionData> ImpressionDataReady;
};

class Agent {
public:
    static MediationEvents& Events();

    // Starts the service; initialisation completes on a later frame when the
    // settings let it, else never. An empty app key never initialises.
    static void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits);
    static bool isInitialised();
    static void SetUserId(const std::string& userId);
    static const std::string& userId();
    static void SetManualLoadRewardedVideo(bool isManual);
    static void ShouldTrackNetworkState(bool isTracking);
    static void InitAdQuality(const std::string& appKey);
    static void OnApplicationPause(bool isPaused);
    static bool isPaused();
    static float DeviceScreenWidth();

    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();
    static bool isBannerVisible();

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();

    static void LoadRewardedVideo();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();
};

} // namespace services::mediation
