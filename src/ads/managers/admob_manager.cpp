/*
 * Starts the ad SDK, decides when ads are loaded and runs the normal and collapsible banners.
 * Awake initializes the SDK, then Init starts two coroutines: one waits for the SDK and the ads
 * config before loading, the other waits for the remote values and sets the intervals. They can
 * finish in either order. A banner request passes permission checks and creates a view, whose
 * events come back through weak handlers that update loading marks, retry counts and tracking. A
 * collapsible banner that fails to load gives way to the normal one. Days played are counted in
 * the player preferences.
 */
#include "ads/managers/admob_manager.h"

#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/math/mathf.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/window/screen.h"

#include "ads/api/api.h"
#include "ads/managers/ad_revenue.h"
#include "ads/managers/weak_handler.h"
#include "game/remote/firebase_remote.h"

#include <fmt/format.h>

#include <ctime>
#include <random>

namespace {

using namespace services::adnetwork;
using Tracking = TrackingManagerCustom;
using Format = TrackingManagerCustom::AdFormatTracking;
using State = TrackingManagerCustom::AdState;
constexpr TrackingManagerCustom::AdMediation kAdmob = TrackingManagerCustom::AdMediation::admob;

// The interval checks and the stored show times both use this clock; mixing in another one would
// make their differences meaningless.
float UnscaledNow() {
    return engine::Time::unscaledTime();
}

// Gives null while there is no valid remote instance, so callers must test the result and keep
// their defaults in that case.
const Varnel::FirebaseService::FirebaseRemote* Remote() {
    using Varnel::FirebaseService::FirebaseRemote;
    return FirebaseRemote::IsInstanceValid() ? FirebaseRemote::Instance() : nullptr;
}

AdPosition AdapterBannerPosition(BannerPosition position) {
    return position == BannerPosition::Top ? AdPosition::Top : AdPosition::Bottom;
}

std::string AdRequestPositionString(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

// A fresh random identifier in the 36-character hyphenated hexadecimal form.
std::string NewRequestId() {
    // Seeded once and kept between calls, so successive ids come from one running sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // The hyphens go in before digits 8, 12, 16 and 20, giving groups of 8, 4, 4, 4 and 12: 32
        // digits and 4 hyphens make 36 characters.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id += '-';
        }
        id += "0123456789abcdef"[digit(generator)];
    }
    return id;
}

} // namespace

void AdmobManager::Awake() {
    // Set before Initialize, so the initialization answer is covered too. The handlers change the
    // manager's fields without a lock and so depend on running on the main thread.
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    engine::Ref<AdmobManager> self(this);
    MobileAds::Initialize(WeakHandler<AdmobManager, InitializationStatus>(
        self, [](AdmobManager& m, InitializationStatus status) {
            // WaitLoadAds waits for this flag, and the show and load checks for banners and
            // interstitials test it.
            m.adsInitializationCompleted = true;
            engine::Debug::Log("ADMOB:" + status.description);
        }));
    // The returned listener id is kept because OnDestroy needs it to unregister.
    appStateListener = AppStateEventNotifier::AddListener(WeakHandler<AdmobManager, AppState>(
        self, [](AdmobManager& m, AppState state) { m.OnAppStateChanged(state); }));
}

// Unregisters the app-state listener first, so no state change arrives during the teardown.
// Whether an app-open ad was up is read before the flag is cleared, since the game set-up must be
// restored only in that case. The base is torn down last, after this class has let go of its ads.
void AdmobManager::OnDestroy() {
    AppStateEventNotifier::RemoveListener(appStateListener);
    const bool wasAppOpenUp = appOpenAdShowing;
    appOpenAdShowing = false;
    bannerView.reset();
    collapsibleBannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
    DestroyAppOpenAd();
    if (wasAppOpenUp) {
        SetUpGameForAds(false);
    }
    AdsManager::OnDestroy();
}

