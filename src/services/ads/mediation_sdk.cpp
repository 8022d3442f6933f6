/*
 * Runs one process-wide agent whose state holds a slot for an interstitial, a slot for a rewarded
 * ad and a single banner. Loads and shows are passed to SimulatedAd and SimulatedBanner, and the
 * callbacks set on them here are turned into MediationEvents for the subscribers. Loads are
 * ignored until the work scheduled by Init has set isInitialised, so a caller has to wait for that
 * before asking for ads. A full-screen ad moves from its slot to the onScreen list when shown,
 * which leaves the slot free for the next load.
 */
#include "services/ads/mediation_sdk.h"

#include "services/ads/ad_simulation.h"
#include "services/ads/simulated_ad.h"
#include "services/ads/simulated_banner.h"
#include "services/lifetime/services_state.h"

#include <memory>

namespace services::mediation {
namespace {

constexpr const char* kNetwork = "simulated";
constexpr int kNoFillCode = 509;
constexpr int kShowFailCode = 520;

// isStarted marks an accepted Init and isInitialised marks its later answer; between the two, a
// second Init does nothing and loads are still refused.
struct AgentState {
    MediationEvents events;
    bool isStarted = false;
    bool isInitialised = false;
    bool isManualRewarded = false;
    bool isPaused = false;
    std::string userId;
    std::shared_ptr<SimulatedBanner> banner;
    // Outlives the banner object: a DisplayBanner made before LoadBanner is remembered here and
    // applied to the new banner. HideBanner clears it.
    bool isBannerWanted = false;
    std::shared_ptr<SimulatedAd> interstitial;
    bool isInterstitialLoading = false;
    std::shared_ptr<SimulatedAd> rewarded;
    bool isRewardedLoading = false;
    // Kept so that ResetMediationAgent can cancel an answer still on its way, which would
    // otherwise write its ad into the fresh state.
    std::uint64_t interstitialLoad = 0;
    std::uint64_t rewardedLoad = 0;
    // Ads on screen, kept alive until they close.
    std::vector<std::shared_ptr<SimulatedAd>> onScreen;
};

// Allocated once and never freed, so the references to it and to its events captured by scheduled
// work stay valid. A reset assigns into this same object and keeps its address.
AgentState& State() {
    static auto* state = new AgentState();
    return *state;
}

AdInfo Info(const std::string& unit) {
    return AdInfo{unit, kNetwork};
}

void Later(std::function<void()> work) {
    AdSimulation::Schedule(0.0, std::move(work));
}

void Impression(const std::string& unit, AdFormat format) {
    const PaidValue value = ImpressionValue(format);
    State().events.ImpressionDataReady.Invoke(
        ImpressionData{unit, kNetwork, static_cast<double>(value.valueMicros) / 1'000'000.0});
}

// A full-screen ad of one unit: loads, then reports readiness or failure.
void LoadFullScreen(AdFormat format) {
    AgentState& state = State();
    const bool isRewarded = format == AdFormat::Rewarded;
    bool& loading = isRewarded ? state.isRewardedLoading : state.isInterstitialLoading;
    std::shared_ptr<SimulatedAd>& held = isRewarded ? state.rewarded : state.interstitial;
    // A refused load is silent and raises no event. An expired ad in the slot does not count as
    // held: with an expiry of 14400 seconds, one loaded 14401 seconds ago fails CanShow and a new
    // load starts.
    if (!state.isInitialised || loading || (held && held->CanShow())) {
        return;
    }
    loading = true;
    const std::string unit = isRewarded ? "rewarded_video" : "interstitial";
    std::uint64_t& loadId = isRewarded ? state.rewardedLoad : state.interstitialLoad;
    loadId = SimulatedAd::Load(
        format, unit, [isRewarded, unit](std::shared_ptr<SimulatedAd> ad, std::string error) {
            // The loading flag and the slot are updated before any event goes out, so a handler
            // can start another load on failure or show the ad on readiness. A failed load stores
            // null, which also drops an expired ad.
            AgentState& s = State();
            (isRewarded ? s.isRewardedLoading : s.isInterstitialLoading) = false;
            (isRewarded ? s.rewarded : s.interstitial) = ad;
            if (!ad) {
                (isRewarded ? s.events.RewardedOnAdLoadFailed : s.events.InterstitialOnAdLoadFailed)
                    .Invoke(AdError{kNoFillCode, error});
                return;
            }
            (isRewarded ? s.events.RewardedOnAdReady : s.events.InterstitialOnAdReady).Invoke(Info(unit));
        });
}

void ShowFullScreen(AdFormat format) {
    AgentState& state = State();
    const bool isRewarded = format == AdFormat::Rewarded;
    // A copy of the pointer, not a reference to the slot, because the slot is emptied below while
    // the ad must live on.
    std::shared_ptr<SimulatedAd> ad = isRewarded ? state.rewarded : state.interstitial;
    const std::string unit = isRewarded ? "rewarded_video" : "interstitial";
    MediationEvents& e = state.events;
    auto& showFailed = isRewarded ? e.RewardedOnAdShowFailed : e.InterstitialOnAdShowFailed;
    // The failure is raised on a later frame, so the caller never sees its handler run inside the
    // show call.
    if (!ad || !ad->CanShow()) {
        Later([&showFailed, unit] {
            showFailed.Invoke(AdError{kShowFailCode, "No ads to show"}, Info(unit));
        });
        return;
    }
    // Spent by the show: the next one needs a new load.
    (isRewarded ? state.rewarded : state.interstitial).reset();
    FullScreenEvents events;
    events.onOpened = [&e, isRewarded, unit] {
        (isRewarded ? e.RewardedOnAdOpened : e.InterstitialOnAdOpened).Invoke(Info(unit));
    };
    // onPaid is left unset: the revenue is sent from here, so that one impression gives one
    // ImpressionDataReady.
    events.onImpression = [unit, format] { Impression(unit, format); };
    events.onClicked = [&e, isRewarded, unit] {
        (isRewarded ? e.RewardedOnAdClicked : e.InterstitialOnAdClicked).Invoke(Info(unit));
    };
    events.onClosed = [&e, isRewarded, unit] {
        (isRewarded ? e.RewardedOnAdClosed : e.InterstitialOnAdClosed).Invoke(Info(unit));
    };
    events.onShowFailed = [&showFailed, unit](std::string reason) {
        showFailed.Invoke(AdError{kShowFailCode, reason}, Info(unit));
    };
    if (isRewarded) {
        events.onEarned = [&e, unit] { e.RewardedOnAdRewarded.Invoke(Info(unit)); };
    }
    // The agent keeps the ad on screen alive until its close.
    std::erase_if(state.onScreen, [](const std::shared_ptr<SimulatedAd>& a) { return a->isFinished(); });
    // SimulatedAd schedules its steps with weak pointers, so without this entry the ad would be
    // destroyed on return, taking its overlay and coming events with it. A finished ad stays
    // listed until the next show of either format sweeps it out.
    state.onScreen.push_back(ad);
    ad->Show(std::move(events), isRewarded ? "Rewarded Ad" : "Interstitial Ad");
}

} // namespace

MediationEvents& Agent::Events() {
    return State().events;
}

void Agent::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    (void)adUnits;
    AgentState& state = State();
    // When the settings hold initialisation back, isStarted stays false, so a later Init can still
    // succeed once they change.
    if (state.isStarted || appKey.empty() || !AdSimulation::settings().isMediationInitialising) {
        return;
    }
    state.isStarted = true;
    AdSimulation::Schedule(AdSimulation::settings().initLatencySec, [] {
        // Set before the event, so that a handler can load ads straight away.
        State().isInitialised = true;
        State().events.OnSdkInitializationCompleted.Invoke();
    });
}

