/*
 * Offers an ad network and a consent service whose behaviour comes from AdSimulation's settings
 * and simulated ads. Banner views and full-screen ads each wrap a simulated object and translate
 * its callbacks into their own public events, through guards that drop a callback once the wrapper
 * is destroyed. Start-up, app-state notices and consent answers are delivered through
 * AdSimulation::Schedule instead of inside the call that asked. Each of the two namespaces keeps
 * its own process-wide state, which the reset functions at the end restore for a new run.
 */
#include "services/ads/ad_network_sdk.h"

#include "engine/core/player_prefs.h"
#include "engine/loop/player_loop.h"
#include "services/ads/ad_overlay.h"
#include "services/ads/simulated_banner.h"
#include "services/lifetime/services_state.h"

namespace services::adnetwork {
namespace {

// Used for failed loads of banners and full-screen ads alike.
constexpr int kNoFillCode = 3;
constexpr int kShowFailedCode = 1;

struct NetworkState {
    bool isMainThreadEvents = false;
    bool isInitialised = false;
    bool isInitialising = false;
    SdkEvent<AppState> appState;
    int pauseListener = 0;
};

// The state is allocated once and never freed, so it stays usable while other static objects are
// being destroyed.
NetworkState& State() {
    static auto* state = new NetworkState();
    return *state;
}

// Adapts the simulated load result to the typed one: done gets either an ad and no error, or null
// and an error. A failure with reason "x" arrives as done(nullptr, AdError{3, "x"}).
template <class Ad>
void LoadAs(AdFormat format, const std::string& adUnitId,
            std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
    SimulatedAd::Load(format, adUnitId,
                      [done = std::move(done)](std::shared_ptr<SimulatedAd> ad, std::string error) {
                          if (!done) {
                              return;
                          }
                          if (!ad) {
                              done(nullptr, AdError{kNoFillCode, error});
                              return;
                          }
                          // The wrapper now shares the simulated ad and destroys it in its own
                          // destructor, so the caller must keep the wrapper for as long as the ad
                          // is needed.
                          done(std::make_shared<Ad>(std::move(ad)), std::nullopt);
                      });
}

} // namespace

void MobileAds::SetRaiseAdEventsOnMainThread(bool value) {
    State().isMainThreadEvents = value;
}

bool MobileAds::raiseAdEventsOnMainThread() {
    return State().isMainThreadEvents;
}

void MobileAds::Initialize(std::function<void(InitializationStatus)> onInitialized) {
    // When the simulation is set not to initialise, the callback is never called, so callers
    // cannot count on an answer.
    if (!AdSimulation::settings().isAdNetworkInitialising) {
        return;
    }
    State().isInitialising = true;
    AdSimulation::Schedule(AdSimulation::settings().initLatencySec, [done = std::move(onInitialized)] {
        // Set before the callback runs, so a callback that asks isInitialized gets true.
        State().isInitialised = true;
        if (done) {
            done(InitializationStatus{"ready (simulated network)"});
        }
    });
}

bool MobileAds::isInitialized() {
    return State().isInitialised;
}

int AppStateEventNotifier::AddListener(std::function<void(AppState)> listener) {
    NetworkState& state = State();
    // One engine listener serves all app-state listeners; it is added with the first of them, and
    // 0 means not yet added. RemoveListener leaves it in place.
    if (state.pauseListener == 0) {
        state.pauseListener = engine::PlayerLoop::AddPauseListener([](bool paused) {
            const AppState now = paused ? AppState::Background : AppState::Foreground;
            // Told on a later frame, as the platform's notice would come.
            AdSimulation::Schedule(0.0, [now] { State().appState.Invoke(now); });
        });
    }
    return state.appState.Add(std::move(listener));
}

void AppStateEventNotifier::RemoveListener(int id) {
    State().appState.Remove(id);
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : unitId(std::move(adUnitId)), adSize(size), position(position) {}

// The alive flag is cleared before the banner is destroyed, so an event raised by that Destroy no
// longer reaches the half-destroyed view.
BannerView::~BannerView() {
    *alive = false;
    if (banner) {
        banner->Destroy();
    }
}

// The callbacks hold a raw this, since the simulated banner may outlive the view. They touch it
// only after the weak pointer to the alive flag locks and the flag is still true.
void BannerView::Wire() {
    std::weak_ptr<bool> live = alive;
    auto guarded = [this, live](auto call) {
        return [this, live, call](auto&&... args) {
            if (std::shared_ptr<bool> ok = live.lock(); ok && *ok) {
                call(*this, args...);
            }
        };
    };
    banner->events.onLoaded = guarded([](BannerView& v) { v.OnBannerAdLoaded.Invoke(); });
    banner->events.onLoadFailed = guarded([](BannerView& v, const std::string& e) {
        v.OnBannerAdLoadFailed.Invoke(AdError{kNoFillCode, e});
    });
    banner->events.onImpression = guarded([](BannerView& v) { v.OnAdImpressionRecorded.Invoke(); });
    banner->events.onPaid = guarded([](BannerView& v, const PaidValue& p) { v.OnAdPaid.Invoke(p); });
    banner->events.onClicked = guarded([](BannerView& v) { v.OnAdClicked.Invoke(); });
    banner->events.onExpanded = guarded([](BannerView& v) { v.OnAdFullScreenContentOpened.Invoke(); });
    banner->events.onCollapsed = guarded([](BannerView& v) { v.OnAdFullScreenContentClosed.Invoke(); });
}

void BannerView::LoadAd(const AdRequest& request) {
    // The former banner is destroyed before its replacement is made, so one view does not leave
    // two on screen.
    if (banner) {
        banner->Destroy();
    }
    collapsible = request.extras.contains("collapsible");
    // The "collapsible" extra overrides the view's position: with "bottom" on a view placed at
    // Top, isTop is false. Only the exact value "top" selects the top edge.
    const bool isTop = collapsible ? request.extras.at("collapsible") == "top" : position == AdPosition::Top;
    banner = std::make_shared<SimulatedBanner>(collapsible, unitId, isTop);
    // Wired before Load, so an event raised during loading already has its handler.
    Wire();
    banner->Load();
    // A view shows what it loads unless it was hidden, as the network's views do.
    banner->Show();
}

void BannerView::Show() {
    if (banner) {
        banner->Show();
    }
}

void BannerView::Hide() {
    if (banner) {
        banner->Hide();
    }
}

void BannerView::Destroy() {
    if (banner) {
        banner->Destroy();
        // Dropping the pointer makes later Show and Hide calls do nothing until LoadAd creates a
        // new banner.
        banner.reset();
    }
}

bool BannerView::isVisible() const {
    return banner && banner->isVisible();
}

ResponseInfo BannerView::GetResponseInfo() const {
    // The network name is empty until the banner has loaded.
    return ResponseInfo{banner && banner->isLoaded() ? banner->networkName() : ""};
}

FullScreenAd::FullScreenAd(std::shared_ptr<SimulatedAd> ad) : ad(std::move(ad)) {}

FullScreenAd::~FullScreenAd() {
    *alive = false;
    if (ad) {
        ad->Destroy();
    }
}

bool FullScreenAd::CanShowAd() const {
    return ad && ad->CanShow();
}

// The pointer is kept, unlike in BannerView::Destroy, so the unit id and network name are still
// read from the ad afterwards.
void FullScreenAd::Destroy() {
    if (ad) {
        ad->Destroy();
    }
}

ResponseInfo FullScreenAd::GetResponseInfo() const {
    return ResponseInfo{ad ? ad->networkName() : ""};
}

const std::string& FullScreenAd::adUnitId() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no ad.
    static const std::string none;
    return ad ? ad->adUnitId() : none;
}

// Builds the event set for one showing and hands it to the simulated ad. The caller must keep this
// object alive while the ad is on screen: once it is destroyed, the closing and reward callbacks
// are dropped too.
void FullScreenAd::ShowAd(std::string title, std::function<void(Reward)> onEarned) {
    if (!ad) {
        return;
    }
    std::weak_ptr<bool> live = alive;
    // Handles the events without arguments; the paid, failed and earned events carry or deliver a
    // value and repeat the same check by hand.
    auto guarded = [this, live](std::function<void(FullScreenAd&)> call) {
        return [this, live, call] {
            if (std::shared_ptr<bool> ok = live.lock(); ok && *ok) {
                call(*this);
            }
        };
    };
    FullScreenEvents events;
    events.onOpened = guarded([](FullScreenAd& a) { a.OnAdFullScreenContentOpened.Invoke(); });
    events.onImpression = guarded([](FullScreenAd& a) { a.OnAdImpressionRecorded.Invoke(); });
    events.onClicked = guarded([](FullScreenAd& a) { a.OnAdClicked.Invoke(); });
    events.onClosed = guarded([](FullScreenAd& a) { a.OnAdFullScreenContentClosed.Invoke(); });
    events.onPaid = [this, live](PaidValue value) {
        if (std::shared_ptr<bool> ok = live.lock(); ok && *ok) {
            OnAdPaid.Invoke(value);
        }
    };
    events.onShowFailed = [this, live](std::string reason) {
        if (std::shared_ptr<bool> ok = live.lock(); ok && *ok) {
            OnAdFullScreenContentFailed.Invoke(AdError{kShowFailedCode, reason});
        }
    };
    // Left unset when there is no reward callback, as for interstitial and app-open ads, which
    // pass nullptr.
    if (onEarned) {
        events.onEarned = [live, onEarned] {
            if (std::shared_ptr<bool> ok = live.lock(); ok && *ok) {
                onEarned(Reward{});
            }
        };
    }
    ad->Show(std::move(events), std::move(title));
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadDone done) {
    (void)request;
    LoadAs<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(done));
}