// A missing entry reads as -1, which is below any key TodayKey gives for today's dates, so the
// first run counts as a new day.
int AdmobManager::CurrentPlayDay() {
    return engine::PlayerPrefs::GetInt("CurrentPlayDay", -1);
}

void AdmobManager::SetCurrentPlayDay(int value) {
    engine::PlayerPrefs::SetInt("CurrentPlayDay", value);
}

int AdmobManager::CurrentCohortDay() {
    return engine::PlayerPrefs::GetInt("CurrentCohortDay", -1);
}

void AdmobManager::SetCurrentCohortDay(int value) {
    engine::PlayerPrefs::SetInt("CurrentCohortDay", value);
}

// The local offset is added before the division, so the key changes at local midnight. Example:
// 18:00 UTC on the first day of the epoch is 64,800 s; at UTC+7 another 25,200 s make 90,000, and
// dividing by 86,400 gives day 1, as it is already 01:00 on the next day there.
int AdmobManager::TodayKey() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>((now + local.tm_gmtoff) / 86'400);
}

// From the initial -1 and -1, key 20000 stores cohort day 0 and play day 20000. A second call with
// 20000 changes nothing, and 20003 makes the cohort day 1, as skipped days are not counted. A
// clock set back gives a smaller key and also changes nothing.
void AdmobManager::CountPlayDay(int todayKey) {
    if (CurrentPlayDay() < todayKey) {
        SetCurrentCohortDay(engine::Mathf::IncrementCapped(CurrentCohortDay()));
        SetCurrentPlayDay(todayKey);
    }
}

void AdmobManager::InitStart() {
    CountPlayDay(TodayKey());
}

// The two coroutines wait for different things, so ads may be loaded while the intervals still
// have their default values.
void AdmobManager::Init() {
    AdsManager::Init();
    StartCoroutine([this]() { return WaitLoadAds(); });
    StartCoroutine([this]() { return WaitFirebase(); });
}

engine::Routine AdmobManager::WaitLoadAds() {
    // Runs before the wait, so the id lists are filled by the time LoadAds tests them.
    SetId();
    co_await engine::WaitUntil([this] { return API::adsConfigLoaded && adsInitializationCompleted; });
    LoadAds();
}

// Copies the ids from the settings and starts the indices again at 0. Banner, interstitial and
// rewarded lists are replaced even by empty ones, while the app-open and collapsible lists keep
// their contents when the settings have none. Without settings nothing changes.
void AdmobManager::SetId() {
    if (!varnelSettings) {
        engine::Debug::LogError("Varnel Settings is NULL");
        return;
    }
    currentBannerIndexID = 0;
    currentInterIndexID = 0;
    currentRewardIndexID = 0;
    bannerIDs = varnelSettings->admobBannerID;
    interstitialIDs = varnelSettings->admobInterstitialID;
    rewardVideoIDs = varnelSettings->admobRewardVideoID;
    if (!varnelSettings->admobAppOpenID.empty()) {
        appOpenAdIds = varnelSettings->admobAppOpenID;
    } else {
        engine::Debug::LogError("Varnel Settings AdmobAppOpenId is EMPTY");
    }
    if (!varnelSettings->admobCollapsibleBannerID.empty()) {
        collapsibleBannerIDs = varnelSettings->admobCollapsibleBannerID;
    } else {
        engine::Debug::LogError("Varnel Settings AdmobCollapsibleBannerId is EMPTY");
    }
}