bool Agent::isInitialised() {
    return State().isInitialised;
}

void Agent::SetUserId(const std::string& userId) {
    State().userId = userId;
}

const std::string& Agent::userId() {
    return State().userId;
}

void Agent::SetManualLoadRewardedVideo(bool isManual) {
    State().isManualRewarded = isManual;
}

void Agent::ShouldTrackNetworkState(bool isTracking) {
    (void)isTracking;
}

void Agent::InitAdQuality(const std::string& appKey) {
    (void)appKey;
}

void Agent::OnApplicationPause(bool isPaused) {
    State().isPaused = isPaused;
}

bool Agent::isPaused() {
    return State().isPaused;
}

float Agent::DeviceScreenWidth() {
    return 360.0f;
}

void Agent::LoadBanner(BannerSize size, BannerPosition position) {
    (void)size;
    AgentState& state = State();
    if (!state.isInitialised) {
        return;
    }
    // The old banner is destroyed first, which removes its strip and withdraws its pending answer
    // and events; at most one banner is held.
    if (state.banner) {
        state.banner->Destroy();
    }
    state.banner = std::make_shared<SimulatedBanner>(false, "banner", position == BannerPosition::Top);
    std::weak_ptr<SimulatedBanner> weak = state.banner;
    MediationEvents& e = state.events;
    state.banner->events.onLoaded = [&e] { e.BannerOnAdLoaded.Invoke(Info("banner")); };
    state.banner->events.onLoadFailed = [&e](std::string error) {
        e.BannerOnAdLoadFailed.Invoke(AdError{kNoFillCode, error});
    };
    // Comes once per load, so it covers only the first time an ad is on screen. DisplayBanner
    // raises the later presentations itself.
    state.banner->events.onImpression = [&e] {
        e.BannerOnAdScreenPresented.Invoke(Info("banner"));
        Impression("banner", AdFormat::Banner);
    };
    state.banner->events.onClicked = [&e] { e.BannerOnAdClicked.Invoke(Info("banner")); };
    state.banner->Load();
    // Showing before the load has answered only records the wish; the strip appears when the ad
    // fills.
    if (state.isBannerWanted) {
        state.banner->Show();
    }
}

