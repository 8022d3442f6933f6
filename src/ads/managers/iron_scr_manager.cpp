/*
 * Connects the shared ad bookkeeping to the IronSource mediation SDK. Init subscribes to the SDK's
 * start event and begins a coroutine that waits for a user id before starting the service. Once
 * the service is up, the ad events are subscribed and the first loads begin, the banner only after
 * the remote settings are in. From then on each SDK event is passed to the matching base handler,
 * while the overrides here turn load, show and readiness requests into Agent calls. The
 * subscriptions are kept as removal functions and undone before the base answers its open
 * callbacks on destruction.
 */
#include "ads/managers/iron_scr_manager.h"

#include "engine/core/log.h"
#include "engine/time/time.h"
#include "services/ads/mediation_sdk.h"

#include "ads/api/api.h"
#include "ads/managers/ad_revenue.h"
#include "game/remote/firebase_remote.h"
#include "toolkit/core/event_dispatcher.h"

#include <algorithm>
#include <cctype>

namespace {

using services::mediation::Agent;
using Tracking = TrackingManagerCustom;
using Format = TrackingManagerCustom::AdFormatTracking;
using State = TrackingManagerCustom::AdState;
using Mediation = TrackingManagerCustom::AdMediation;
constexpr Mediation kIronSource = Mediation::ironSource;

services::mediation::BannerPosition AdapterBannerPosition(BannerPosition position) {
    return position == BannerPosition::Top ? services::mediation::BannerPosition::Top
                                           : services::mediation::BannerPosition::Bottom;
}

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Gives null when no remote instance is valid, so every caller has to be ready to go on without
// remote settings.
Varnel::FirebaseService::FirebaseRemote* Remote() {
    using Varnel::FirebaseService::FirebaseRemote;
    return FirebaseRemote::IsInstanceValid() ? FirebaseRemote::Instance() : nullptr;
}

// Subscribes handler to event for as long as the manager lives; the handler
// runs only while it does.
template <class Event, class Handler>
std::function<void()> Subscribe(Event& event, engine::Ref<IronScrManager> self, Handler handler) {
    // The handler receives the manager from the Ref on each event instead of capturing it, so an
    // event that comes after its end does nothing.
    const int id = event.Add([self, handler](auto&&... args) {
        if (IronScrManager* manager = self.Get()) {
            handler(*manager, args...);
        }
    });
    // The returned function holds the event by reference, so the event has to outlive it.
    return [&event, id] { event.Remove(id); };
}

} // namespace

// Looks for the first text anywhere inside the second, ignoring case, so the order of arguments
// matters: "rewarded" is found in "Rewarded_Video", but not the other way round.
bool IronScrManager::IsAdFormat(const std::string& adFormat1, const std::string& adFormat2) {
    return Lower(adFormat2).find(Lower(adFormat1)) != std::string::npos;
}

void IronScrManager::Init() {
    AdsManager::Init();
    engine::Ref<IronScrManager> self(this);
    // Subscribed before the service can be started, so its completion event is not missed. The
    // settings checks below can still stop the start and only log an error.
    unsubscribers.push_back(Subscribe(Agent::Events().OnSdkInitializationCompleted, self,
                                      [](IronScrManager& m) { m.SdkInitializationCompletedEvent(); }));
    if (!varnelSettings) {
        engine::Debug::LogError("Varnel Settings is NULL");
        return;
    }
    if (varnelSettings->irsAppKey.empty()) {
        engine::Debug::LogError("VarnelSettings IronsouceAppKey is EMPTY!!!");
        return;
    }
    SetUserId();
}

void IronScrManager::SetUserId() {
    StartCoroutine([this]() { return WaitSetUserId(); });
}