void AdmobManager::LoadAds() {
    if (!varnelSettings) {
        engine::Debug::LogError("Varnel Settings is NULL");
        return;
    }
    // Only banners, interstitials and rewarded ads depend on the mediation choice. App-open ads
    // are loaded below in either case.
    if (varnelSettings->mediationType == MediationType::Admob || varnelSettings->mixAdmobAndMediation) {
        if (!bannerIDs.empty()) {
            engine::Debug::Log("ShowBanner:admob:StartLoadBanner");
            StartCoroutine([this]() { return WaitLoadBanner(); });
        } else {
            engine::Debug::Log("Admob Banner Id is EMPTY!");
        }
        if (!interstitialIDs.empty()) {
            LoadInterstitial();
        } else {
            engine::Debug::Log("Admob Interstitial Id is EMPTY!");
        }
        if (!rewardVideoIDs.empty()) {
            LoadRewardAd();
        } else {
            engine::Debug::Log("Admob Rewarded Id is EMPTY!");
        }
    }
    if (!appOpenAdIds.empty()) {
        LoadAppOpenAd();
    } else {
        engine::Debug::LogError("AdmobAppOpenId is EMPTY");
    }
    // Collapsible banners are only checked here; their load starts when ShowCollapsibleAdsBanner
    // asks for one.
    if (collapsibleBannerIDs.empty()) {
        engine::Debug::LogError("Varnel Settings AdmobCollapsibleBannerId is EMPTY");
    }
}

engine::Routine AdmobManager::WaitLoadBanner() {
    co_await engine::WaitUntil(
        [] { return Varnel::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted; });
    const auto* remote = Remote();
    // Read after the wait because the choice comes from the remote values. Without them the banner
    // has the fixed size.
    useAdaptive = remote != nullptr && remote->GetBannerConfig().IsShowAdaptiveAdmobBanner;
    // Loaded ahead only when this manager is the only banner source.
    if (remote != nullptr && remote->GetBannerConfig().ShowOnlyAdmobBanner) {
        LoadBannerAd(mBannerPosition);
    }
}

// Replaces the default intervals with the remote ones once the fetch is done. When there is no
// remote instance the defaults stay, and the show times below are still set from them.
engine::Routine AdmobManager::WaitFirebase() {
    co_await engine::WaitUntil(
        [] { return Varnel::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted; });
    if (const auto* remote = Remote()) {
        const ApiInfor& info = remote->GetApiInfor();
        interstitialInterval = info.AdmobInterstitialInterval;
        appOpenInterval = info.AppOpenInterval;
        collapsibleBannerInterval = info.CollapsibleBannerInterval;
        _isShowAppOpenInResumePosition = info.IsShowAppOpenInResumePosition;
    }
    // The first ad of each kind is not held back by its interval.
    const float now = UnscaledNow();
    // Example: at time 25 with an interval of 10 the last show is put at 15, so an elapsed-time
    // check already passes.
    _lastTimeShowInterstitial = now - interstitialInterval;
    _lastTimeShowAppOpen = now - appOpenInterval;
    lastTimeShowCollapsibleBanner = now - collapsibleBannerInterval;
}

void AdmobManager::ReportPaid(AdFormat format, const services::PaidValue& value, const ResponseInfo& info) {
    const std::string network =
        info.mediationAdapterClassName.empty() ? std::string("None") : info.mediationAdapterClassName;
    // The SDK gives the value in millionths of the currency unit: 12,500 micros are reported as
    // 0.0125.
    const double revenue = static_cast<double>(value.valueMicros) / 1'000'000.0;
    ReportAdRevenue(Tracking::AdImpressionCostCenterType::Admob, kAdmob, format, network, value.currencyCode,
                    revenue);
}