void Agent::DisplayBanner() {
    AgentState& state = State();
    state.isBannerWanted = true;
    if (state.banner) {
        // Read before Show, which makes the banner visible. On a first show the impression is
        // still due, so this is false and onImpression reports the presentation; after a hide it
        // is true.
        const bool isShownAgain = !state.banner->isVisible() && state.banner->hasMadeImpression();
        state.banner->Show();
        // Shown again after a hide: on screen again, though no new impression is paid.
        if (isShownAgain) {
            Later([] {
                // Checked again when the work runs, since the banner may have been hidden or
                // destroyed in the meantime.
                if (State().banner && State().banner->isVisible()) {
                    State().events.BannerOnAdScreenPresented.Invoke(Info("banner"));
                }
            });
        }
    }
}

void Agent::HideBanner() {
    AgentState& state = State();
    state.isBannerWanted = false;
    if (state.banner && state.banner->isVisible()) {
        state.banner->Hide();
        Later([] { State().events.BannerOnAdScreenDismissed.Invoke(Info("banner")); });
    }
}

void Agent::DestroyBanner() {
    AgentState& state = State();
    if (state.banner) {
        // Read before Destroy, which clears the overlay id that visibility is judged by.
        const bool wasVisible = state.banner->isVisible();
        state.banner->Destroy();
        state.banner.reset();
        if (wasVisible) {
            Later([] { State().events.BannerOnAdScreenDismissed.Invoke(Info("banner")); });
        }
    }
}

bool Agent::isBannerVisible() {
    return State().banner && State().banner->isVisible();
}

void Agent::LoadInterstitial() {
    LoadFullScreen(AdFormat::Interstitial);
}

bool Agent::IsInterstitialReady() {
    return State().interstitial && State().interstitial->CanShow();
}

void Agent::ShowInterstitial() {
    ShowFullScreen(AdFormat::Interstitial);
}

void Agent::LoadRewardedVideo() {
    LoadFullScreen(AdFormat::Rewarded);
}

bool Agent::IsRewardedVideoAvailable() {
    return State().rewarded && State().rewarded->CanShow();
}

void Agent::ShowRewardedVideo() {
    ShowFullScreen(AdFormat::Rewarded);
}

} // namespace services::mediation

// The loads are cancelled first because their ids are lost with the old state. The assignment also
// drops the subscribers and the agent's hold on its ads and banner, whose destructors remove their
// overlays.
void services_state::ResetMediationAgent() {
    services::mediation::AgentState& state = services::mediation::State();
    services::AdSimulation::Cancel(state.interstitialLoad);
    services::AdSimulation::Cancel(state.rewardedLoad);
    state = services::mediation::AgentState{};
}
