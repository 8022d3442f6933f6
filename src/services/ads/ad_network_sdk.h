#pragma once

#include "services/ads/sdk_event.h"
#include "services/ads/simulated_ad.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace services {
class SimulatedBanner;
}

// Stand-in for the ad network's SDK: initialisation, banner views (normal and
// collapsible), interstitial, rewarded and app-open ads loaded by ad unit id,
// paid events, the app-state notifier and the consent service. Everything it
// answers arrives on the main thread on a later frame (see AdSimulation).
// Main thread only.
namespace services::adnetwork {

enum class AdPosition { Top, Bottom };
enum class AppState { Foreground, Background };

struct AdSize {
    int width = 320;
    int height = 50;
    bool isAdaptive = false;
    static AdSize Banner() { return {}; }
    static AdSize AnchoredAdaptive(int width) { return {width, 60, true}; }
};

// A request's extras: a collapsible banner is asked for with "collapsible"
// set to "top" or "bottom".
struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

struct ResponseInfo {
    // The class of the mediation adapter that served the ad; empty when none.
    std::string mediationAdapterClassName;
};

struct InitializationStatus {
    std::string description;
};

struct Reward {
    std::string type = "reward";
    double amount = 1.0;
};

class MobileAds {
public:
    // Events are raised on the main thread once this is switched on. The
    // stand-in always does so; the switch is kept for callers to read.
    static void SetRaiseAdEventsOnMainThread(bool value);
    static bool raiseAdEventsOnMainThread();
    // Answers on a later frame, when the settings let the SDK initialise;
    // otherwise never.
    static void Initialize(std::function<void(InitializationStatus)> onInitialized);
    static bool isInitialized();
};

// The application coming back to the foreground or leaving it.
class AppStateEventNotifier {
public:
    static int AddListener(std::function<void(AppState)> listener);
    static void RemoveListener(int id);
};

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool isVisible() const;
    bool isCollapsible() const { return collapsible; }
    const AdSize& size() const { return adSize; }
    ResponseInfo GetResponseInfo() const;

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<AdError> OnBannerAdLoadFailed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    // A collapsible banner showing expanded, and collapsed again.
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<PaidValue> OnAdPaid;

private:
    void Wire();

    std::string unitId;
    AdSize adSize;
    AdPosition position;
    bool collapsible = false;
    std::shared_ptr<SimulatedBanner> banner;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// What interstitial, rewarded and app-open ads share.
class FullScreenAd {
public:
    virtual ~FullScreenAd();
    // Loaded, not shown yet, not expired, not destroyed.
    bool CanShowAd() const;
    void Destroy();
    ResponseInfo GetResponseInfo() const;
    const std::string& adUnitId() const;

    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdError> OnAdFullScreenContentFailed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<PaidValue> OnAdPaid;

protected:
    explicit FullScreenAd(std::shared_ptr<SimulatedAd> ad);
    void ShowAd(std::string title, std::function<void(Reward)> onEarned);

    std::shared_ptr<SimulatedAd> ad;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadDone = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadDone done);
    void Show();
    explicit InterstitialAd(std::shared_ptr<SimulatedAd> ad) : FullScreenAd(std::move(ad)) {}
};

class RewardedAd : public FullScreenAd {
public:
    using LoadDone = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadDone done);
    // onUserEarnedReward is called when the watch earns the reward.
    void Show(std::function<void(Reward)> onUserEarnedReward);
    explicit RewardedAd(std::shared_ptr<SimulatedAd> ad) : FullScreenAd(std::move(ad)) {}
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadDone = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadDone done);
    void Show();
    explicit AppOpenAd(std::shared_ptr<SimulatedAd> ad) : FullScreenAd(std::move(ad)) {}
};

} // namespace services::adnetwork

// The consent service that comes with the ad network's SDK. The form is
// required on the first start when the settings ask for it, until the player
// has answered it once (kept in the preference store).
namespace services::consent {

struct FormError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "FormError " + std::to_string(code) + ": " + message; }
};

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentInformation {
public:
    // Answers on a later frame: no error, or the service's error.
    static void Update(const ConsentRequestParameters& parameters,
                       std::function<void(std::optional<FormError>)> onUpdated);
    static ConsentStatus status();
    // Ads may be requested: consent obtained or not required.
    static bool CanRequestAds();
    // Forgets the stored answer.
    static void Reset();
};

class ConsentForm {
public:
    // Shows the form when consent is required and answers when the player
    // has dismissed it; answers at once (on a later frame) when it is not.
    static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed);
};

} // namespace services::consent