// Builds a new view, adds its handlers and only then starts the load, so that no event can come
// before its handler is there. A missing id clears the retry count and the mark, as no load will
// answer.
void AdmobManager::LoadBannerAdInit(BannerPosition position) {
    if (bannerIDs.empty()) {
        retryAttemptBanner = 0;
        isBannerLoading = false;
        engine::Debug::LogError("Admob BannerIDs is EMPTY!!!");
        return;
    }
    const AdSize size = useAdaptive ? AdSize::AnchoredAdaptive(engine::Screen::width()) : AdSize::Banner();
    // The new view is built before the assignment destroys the one held so far.
    bannerView = std::make_unique<BannerView>(bannerIDs.front(), size, AdapterBannerPosition(position));
    isBannerLoaded = false;
    BannerView& view = *bannerView;
    engine::Ref<AdmobManager> self(this);
    view.OnBannerAdLoaded.Add(WeakHandler<AdmobManager>(self, [](AdmobManager& m) {
        engine::Debug::Log("Admob Banner Ads Loaded");
        m.isBannerLoaded = true;
        m.BannerAdLoadedEvent(kAdmob, "admob");
        // Permission can change while the banner loads, so it is asked again and a banner no
        // longer wanted is hidden at once.
        if (!m.adsInitializationCompleted || !API::CanShowBanner()) {
            m.HideAdsBanner();
        }
    }));
    view.OnBannerAdLoadFailed.Add(WeakHandler<AdmobManager, AdError>(
        self, [](AdmobManager& m, AdError) { m.BannerAdLoadFailEvent(kAdmob, "admob"); }));
    // A normal banner never opens full screen: the banner is up when its
    // impression is recorded.
    view.OnAdImpressionRecorded.Add(
        WeakHandler<AdmobManager>(self, [](AdmobManager& m) { m.BannerAdImpressionEvent(kAdmob, "admob"); }));
    view.OnAdFullScreenContentClosed.Add(
        WeakHandler<AdmobManager>(self, [](AdmobManager& m) { m.BannerAdCloseEvent(kAdmob, "admob"); }));
    view.OnAdPaid.Add(
        WeakHandler<AdmobManager, services::PaidValue>(self, [](AdmobManager& m, services::PaidValue value) {
            // The view may have been dropped by a position change or by OnDestroy, and the
            // response info can only be read from one that exists.
            if (m.bannerView) {
                m.ReportPaid(Format::banner, value, m.bannerView->GetResponseInfo());
            }
        }));
    view.LoadAd(AdRequest{});
}

// Shows the loaded view, or starts a load when there is none or the position has changed. The
// request is tracked only after the permission check, so refused calls leave no record and do not
// change the stored place.
void AdmobManager::ShowAdsBanner(BannerPosition position, LocationTracking location,
                                 const AddingTracking* addingTracking) {
    if (!adsInitializationCompleted || !API::CanShowBanner()) {
        return;
    }
    Tracking::TrackingAd(Format::banner, State::RequestShow, kAdmob, 0, "None");
    bannerDictTracking = addingTracking != nullptr ? *addingTracking : AddingTracking{};
    mBannerPlaceID = location;
    if (position != mBannerPosition) {
        // The view in hand sits elsewhere: a new one is loaded at the new place.
        bannerView.reset();
        isBannerLoaded = false;
        // The dropped view takes its load with it, so its mark must go too or it would stand for a
        // load that never answers.
        isBannerLoading = false;
        mBannerPosition = position;
        LoadBannerAd(position);
        return;
    }
    if (bannerView && isBannerLoaded) {
        bannerView->Show();
        return;
    }
    // Nothing loaded and nothing loading (five failures in a row, say): start again.
    mBannerPosition = position;
    LoadBannerAd(position);
}

// The view is kept, so a later ShowAdsBanner at the same position can show it again without a
// load.
void AdmobManager::HideAdsBanner() {
    if (!bannerView) {
        return;
    }
    bannerView->Hide();
    Tracking::TrackingAd(Format::banner, State::Hide, kAdmob, 0, "None");
}

bool AdmobManager::isIntervalShowCollapsibleBanner() const {
    // The limit is inclusive: with an interval of 10, exactly 10 after the last time is enough.
    return UnscaledNow() - lastTimeShowCollapsibleBanner >= collapsibleBannerInterval;
}

bool AdmobManager::CanShowCollapsibleBannerHaveTimeInterval() const {
    return adsInitializationCompleted && isIntervalShowCollapsibleBanner() &&
           API::CanShowCollapsibleBanner() && !API::HaveInterOrRewardShowing();
}

// The same test as CanShowCollapsibleBannerHaveTimeInterval without the elapsed time, so a change
// to the shared conditions belongs in both.
bool AdmobManager::CanShowCollapsibleBannerNotTimeInterval() const {
    return adsInitializationCompleted && API::CanShowCollapsibleBanner() && !API::HaveInterOrRewardShowing();
}