void InterstitialAd::Show() {
    ShowAd("Interstitial Ad", nullptr);
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadDone done) {
    (void)request;
    LoadAs<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(done));
}

void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) {
    ShowAd("Rewarded Ad", std::move(onUserEarnedReward));
}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request, LoadDone done) {
    (void)request;
    LoadAs<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(done));
}

void AppOpenAd::Show() {
    ShowAd("App Open Ad", nullptr);
}

} // namespace services::adnetwork

namespace services::consent {
namespace {

// The answer is kept in the player preferences, apart from the in-memory status.
constexpr const char* kAnsweredKey = "SimulatedConsentAnswered";
constexpr double kHeadlessAnswerSec = 1.0;

struct ConsentState {
    ConsentStatus status = ConsentStatus::Unknown;
};

ConsentState& State() {
    static ConsentState state;
    return state;
}

// The form on screen: Accept answers it.
class ConsentFormModel : public AdViewModel {
public:
    std::function<void()> onAccept;
    std::uint64_t overlayId = 0;
    double SecondsLeft() const override { return 0.0; }
    bool IsRewardEarned() const override { return false; }
    void OnAdClicked() override {}
    // Both the player's click and the timer end here, so the callback is moved out and cleared
    // first: the second arrival finds it empty and does nothing. The overlay is removed before the
    // answer is reported.
    void OnCloseClicked() override {
        if (onAccept) {
            std::function<void()> accept = std::move(onAccept);
            onAccept = nullptr;
            AdOverlay::Remove(overlayId);
            accept();
        }
    }
};

} // namespace

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onUpdated) {
    (void)parameters;
    // Settings and the saved answer are read when Update is called, so changes during the delay do
    // not affect this result.
    const bool isFailing = AdSimulation::settings().isConsentFailing;
    const bool isRequired =
        AdSimulation::settings().isConsentRequired && engine::PlayerPrefs::GetInt(kAnsweredKey) == 0;
    AdSimulation::Schedule(0.1, [isFailing, isRequired, done = std::move(onUpdated)] {
        // On failure the status keeps its earlier value and the callback receives the error.
        if (isFailing) {
            if (done) {
                done(FormError{2, "The consent service is unreachable"});
            }
            return;
        }
        State().status = isRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        if (done) {
            done(std::nullopt);
        }
    });
}