engine::Routine IronScrManager::WaitSetUserId() {
    std::string userId;
    float waitedSec = 0.0f;
    // Asks the source once a frame until it gives an id or the time limit is reached. Without a
    // source the loop ends at once. In either case the start goes on without an id, so a late id
    // delays the ads but does not prevent them. The wait is counted in unscaled time and so works
    // in a paused game.
    while (userIdSource && (userId = userIdSource()).empty() && waitedSec < kMaxWaitUserIdSec) {
        co_await engine::NextFrame{};
        waitedSec += engine::Time::unscaledDeltaTime();
    }
    if (!userId.empty()) {
        Agent::SetUserId(userId);
        engine::Debug::Log("IronSource Set User Id: " + userId);
    }
    if (!varnelSettings) {
        co_return;
    }
    // The user id and the manual mode for rewarded video are both set before Init. In manual mode
    // rewarded loads come from LoadRewardAd, so the attempt budget governs them.
    Agent::SetManualLoadRewardedVideo(true);
    using services::mediation::AdUnit;
    Agent::Init(varnelSettings->irsAppKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    Agent::InitAdQuality(varnelSettings->irsAppKey);
    // The service starts once per run: a manager that replaces a destroyed one finds it ready.
    if (Agent::isInitialised() && !adsInitializationCompleted) {
        // The test of adsInitializationCompleted matters if the completion event has already run
        // this handler: a second run would subscribe every ad event twice, and each ad would be
        // counted and handled double.
        SdkInitializationCompletedEvent();
    }
}

void IronScrManager::SdkInitializationCompletedEvent() {
    // Set first because both loads below, and the banner load later, refuse to start without it.
    adsInitializationCompleted = true;
    Agent::ShouldTrackNetworkState(true);
    // The ad events are subscribed before the first loads, so that even a quick answer finds its
    // handler. Without one the loading flag would stay up.
    AddCallBack();
    StartCoroutine([this]() { return WaitLoadBanner(); });
    LoadInterstitial();
    LoadRewardAd();
}

// The banner waits for the remote data because both its size and whether it loads here at all are
// decided there. Interstitial and rewarded loads do not wait. Without a remote instance the
// standard size is used and the banner is still loaded.
engine::Routine IronScrManager::WaitLoadBanner() {
    co_await engine::WaitUntil(
        [] { return Varnel::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted; });
    const auto* remote = Remote();
    useAdaptiveBanner = remote != nullptr && remote->GetBannerConfig().IsAdaptiveIronSourceBanner;
    engine::Debug::Log("ShowBanner:IronS:WaitLoadBanner");
    if (remote == nullptr || !remote->GetBannerConfig().ShowOnlyAdmobBanner) {
        LoadBannerAd(mBannerPosition);
    }
}

void IronScrManager::AddCallBack() {
    auto& e = Agent::Events();
    engine::Ref<IronScrManager> self(this);
    using services::mediation::AdError;
    using services::mediation::AdInfo;
    // Stores the removal function of every subscription, so that RemoveCallBacks can undo them
    // together. An event added without this helper would stay subscribed after the manager is
    // gone.
    auto add = [&](auto& event, auto handler) { unsubscribers.push_back(Subscribe(event, self, handler)); };
    add(e.BannerOnAdLoaded, [](IronScrManager& m, const AdInfo& info) {
        m.BannerAdLoadedEvent(kIronSource, info.adNetwork);
        // A banner may finish loading after it was hidden or while banners are not allowed, so the
        // wish is checked again here. HideAdsBanner also clears the wish, and the next banner then
        // stays hidden until ShowAdsBanner is called.
        if (m.adsInitializationCompleted && API::CanShowBanner() && m.showBannerOnLoaded) {
            Agent::DisplayBanner();
        } else {
            m.HideAdsBanner();
        }
    });
    add(e.BannerOnAdLoadFailed,
        [](IronScrManager& m, const AdError&) { m.BannerAdLoadFailEvent(kIronSource, ""); });
    add(e.BannerOnAdScreenPresented, [](IronScrManager& m, const AdInfo& info) {
        m.BannerAdImpressionEvent(kIronSource, info.adNetwork);
    });
    add(e.BannerOnAdScreenDismissed,
        [](IronScrManager& m, const AdInfo& info) { m.BannerAdCloseEvent(kIronSource, info.adNetwork); });
    add(e.BannerOnAdClicked,
        [](IronScrManager& m, const AdInfo& info) { m.BannerAdClickEvent(kIronSource, info.adNetwork); });

    add(e.InterstitialOnAdReady,
        [](IronScrManager& m, const AdInfo& info) { m.InterAdLoadedEvent(kIronSource, info.adNetwork); });
    add(e.InterstitialOnAdLoadFailed,
        [](IronScrManager& m, const AdError&) { m.InterAdLoadFailEvent(kIronSource, ""); });
    // Opening counts as the impression, which is what mutes the sound and records the time scale.
    add(e.InterstitialOnAdOpened,
        [](IronScrManager& m, const AdInfo& info) { m.InterAdImpressionEvent(kIronSource, info.adNetwork); });
    add(e.InterstitialOnAdClicked,
        [](IronScrManager& m, const AdInfo& info) { m.InterAdClickEvent(kIronSource, info.adNetwork); });
    add(e.InterstitialOnAdShowFailed, [](IronScrManager& m, const AdError& error, const AdInfo& info) {
        m.InterAdShowFailEvent(kIronSource, info.adNetwork, error.description);
    });
    add(e.InterstitialOnAdClosed,
        [](IronScrManager& m, const AdInfo& info) { m.InterAdCloseEvent(kIronSource, info.adNetwork); });

    // The mark stays off while an ad waits in hand: readiness is asked of the service.
    add(e.RewardedOnAdReady, [](IronScrManager& m, const AdInfo& info) {
        m.RewardAdLoadedEvent(kIronSource, info.adNetwork);
        m.rewardedAdsLoading = false;
    });
    add(e.RewardedOnAdLoadFailed,
        [](IronScrManager& m, const AdError&) { m.RewardAdLoadFailedEvent(kIronSource, ""); });
    add(e.RewardedOnAdOpened, [](IronScrManager& m, const AdInfo& info) {
        m.RewardAdImpressionEvent(kIronSource, info.adNetwork);
    });
    add(e.RewardedOnAdClosed,
        [](IronScrManager& m, const AdInfo& info) { m.RewardAdCloseEvent(kIronSource, info.adNetwork); });
    add(e.RewardedOnAdRewarded,
        [](IronScrManager& m, const AdInfo& info) { m.RewardAdRewardedEvent(kIronSource, info.adNetwork); });
    add(e.RewardedOnAdShowFailed, [](IronScrManager& m, const AdError& error, const AdInfo& info) {
        m.RewardAdShowFailedEvent(kIronSource, info.adNetwork, error.description);
    });
    add(e.RewardedOnAdClicked,
        [](IronScrManager& m, const AdInfo& info) { m.RewardAdClickedEvent(kIronSource, info.adNetwork); });

    // Revenue comes through its own event with the ad unit's name, separate from the show events,
    // so the format has to be worked out from that name.
    add(e.ImpressionDataReady, [](IronScrManager& m, const services::mediation::ImpressionData& data) {
        m.ImpressionSuccessEvent(data.adUnit, data.adNetwork, data.revenue);
    });
}

void IronScrManager::LoadBannerAdInit(BannerPosition position) {
    (void)position;
    services::mediation::BannerSize size = services::mediation::BannerSize::Standard();
    if (useAdaptiveBanner) {
        // Uses the full screen width, cut to a whole number, with a height of 50.
        size = {static_cast<int>(Agent::DeviceScreenWidth()), 50, true};
    }
    // The position is taken from the field, not the parameter, so a caller that wants another
    // place has to set mBannerPosition before loading.
    Agent::LoadBanner(size, AdapterBannerPosition(mBannerPosition));
}

void IronScrManager::ShowAdsBanner(BannerPosition position, LocationTracking location,
                                   const AddingTracking* addingTracking) {
    if (!adsInitializationCompleted || !API::CanShowBanner()) {
        return;
    }
    Tracking::TrackingAd(Format::banner, State::RequestShow, kIronSource, 0, "None");
    bannerDictTracking = addingTracking != nullptr ? *addingTracking : AddingTracking{};
    // Set before the position is compared, so a banner still loading appears as soon as it
    // arrives.
    showBannerOnLoaded = true;
    mBannerPlaceID = location;
    if (position == mBannerPosition) {
        Agent::DisplayBanner();
        // Nothing loaded and nothing loading (five failures in a row, say): start again.
        if (!Agent::isBannerVisible() && !isBannerLoading) {
            LoadBannerAd(position);
        }
        return;
    }
    Agent::DestroyBanner();
    mBannerPosition = position;
    // The old banner is gone, and a flag left over from its load would make LoadBannerAd return at
    // once. The new position is stored before that call because LoadBannerAdInit reads it from the
    // field.
    isBannerLoading = false;
    LoadBannerAd(position);
}

void IronScrManager::HideAdsBanner() {
    Tracking::TrackingAd(Format::banner, State::Hide, kIronSource, 0, "None");
    // Without this a banner still loading would show itself on arrival, although it had been
    // hidden meanwhile.
    showBannerOnLoaded = false;
    Agent::HideBanner();
}

// With withInterval false only the SDK and the initialization decide. With true, a loaded ad still
// counts as not ready until the interval has passed.
bool IronScrManager::IsInterAdReady(bool withInterval) {
    return Agent::IsInterstitialReady() && adsInitializationCompleted &&
           (isIntervalShowInter() || !withInterval);
}

void IronScrManager::LoadInterstitialInit() {
    if (adsInitializationCompleted && API::CanShowInter() && !Agent::IsInterstitialReady()) {
        Agent::LoadInterstitial();
        return;
    }
    // Reached when an ad is already in hand, which LoadInterstitial cannot see while the interval
    // runs. No event will follow, so the attempt and the flag it has just set are taken back;
    // otherwise later loads would be blocked.
    retryAttemptInter = 0;
    interAdsLoading = false;
}

void IronScrManager::ShowAdsInterstitial(Callback callback, Callback displayedCallBack,
                                         LocationTracking interPlaceID, const AddingTracking* addingTracking,
                                         bool showWithInterval) {
    // The base method handles callbacks, tracking and the overlay; only the final show call is
    // particular to this SDK. Its readiness check comes back to IsInterAdReady above.
    RunInterstitialShow(kIronSource, std::move(callback), std::move(displayedCallBack), interPlaceID,
                        addingTracking, showWithInterval, [](AdsManager&) { Agent::ShowInterstitial(); });
}

bool IronScrManager::IsRewardAdReady() {
    return adsInitializationCompleted && Agent::IsRewardedVideoAvailable();
}

void IronScrManager::LoadRewardAdInit() {
    if (!Agent::IsRewardedVideoAvailable()) {
        Agent::LoadRewardedVideo();
        return;
    }
    // An available video needs no load, so the attempt and flag set by LoadRewardAd are undone
    // here, as in LoadInterstitialInit.
    retryAttemptReward = 0;
    rewardedAdsLoading = false;
}

void IronScrManager::ShowAdsReward(Callback callback, ButtonName buttonName) {
    if (!BeginRewardRequest(callback)) {
        return;
    }
    mRewardPlaceID = buttonName;
    Tracking::TrackingAd(Format::rewarded, State::RequestShow, kIronSource, 0, "None", buttonName);
    // The request is already taken, so RefuseReward has to release it and answer false before the
    // toast is posted. Returning alone would leave rewardAdShowing up and refuse every later
    // rewarded show.
    if (!Agent::IsRewardedVideoAvailable()) {
        RefuseReward();
        Varnel::EventDispatcher::PostEvent(
            Varnel::EventID::ShowToast, this,
            Varnel::EventParams{std::string("Video Ads are unavailable at the moment")});
        return;
    }
    engine::Ref<IronScrManager> self(this);
    API::ShowLoading([self] {
        // The request may have been settled or the manager destroyed during the overlay's wait.
        // The video is then not shown, since nobody is left to receive its reward.
        if (IronScrManager* manager = self.Get(); manager && manager->rewardAdShowing) {
            Agent::ShowRewardedVideo();
        }
    });
}

void IronScrManager::ImpressionSuccessEvent(const std::string& adUnit, const std::string& adNetwork,
                                            std::optional<double> revenue) {
    // An absent revenue reports nothing, while a present value of zero is still reported.
    if (!revenue) {
        return;
    }
    // Stays none when the ad unit is empty or matches no known word; the revenue is reported all
    // the same. The first match wins, so a name holding both "banner" and "rewarded" counts as a
    // banner.
    Format format = Format::none;
    if (!adUnit.empty()) {
        if (IsAdFormat("banner", adUnit)) {
            format = Format::banner;
        } else if (IsAdFormat("interstitial", adUnit)) {
            format = Format::interstitial;
        } else if (IsAdFormat("rewarded", adUnit)) {
            format = Format::rewarded;
        }
    }
    ReportAdRevenue(Tracking::AdImpressionCostCenterType::Mediation, kIronSource, format, adNetwork, "USD",
                    *revenue);
}

void IronScrManager::OnApplicationPause(bool pauseStatus) {
    Agent::OnApplicationPause(pauseStatus);
}

void IronScrManager::RemoveCallBacks() {
    for (const std::function<void()>& unsubscribe : unsubscribers) {
        unsubscribe();
    }
    // Emptied so that a second call does not remove the same ids again.
    unsubscribers.clear();
}

void IronScrManager::OnDestroy() {
    // Subscriptions go first, so that no SDK event reaches the handlers while the base answers the
    // remaining callbacks and restores sound and time.
    RemoveCallBacks();
    AdsManager::OnDestroy();
}