bool AdmobManager::CanLoadCollapsibleBanner() const {
    return adsInitializationCompleted && !isCollapsibleBannerLoading &&
           retryAttemptCollapsibleBanner < maxRetryAttemptCollapsibleBanner &&
           API::CanShowCollapsibleBanner();
}

void AdmobManager::ResetTimeShowCollapsibleBanner() {
    lastTimeShowCollapsibleBanner = UnscaledNow();
}

// The request is tracked before the check, so one held back by the interval is still counted.
// Place, tracking data and position are stored only once it passes, which leaves those of the
// banner already up untouched.
void AdmobManager::ShowCollapsibleAdsBanner(BannerPosition position, LocationTracking bannerPlaceID,
                                            const AddingTracking* addingTracking) {
    Tracking::TrackingAd(Format::collapsible, State::RequestShow, kAdmob, 0, "admob");
    if (!CanShowCollapsibleBannerHaveTimeInterval()) {
        return;
    }
    mCollapsibleBannerPlaceID = bannerPlaceID;
    collapsibleBannerDictTracking = addingTracking != nullptr ? *addingTracking : AddingTracking{};
    mCollapsibleBannerPosition = position;
    LoadCollapsibleBanner(position);
}

// Starts at most one load at a time and limits the attempts. The count goes up before each load
// and only a loaded or closed banner, or a refused start, sets it back. With a limit of 5, five
// failed loads bring it to 5; the sixth call starts no load, resets it to 0 and asks for the
// normal banner, and the call after that may try again.
void AdmobManager::LoadCollapsibleBanner(BannerPosition position) {
    if (isCollapsibleBannerLoading) {
        return;
    }
    if (retryAttemptCollapsibleBanner >= maxRetryAttemptCollapsibleBanner) {
        retryAttemptCollapsibleBanner = 0;
        isCollapsibleBannerLoading = false;
        API::ShowBanner(false, BannerPosition::Bottom, LocationTracking::none);
        return;
    }
    if (adsInitializationCompleted && API::CanShowCollapsibleBanner() && IsAdRequestAllowed()) {
        isCollapsibleBannerLoading = true;
        ++retryAttemptCollapsibleBanner;
        LoadCollapsibleBannerInit(position);
        return;
    }
    retryAttemptCollapsibleBanner = 0;
    isCollapsibleBannerLoading = false;
}