ConsentStatus ConsentInformation::status() {
    return State().status;
}

// Unknown and Required both refuse, so the result is false until an Update has succeeded and a
// required form has been answered.
bool ConsentInformation::CanRequestAds() {
    return State().status == ConsentStatus::Obtained || State().status == ConsentStatus::NotRequired;
}

// Forgetting the saved answer as well lets the next Update ask for the form again.
void ConsentInformation::Reset() {
    engine::PlayerPrefs::DeleteKey(kAnsweredKey);
    State().status = ConsentStatus::Unknown;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<FormError>)> onDismissed) {
    // Any status but Required, Unknown included, reports success without a form. The callback is
    // still scheduled, so callers meet the same deferred order as with a form.
    if (State().status != ConsentStatus::Required) {
        AdSimulation::Schedule(0.0, [done = std::move(onDismissed)] {
            if (done) {
                done(std::nullopt);
            }
        });
        return;
    }
    auto model = std::make_shared<ConsentFormModel>();
    model->onAccept = [done = std::move(onDismissed)] {
        // The answer is saved and the status set before onDismissed is scheduled, so CanRequestAds
        // is already true when it runs.
        engine::PlayerPrefs::SetInt(kAnsweredKey, 1);
        State().status = ConsentStatus::Obtained;
        AdSimulation::Schedule(0.0, [done] {
            if (done) {
                done(std::nullopt);
            }
        });
    };
    // The model lives as long as the form waits for its answer.
    model->overlayId = AdOverlay::ShowConsent(model);
    // Without a player the form accepts itself after 1 second. In interactive mode the delay of
    // 1e9 seconds, over 31 years, leaves the answer to the player while the scheduled callback
    // keeps the model alive.
    AdSimulation::Schedule(AdSimulation::settings().isInteractive ? 1e9 : kHeadlessAnswerSec,
                           [model] { model->OnCloseClicked(); });
}

} // namespace services::consent

void services_state::ResetAdNetworkSdk() {
    services::adnetwork::NetworkState& state = services::adnetwork::State();
    state.isMainThreadEvents = false;
    state.isInitialised = false;
    state.isInitialising = false;
    state.appState.Clear();
    // Back to 0 so that the next AddListener registers with the player loop again.
    state.pauseListener = 0;
}

// Clears the in-memory status only; an answer saved in the preferences remains and counts at the
// next Update.
void services_state::ResetConsentInformation() {
    services::consent::State().status = services::consent::ConsentStatus::Unknown;
}
