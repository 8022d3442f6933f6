#pragma once

#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "ads/consent/varnel_settings.h"
#include "ads/managers/ad_types.h"
#include "ads/tracking/analytic_id.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/remote/remote_records.h"
#include "toolkit/core/singleton_component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}
class AdsManager;
class AdmobManager;
class CompatAdsManager;

// The one way from the game to the ad and service layer. It decides whether
// ads may show at all (remote rules read, level thresholds reached), routes
// each format to the manager that serves it, shows the loading overlay
// before a full-screen ad, pairs interstitials with a native full-screen ad,
// and relays rewarded results to the caller. In an editor run every ad is a
// fake overlay with a countdown.
//
// Every callback is answered exactly once: no manager, a closed gate or a
// show already in flight answers false at once. An interstitial that is
// shown answers true when it closes, and so does one that fails to show; a
// rewarded ad answers true only when the reward was earned.
//
// The operations are static and reach the instance that lives on the
// services object; the start-up flags are raised by its routines. Main
// thread only.
class API : public SingletonComponent<API> {
public:
    using BannerPosition = ::BannerPosition;
    using AddingTracking = ::AddingTracking;
    using LocationTracking = AnalyticID::LocationTracking;
    using ButtonName = TrackingManagerCustom::ButtonName;

    static inline bool apiStarted = false;
    static inline bool adsConfigLoaded = false;
    static inline bool isFirstOpenTime = false;
    static inline bool isShowAppOpenOrInterStartGame = false;
    static inline int levelStartShowInter = 0;
    static inline int levelStartShowBanner = 0;
    static inline int levelStartShowCollapsibleBanner = 0;
    static inline int levelStartShowNative = 0;
    static inline int levelStartShowPubScaleNative = 0;
    static inline int levelStartShowAppOpen = 0;

    engine::Ref<CompatAdsManager> compatAdsManager;
    std::shared_ptr<VarnelSettings> varnelSettings;
    engine::Ref<AdsManager> adsManager;
    engine::Ref<AdmobManager> admobAdsManager;
    std::function<void(bool)> _onRewardSuccess;
    engine::Ref<engine::GameObject> loadingObj;
    float timeLoadingAds = 1.5f;
    engine::Ref<engine::GameObject> fullScreenAdsFake;
    engine::Ref<engine::GameObject> bannerAdsFake;
    int fakeAppOpenWaitingTime = 3;
    int fakeInterWaitingTime = 6;
    int fakeRewardWaitingTime = 8;
    ApiInfor apiInfo;
    BannerConfig bannerConfig;
    NativeBannerConfig nativeBannerConfig;
    NativeAdFullConfig nativeAdFullConfig;
    int currentCountInterShowNative = 0;
    float currentTimeScale = 1.0f;
    std::function<void(const std::string& token)> EventOnTokenReceived;
    std::function<void(const std::string& message)> EventOnMessageReceived;
    std::string FirebaseMessagingToken;

    // The live facade, or none (without a message).
    static API* Find();

    // Closed until the ad rules are read; then open from the player's
    // unlocked level at or above each threshold.
    static bool CanShowInter();
    static bool CanShowBanner();
    static bool CanShowCollapsibleBanner();
    static bool CanShowNative();
    static bool CanShowPubscaleNative();
    static bool CanShowAppOpen();

    static void ShowFull(std::function<void(bool)> onClosed, LocationTracking location,
                         const AddingTracking* addingTracking = nullptr, bool showWithInterval = true);
    static void ShowFullAdmob(std::function<void(bool)> onClosed, LocationTracking location,
                              const AddingTracking* addingTracking = nullptr, bool showWithInterval = true);
    // onClosed gets true only when the reward was earned.
    static void ShowReward(std::function<void(bool)> onClosed, ButtonName buttonName);
    static void ShowBanner(bool isCollapsibleBanner = false, BannerPosition position = BannerPosition::Bottom,
                           LocationTracking location = LocationTracking::none,
                           const AddingTracking* addingTracking = nullptr);
    static void HideBanner(bool isCollapsibleBanner = false);

    static void ShowNativeBanner(bool isExpandNativeBanner = true, bool isCollapseButtonShow = true,
                                 bool isAutoCollapseNativeBanner = false);
    static void HideNativeBanner();
    static void ExpandNativeBanner(bool isCollapseButtonShow = true);
    static void CollapseNativeBanner();
    static void ShowNativeFullScreen(std::function<void()> successCallback = nullptr);
    static bool IsCanShowNativeFullScreen();

    // The overlay, then onClosed after timeLoadingAds seconds of real time.
    static void ShowLoading(std::function<void()> onClosed);
    static void ActiveLoading(bool active, const std::string& info = "LOADING...");
    static void SetLoadingInfoText(const std::string& info = "LOADING...") { (void)info; }
    static void DisableLoadingWithTime(float time = 0.5f);

    // The ad rules are read and the first manager's service has started.
    static bool IsAdsStarted();
    static bool HaveInterOrRewardShowing();
    static bool HaveNativeFullShowing();
    static bool IsRewardLoaded();
    static bool HasTurnOffInternet();
    static void SetCurrentTimeScale(float value);
    // Sunday 8, Monday 2 ... Saturday 7 (dayOfWeek 0 is Sunday); 0 outside the week.
    static int GetCustomDayOfWeek(int dayOfWeek);

    std::shared_ptr<VarnelSettings> GetVarnelSettings();
    void InitSettings();
    static bool FirstOpen();
    static void SetFirstOpen(bool value);
    static bool CanShowGDPR();
    static void RequestReview();
    static void ApiDebug(const std::string& content);
    static bool IsAndroid() { return true; }
    static bool IsIOS() { return false; }
    static bool IsAmazonStore() { return false; }
    static bool IsEditor();
    static bool IsAppInstalled(const std::string& bundleID);
    static std::string StoreLinkGame();
    static bool NewVersionAvailable();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& message);

    // The fake ad overlays of an editor run; a full-screen fake already on
    // screen answers a second one false at once.
    enum class FakeAd { banner, interstitial, rewarded, app_open };
    void ShowAdsFake(FakeAd adsType, std::function<void(bool)> onClosed);

    // A stand-in for the rewarded ad, for tests of the screens that ask for
    // one: while set, ShowReward hands the request to it instead, and it must
    // answer the callback exactly once. Cleared by ResetFlags.
    using RewardStandIn = std::function<void(std::function<void(bool)> onClosed, ButtonName buttonName)>;
    static inline RewardStandIn rewardStandIn;

    // Clears the process-wide flags and the reward stand-in (a new test world).
    static void ResetFlags();

    // Replaces the singleton's creation step: the facade never registers itself.
    void RegisterInstance() override;

protected:
    void Start() override;

private:
    engine::Routine DataRoutine();
    engine::Routine MessagingRoutine();
    void SetNativeNotifications();
    void ShowInterstitialFrom(AdsManager* manager, std::function<void(bool)> onClosed,
                              LocationTracking location, const AddingTracking* addingTracking,
                              bool showWithInterval);
    void OnShowFullDisplayed(bool success);
    void OnCheckTimeScaleInterClose(bool success);
    void OnInterCloseCallBack(bool success);
    void CallbackRewardVideo(bool success);
    engine::GameObject* LoadingObject();

    engine::Coroutine pendingHide;
};