void AdmobManager::LoadCollapsibleBannerInit(BannerPosition position) {
    // Asked here as well because LoadCollapsibleBanner is public and does not test the interval.
    // An expanded banner must not be replaced while the player has it open.
    if (!CanShowCollapsibleBannerHaveTimeInterval() || isExpandedCollapsibleAd) {
        retryAttemptCollapsibleBanner = 0;
        isCollapsibleBannerLoading = false;
        return;
    }
    if (collapsibleBannerIDs.empty() || collapsibleBannerIDs.front().empty()) {
        // An empty id loads nothing: the mark is cleared so a later request is
        // not held back by a load that never answers.
        retryAttemptCollapsibleBanner = 0;
        isCollapsibleBannerLoading = false;
        engine::Debug::LogError("Admob CollapsibleBannerIDs is EMPTY!!!");
        return;
    }
    // Dropped before the new view is built, so two collapsible views are never held at once.
    collapsibleBannerView.reset();
    collapsibleBannerView = std::make_unique<BannerView>(collapsibleBannerIDs.front(),
                                                         AdSize::AnchoredAdaptive(engine::Screen::width()),
                                                         AdapterBannerPosition(position));
    BannerView& view = *collapsibleBannerView;
    engine::Ref<AdmobManager> self(this);
    view.OnBannerAdLoaded.Add(WeakHandler<AdmobManager>(self, [](AdmobManager& m) {
        m.CollapsibleBannerAdLoadedEvent();
        // The interval, the permission or a full-screen ad may have changed during the load, so
        // the banner is checked again before it may stay.
        if (!m.CanShowCollapsibleBannerHaveTimeInterval()) {
            m.HideCollapsibleAdsBanner();
        }
    }));
    view.OnBannerAdLoadFailed.Add(
        WeakHandler<AdmobManager, AdError>(self, [](AdmobManager& m, AdError error) {
            engine::Debug::Log("Admob Collapsible Banner failed to load: " + error.message);
            // The retry count is left alone here, so LoadCollapsibleBanner can add up failures in
            // a row.
            m.ForgetCollapsibleBanner();
            API::ShowBanner(false, BannerPosition::Bottom, LocationTracking::none);
        }));
    view.OnAdFullScreenContentOpened.Add(WeakHandler<AdmobManager>(self, [](AdmobManager& m) {
        if (API* api = API::Find(); api != nullptr && api->adsManager) {
            // The normal banner belongs to whichever manager the API holds, which need not be this
            // one, so the call goes through it.
            api->adsManager.Get()->HideAdsBanner();
        }
        // While this is set LoadCollapsibleBannerInit starts nothing; the close handler or
        // ForgetCollapsibleBanner clears it.
        m.isExpandedCollapsibleAd = true;
        m.CollapsibleBannerAdImpressionEvent("admob");
    }));
    view.OnAdFullScreenContentClosed.Add(WeakHandler<AdmobManager>(self, [](AdmobManager& m) {
        m.isExpandedCollapsibleAd = false;
        Tracking::TrackingAd(Format::collapsible, State::Close, kAdmob, 0, "admob");
        m.retryAttemptCollapsibleBanner = 0;
        m.isCollapsibleBannerLoading = false;
        // The interval runs from the moment the banner is closed, not from when it was opened.
        m.lastTimeShowCollapsibleBanner = UnscaledNow();
        Tracking::TrackingAd(Format::collapsible, State::Collapsed, kAdmob, 0, "None");
    }));
    view.OnAdPaid.Add(
        WeakHandler<AdmobManager, services::PaidValue>(self, [](AdmobManager& m, services::PaidValue value) {
            if (m.collapsibleBannerView) {
                m.ReportPaid(Format::collapsible, value, m.collapsibleBannerView->GetResponseInfo());
            }
        }));
    AdRequest request;
    // The value must match the edge the view was placed at, so both come from the same position.
    request.extras["collapsible"] = AdRequestPositionString(position);
    request.extras["collapsible_request_id"] = NewRequestId();
    view.LoadAd(request);
}

void AdmobManager::CollapsibleBannerAdLoadedEvent(const std::string& adNetwork) {
    (void)adNetwork;
    retryAttemptCollapsibleBanner = 0;
    isCollapsibleBannerLoading = false;
}

void AdmobManager::CollapsibleBannerAdImpressionEvent(const std::string& adNetwork) {
    Tracking::TrackingAd(Format::collapsible, State::ShowSuccess, kAdmob, 0, adNetwork);
}

// Clears the loading and expanded marks together with the view, since its events can no longer do
// so. If either stayed set, later loads would be turned away.
void AdmobManager::ForgetCollapsibleBanner() {
    collapsibleBannerView.reset();
    isCollapsibleBannerLoading = false;
    isExpandedCollapsibleAd = false;
}

// Unlike HideAdsBanner this gives the view up, so showing a collapsible banner again takes a new
// load.
void AdmobManager::HideCollapsibleAdsBanner() {
    if (!collapsibleBannerView) {
        return;
    }
    Tracking::TrackingAd(Format::collapsible, State::Hide, kAdmob, 0, "None");
    collapsibleBannerView->Hide();
    // A view destroyed while it loads takes its load with it.
    ForgetCollapsibleBanner();
}

// A clock set in monotonicClock takes precedence; an empty function falls back to the engine's
// clock, so the validity check works without any set-up.
double AdmobManager::MonotonicNow() const {
    return monotonicClock ? monotonicClock() : engine::Time::clock().NowSec();
}
