/*
 * Gives the game static entry points for ads and carries each request to the mediation, Admob or
 * native ad manager, or to a fake overlay in the editor. Most requests pass a level gate that
 * stays closed until DataRoutine has copied the remote config. That routine fixes the start order:
 * game data, remote config, consent, then the managers' Init and the native loads. Callbacks
 * handed to managers hold an engine::Ref and look the object up again when they run. Interstitials
 * and native full-screen ads share currentTimeScale, the game speed given back once the native ad
 * is hidden.
 */
#include "ads/api/api.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/loop/player_loop.h"
#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/push/push_messaging_service.h"

#include "ads/consent/att.h"
#include "ads/consent/gdpr_popup.h"
#include "ads/fake/ads_fake.h"
#include "ads/lifetime/ads_lifetime.h"
#include "ads/managers/ad_sound_and_time.h"
#include "ads/managers/admob_manager.h"
#include "ads/managers/ads_manager.h"
#include "ads/managers/compat_ads_manager.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/general/network_reachability.h"
#include "toolkit/general/utility.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using Varnel::FirebaseService::FirebaseRemote;
constexpr int kApiCanvasSortingOrder = 850;

// Callers may pass no callback, and calling an empty std::function would throw.
void Answer(const std::function<void(bool)>& onClosed, bool value) {
    if (onClosed) {
        onClosed(value);
    }
}

// Without game data the level counts as 0, so only thresholds of 0 or less can pass.
int LevelUnlocked() {
    return GameData::IsInstanceValid() ? GameData::Instance()->LevelUnlocked() : 0;
}

// The config flag is needed because ResetFlags sets the thresholds to 0, which would let even
// level 0 through before the real values arrive. With a threshold of 5, level 4 is refused and
// level 5 passes.
bool Gate(int threshold) {
    return API::adsConfigLoaded && LevelUnlocked() >= threshold;
}

// Falls back to a search of the active objects when no instance is registered. The result can
// still be null, so callers check it.
FirebaseRemote* Remote() {
    return FirebaseRemote::IsInstanceValid() ? FirebaseRemote::Instance()
                                             : engine::FindFirstActive<FirebaseRemote>();
}

bool ShowOnlyAdmobBanner() {
    const FirebaseRemote* remote = Remote();
    return remote != nullptr && remote->GetBannerConfig().ShowOnlyAdmobBanner;
}

// The cast is unchecked, so the object must have been created with a RectTransform.
engine::RectTransform* Rect(engine::GameObject* object) {
    return static_cast<engine::RectTransform*>(object->transform());
}

// Anchors in the parent's corners with zero offsets make the object follow the parent's size.
void Stretch(engine::GameObject* object) {
    engine::RectTransform* rect = Rect(object);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

// The facade's own canvas: the loading overlay and the fake ads draw in it.
engine::GameObject* ApiCanvas(engine::GameObject* host) {
    // Found by name under the host, so the loading overlay and the fakes share one canvas, and it
    // is created only once.
    if (engine::Transform* found = host->transform()->Find("ApiCanvas")) {
        return found->gameObject();
    }
    engine::GameObject* canvas =
        engine::GameObject::Create<engine::RectTransform>("ApiCanvas", host->transform());
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kApiCanvasSortingOrder;
    canvas->AddComponent<engine::CanvasScaler>();
    return canvas;
}

} // namespace

// Can return null when no facade is active, so the static entry points test the result before they
// use a manager.
API* API::Find() {
    if (IsInstanceValid()) {
        return Instance();
    }
    return engine::FindFirstActive<API>();
}

void API::RegisterInstance() {
    // Never registered, never destroyed as a duplicate: Instance() finds it.
    // The frame loop paces itself, so there is no frame rate to ask for here.
    ATT::attTrackingDone = true;
    // Loaded early because MessagingRoutine reads varnelSettings directly and does not go through
    // GetVarnelSettings.
    InitSettings();
}

bool API::CanShowInter() {
    return Gate(levelStartShowInter);
}
bool API::CanShowBanner() {
    return Gate(levelStartShowBanner);
}
bool API::CanShowCollapsibleBanner() {
    return Gate(levelStartShowCollapsibleBanner);
}
bool API::CanShowNative() {
    return Gate(levelStartShowNative);
}
bool API::CanShowPubscaleNative() {
    return Gate(levelStartShowPubScaleNative);
}
bool API::CanShowAppOpen() {
    // App open ads need the tracking flag as well as their level; RegisterInstance sets that flag.
    return Gate(levelStartShowAppOpen) && ATT::attTrackingDone;
}

void API::ShowFull(std::function<void(bool)> onClosed, LocationTracking location,
                   const AddingTracking* addingTracking, bool showWithInterval) {
    API* api = Find();
    if (api == nullptr) {
        // With no facade the caller is still answered, so a flow that waits for the ad to close
        // can go on.
        Answer(onClosed, false);
        return;
    }
    api->ShowInterstitialFrom(api->adsManager.Get(), std::move(onClosed), location, addingTracking,
                              showWithInterval);
}

void API::ShowFullAdmob(std::function<void(bool)> onClosed, LocationTracking location,
                        const AddingTracking* addingTracking, bool showWithInterval) {
    API* api = Find();
    if (api == nullptr) {
        Answer(onClosed, false);
        return;
    }
    api->ShowInterstitialFrom(api->admobAdsManager.Get(), std::move(onClosed), location, addingTracking,
                              showWithInterval);
}

// Shared by ShowFull and ShowFullAdmob, which differ only in the manager they pass. That manager
// may be null in the editor, where the fake ad takes its place.
void API::ShowInterstitialFrom(AdsManager* manager, std::function<void(bool)> onClosed,
                               LocationTracking location, const AddingTracking* addingTracking,
                               bool showWithInterval) {
    // A refused request answers the caller alone: the facade's close steps
    // belong to an interstitial that was asked of a manager.
    if (!CanShowInter() || (!IsEditor() && manager == nullptr) ||
        (IsEditor() && showWithInterval && manager != nullptr && !manager->isIntervalShowInter())) {
        // Reached when the gate is closed, when a device has no manager, or when the editor's
        // interval has not passed. On a device showWithInterval is only handed on to the manager.
        Answer(onClosed, false);
        return;
    }
    // The ad closes after this call has returned and the facade may be gone by then, so the
    // closure checks the Ref. The caller is answered either way.
    engine::Ref<API> self(this);
    auto closed = [self, onClosed = std::move(onClosed)](bool success) {
        if (API* api = self.Get()) {
            // The game speed is stored first, because OnInterCloseCallBack may set it to 0 for the
            // native ad, and that 0 must not become the value to restore.
            api->OnCheckTimeScaleInterClose(success);
            api->OnInterCloseCallBack(success);
        }
        // Last, so that the caller finds the facade's state already settled.
        Answer(onClosed, success);
    };
    if (IsEditor()) {
        engine::Ref<AdsManager> asked(manager);
        ShowAdsFake(FakeAd::interstitial, [closed, asked, showWithInterval](bool success) {
            // The interval restarts before the caller is answered, so a new request made from
            // within the callback already meets the fresh interval.
            if (AdsManager* m = asked.Get(); m && showWithInterval) {
                m->ResetTimeShowInterstitial();
            }
            closed(success);
        });
        return;
    }
    // The manager gets two callbacks: the first runs the close steps, the second runs
    // OnShowFullDisplayed, which may ask for a native full-screen ad.
    manager->ShowAdsInterstitial(
        closed,
        [self](bool success) {
            if (API* api = self.Get()) {
                api->OnShowFullDisplayed(success);
            }
        },
        location, addingTracking, showWithInterval);
}

// Counts displayed interstitials towards the next native full-screen ad. With CountShowBeforeInter
// at 3 the count starts at 3, so the first display makes it 4 and qualifies. Once the native ad
// has been shown the count is 0: the next two displays fall short and the third qualifies again.
void API::OnShowFullDisplayed(bool success) {
    if (!success) {
        return;
    }
    currentTimeScale = AdSoundAndTime::GameTimeScale();
    currentCountInterShowNative = engine::Mathf::IncrementCapped(currentCountInterShowNative);
    engine::Ref<API> self(this);
    ShowNativeFullScreen([self] {
        if (API* api = self.Get()) {
            api->currentCountInterShowNative = 0;
            if (CompatAdsManager* native = api->compatAdsManager.Get()) {
                native->onNativeFullScreenShown = nullptr;
            }
        }
    });
}

void API::OnCheckTimeScaleInterClose(bool success) {
    (void)success;
    currentTimeScale = AdSoundAndTime::GameTimeScale();
}

// Hands over from the closed interstitial to the native ad that was asked for when it was
// displayed. The countdown starts here, so the time spent in the interstitial does not use it up.
void API::OnInterCloseCallBack(bool success) {
    CompatAdsManager* native = compatAdsManager.Get();
    if (!success || native == nullptr) {
        return;
    }
    if (native->HasNativeFullScreen()) {
        native->StartNativeFullScreenCountdown();
    }
    // Play stays stopped until the native ad's hidden notice gives time and sound back.
    if (native->IsNativeFullScreenShowing()) {
        AdSoundAndTime::SetGameTimeScale(0.0f);
        AdSoundAndTime::SetListenerVolume(0.0f);
    }
}

void API::ShowReward(std::function<void(bool)> onClosed, ButtonName buttonName) {
    if (rewardStandIn) {
        rewardStandIn(std::move(onClosed), buttonName);
        return;
    }
    API* api = Find();
    if (api == nullptr || api->_onRewardSuccess) {
        Answer(onClosed, false);
        return;
    }
    // A missing callback is replaced by one that does nothing, since an empty _onRewardSuccess
    // would read as no reward running.
    api->_onRewardSuccess = onClosed ? std::move(onClosed) : [](bool) {};
    engine::Ref<API> self(api);
    auto relay = [self](bool success) {
        if (API* live = self.Get()) {
            live->CallbackRewardVideo(success);
        }
    };
    if (IsEditor()) {
        api->ShowAdsFake(FakeAd::rewarded, relay);
        return;
    }
    if (AdsManager* manager = api->adsManager.Get()) {
        manager->ShowAdsReward(relay, buttonName);
        return;
    }
    // Ends the request through the usual step, which also clears the busy mark; answering the
    // caller directly would leave later rewards refused.
    api->CallbackRewardVideo(false);
}

void API::CallbackRewardVideo(bool success) {
    ActiveLoading(false);
    // Taken out and cleared before the events and the answer, so that a listener or the caller can
    // start another reward from its callback. A moved-from std::function has no promised content,
    // hence the explicit null.
    std::function<void(bool)> callback = std::move(_onRewardSuccess);
    _onRewardSuccess = nullptr;
    if (success) {
        Varnel::EventDispatcher::PostEvent(Varnel::EventID::UpdateData, this);
        Varnel::EventDispatcher::PostEvent(Varnel::EventID::ShowToast, this,
                                           Varnel::EventParams{std::string("Success Reward")});
    }
    Answer(callback, success);
}

// Chooses the source of the banner and hides those it replaces. It gives the caller no answer: a
// closed gate or a missing manager leaves the screen as it is.
void API::ShowBanner(bool isCollapsibleBanner, BannerPosition position, LocationTracking location,
                     const AddingTracking* addingTracking) {
    engine::Debug::Log(std::string("Show Banner: ") + (isCollapsibleBanner ? "True" : "False"));
    API* api = Find();
    if (api == nullptr) {
        return;
    }
    // The editor uses one fake for both kinds and tests the plain banner's gate even when a
    // collapsible one is asked for. No manager takes part, so the showing event is posted here.
    if (IsEditor()) {
        if (CanShowBanner()) {
            api->ShowAdsFake(FakeAd::banner, nullptr);
            Varnel::EventDispatcher::PostEvent(Varnel::EventID::BannerShowing, api,
                                               Varnel::EventParams{true});
        }
        return;
    }
    AdsManager* mediation = api->adsManager.Get();
    AdmobManager* network = api->admobAdsManager.Get();
    if (isCollapsibleBanner) {
        // Collapsible banners come from the Admob manager alone. The mediation banner is hidden
        // only after the gate and the interval have agreed, so a refused request does not take
        // away the banner on screen.
        if (CanShowCollapsibleBanner() && network != nullptr &&
            network->CanShowCollapsibleBannerHaveTimeInterval()) {
            if (mediation != nullptr) {
                mediation->HideAdsBanner();
            }
            network->ShowCollapsibleAdsBanner(position, location, addingTracking);
        }
        return;
    }
    if (!CanShowBanner() || mediation == nullptr) {
        return;
    }
    if (network != nullptr) {
        // A collapsible banner may still be up, so it goes first, whichever source supplies the
        // plain one.
        network->HideCollapsibleAdsBanner();
        // Both slots can hold the same manager. There is no second plain banner to hide then, and
        // the remote flag makes no difference.
        if (static_cast<AdsManager*>(network) == mediation) {
            mediation->ShowAdsBanner(position, location, addingTracking);
        } else if (ShowOnlyAdmobBanner()) {
            // The remote flag picks one of two separate managers, and the other's banner is hidden
            // first so that they do not lie on top of each other.
            mediation->HideAdsBanner();
            network->ShowAdsBanner(position, location, addingTracking);
        } else {
            network->HideAdsBanner();
            mediation->ShowAdsBanner(position, location, addingTracking);
        }
        return;
    }
    mediation->ShowAdsBanner(position, location, addingTracking);
}

// Ignores its argument and hides both the mediation and the collapsible banner, so callers need
// not know which kind is up.
void API::HideBanner(bool isCollapsibleBanner) {
    (void)isCollapsibleBanner;
    engine::Debug::Log("Hide Banner ");
    API* api = Find();
    if (api == nullptr) {
        return;
    }
    if (IsEditor()) {
        engine::Debug::Log("Hide Banner");
        if (engine::GameObject* fake = api->bannerAdsFake.Get()) {
            Varnel::EventDispatcher::PostEvent(Varnel::EventID::BannerShowing, api,
                                               Varnel::EventParams{false});
            // Switched off and not destroyed, because ShowAdsFake reuses the object in its slot.
            fake->SetActive(false);
        }
        return;
    }
    if (AdsManager* mediation = api->adsManager.Get()) {
        mediation->HideAdsBanner();
    }
    if (AdmobManager* network = api->admobAdsManager.Get()) {
        network->HideCollapsibleAdsBanner();
        // ShowBanner uses a separate Admob manager for plain banners only under this flag, so the
        // same flag decides here. If both slots hold one manager, the mediation call above has
        // already hidden its banner.
        if (ShowOnlyAdmobBanner()) {
            network->HideAdsBanner();
        }
    }
}

void API::ShowNativeBanner(bool isExpandNativeBanner, bool isCollapseButtonShow,
                           bool isAutoCollapseNativeBanner) {
    API* api = Find();
    if (api == nullptr || !CanShowBanner()) {
        return;
    }
    // With native banners turned off in the config, the request becomes an ordinary banner at the
    // bottom, which then passes through ShowBanner's own checks.
    if (!api->nativeBannerConfig.CanShow) {
        ShowBanner(false, BannerPosition::Bottom, LocationTracking::none);
        return;
    }
    CompatAdsManager* native = api->compatAdsManager.Get();
    if (native == nullptr) {
        return;
    }
    // If a native banner is already up, the ordinary one goes now. Otherwise it stays until the
    // onNativeBannerShown notice, so the place is not empty while the native ad is on its way.
    if (native->IsNativeBannerShowing()) {
        HideBanner();
    }
    native->ShowNativeBanner(isExpandNativeBanner);
    native->SetCollapseButton(isCollapseButtonShow);
    // A banner shown collapsed leaves the earlier auto-collapse setting unchanged.
    if (isExpandNativeBanner) {
        native->SetAutoCollapse(isAutoCollapseNativeBanner);
    }
}

void API::HideNativeBanner() {
    if (API* api = Find(); api && api->compatAdsManager) {
        api->compatAdsManager.Get()->HideNativeBanner();
    }
}

// Has no fallback, unlike ShowNativeBanner: with the gate closed or native banners turned off,
// nothing happens.
void API::ExpandNativeBanner(bool isCollapseButtonShow) {
    API* api = Find();
    if (api == nullptr || !CanShowBanner() || !api->nativeBannerConfig.CanShow || !api->compatAdsManager) {
        return;
    }
    api->compatAdsManager.Get()->SetCollapseButton(isCollapseButtonShow);
    api->compatAdsManager.Get()->ExpandNativeBanner();
}

// Needs only the manager: collapsing has no level gate or config check, so it still works where
// expanding is refused.
void API::CollapseNativeBanner() {
    if (API* api = Find(); api && api->compatAdsManager) {
        api->compatAdsManager.Get()->CollapseNativeBanner();
    }
}

// Needs the config's permission, enough interstitials since the last native ad, and a listed
// weekday. With CountShowBeforeInter at 2, a count of 1 is refused and 2 passes. An empty day list
// refuses every day.
bool API::IsCanShowNativeFullScreen() {
    const API* api = Find();
    if (api == nullptr || !api->nativeAdFullConfig.CanShow ||
        api->currentCountInterShowNative < api->nativeAdFullConfig.CountShowBeforeInter) {
        return false;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // Uses the device's local time, so the weekday changes at local midnight. localtime_r writes
    // to the caller's own struct and not to a shared static one.
    std::tm local{};
    localtime_r(&now, &local);
    const std::vector<int>& days = api->nativeAdFullConfig.ListDayCanShow;
    return std::find(days.begin(), days.end(), GetCustomDayOfWeek(local.tm_wday)) != days.end();
}

// The callback serves only as the manager's shown notice. A refused request drops it without a
// call, unlike ShowFull, which answers false.
void API::ShowNativeFullScreen(std::function<void()> successCallback) {
    API* api = Find();
    if (api == nullptr || !IsCanShowNativeFullScreen()) {
        return;
    }
    if (CompatAdsManager* native = api->compatAdsManager.Get()) {
        // Set before the show call, so an ad that appears at once already finds its notice in
        // place.
        native->onNativeFullScreenShown = std::move(successCallback);
        native->ShowNativeFullScreen();
    }
}

// Turns tm_wday, where Sunday is 0, into the numbering compared with ListDayCanShow: Monday 1
// becomes 2, Saturday 6 becomes 7 and Sunday becomes 8. A value outside 0 to 6 gives 0.
int API::GetCustomDayOfWeek(int dayOfWeek) {
    if (dayOfWeek == 0) {
        return 8;
    }
    return dayOfWeek >= 1 && dayOfWeek <= 6 ? dayOfWeek + 1 : 0;
}

// Builds the overlay on first use and returns the same object afterwards. If it has been
// destroyed, the Ref yields null and a new one is built.
engine::GameObject* API::LoadingObject() {
    if (engine::GameObject* loading = loadingObj.Get()) {
        return loading;
    }
    engine::GameObject* loading =
        engine::GameObject::Create<engine::RectTransform>("Loading", ApiCanvas(gameObject())->transform());
    Stretch(loading);
    loading->AddComponent<engine::Image>()->color = engine::Color{0.02f, 0.02f, 0.06f, 0.8f};
    engine::GameObject* label =
        engine::GameObject::Create<engine::RectTransform>("Text", loading->transform());
    Rect(label)->SetSizeDelta({900.0f, 160.0f});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "LOADING...";
    text->fontSize = 72;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    // Starts hidden, so building the overlay does not show it; callers switch it on themselves.
    loading->SetActive(false);
    loadingObj = loading;
    return loading;
}

// Puts the overlay up and calls back after timeLoadingAds seconds. The overlay stays on
// afterwards: taking it down is left to ActiveLoading(false) or DisableLoadingWithTime.
void API::ShowLoading(std::function<void()> onClosed) {
    API* api = Find();
    // With no facade or an inactive one there is no wait, and the callback runs at once so that
    // the caller's flow is not lost.
    if (api == nullptr || !api->gameObject()->activeInHierarchy()) {
        if (onClosed) {
            onClosed();
        }
        return;
    }
    api->LoadingObject()->SetActive(true);
    // Copied to a local so that the coroutine does not need the facade for its wait.
    const float waitSec = api->timeLoadingAds;
    // Real time: the wait must end even when a caller left the game clock stopped.
    api->StartCoroutine([waitSec, onClosed = std::move(onClosed)]() -> engine::Routine {
        co_await engine::WaitForSecondsRealtime(waitSec);
        if (onClosed) {
            onClosed();
        }
    });
}

void API::ActiveLoading(bool active, const std::string& info) {
    (void)info;
    API* api = Find();
    if (api == nullptr) {
        return;
    }
    // Switching on may build the overlay, while switching off touches only an existing one. The
    // ActiveLoading(false) in Start therefore creates nothing.
    if (active) {
        api->LoadingObject()->SetActive(true);
    } else if (engine::GameObject* loading = api->loadingObj.Get()) {
        loading->SetActive(false);
    }
}

void API::DisableLoadingWithTime(float time) {
    API* api = Find();
    if (api == nullptr || !api->gameObject()->activeInHierarchy()) {
        return;
    }
    // A new request replaces the pending one, so an older timer cannot hide the overlay early.
    // After a call with 1 and then one with 5, it goes 5 seconds after the second call.
    api->StopCoroutine(api->pendingHide);
    api->pendingHide = api->StartCoroutine([time]() -> engine::Routine {
        // Counts game time, unlike the wait in ShowLoading, so it follows the game's time scale.
        co_await engine::WaitForSeconds(time);
        ActiveLoading(false);
    });
}

bool API::IsAdsStarted() {
    if (!adsConfigLoaded) {
        return false;
    }
    if (IsEditor()) {
        return true;
    }
    const API* api = Find();
    if (api == nullptr) {
        return false;
    }
    // The mediation manager decides when there is one; the Admob manager's state counts only
    // without it.
    const AdsManager* first = api->adsManager ? api->adsManager.Get() : api->admobAdsManager.Get();
    return first != nullptr && first->adsInitializationCompleted;
}

bool API::HaveInterOrRewardShowing() {
    const API* api = Find();
    if (api == nullptr) {
        return false;
    }
    // Fakes are unknown to the managers, so the overlay is checked separately. An inactive one is
    // merely kept for reuse and does not count.
    if (const engine::GameObject* fake = api->fullScreenAdsFake.Get(); fake && fake->activeSelf()) {
        return true;
    }
    const AdsManager* mediation = api->adsManager.Get();
    const AdmobManager* network = api->admobAdsManager.Get();
    if (mediation != nullptr && network != nullptr) {
        return mediation->HaveInterOrRewardShowing() || network->HaveInterOrRewardShowing();
    }
    if (mediation != nullptr) {
        return mediation->HaveInterOrRewardShowing();
    }
    return network != nullptr && network->HaveInterOrRewardShowing();
}

bool API::HaveNativeFullShowing() {
    const API* api = Find();
    return api != nullptr && api->compatAdsManager &&
           api->compatAdsManager.Get()->IsNativeFullScreenShowing();
}

// Being offline refuses first, even in the editor, and even if the manager has an ad ready. After
// that the editor always says yes, since the fake needs no loading.
bool API::IsRewardLoaded() {
    if (HasTurnOffInternet()) {
        return false;
    }
    if (IsEditor()) {
        return true;
    }
    API* api = Find();
    return api != nullptr && api->adsManager && api->adsManager.Get()->IsRewardAdReady();
}

bool API::HasTurnOffInternet() {
    return Varnel::NetworkStatus::internetReachability() == Varnel::NetworkReachability::NotReachable;
}

// Replaces the speed that the native full-screen ad's hidden notice will give back; the running
// game clock is not changed here.
void API::SetCurrentTimeScale(float value) {
    if (API* api = Find()) {
        api->currentTimeScale = value;
    }
}

std::shared_ptr<VarnelSettings> API::GetVarnelSettings() {
    if (!varnelSettings) {
        InitSettings();
    }
    engine::Debug::Log("Got Data at: " + VarnelSettings::VarnelSettingsFile);
    return varnelSettings;
}

void API::InitSettings() {
    varnelSettings = VarnelSettings::LoadInstance();
}

// True once a first start has been recorded, so it is still false on a new player's first run
// until DataRoutine sets it. For the rest of that run isFirstOpenTime marks it as the first.
bool API::FirstOpen() {
    return GameData::IsInstanceValid() && GameData::Instance()->FirstOpen();
}

void API::SetFirstOpen(bool value) {
    if (GameData::IsInstanceValid()) {
        GameData::Instance()->SetFirstOpen(value);
    }
}

// Without a remote object the answer is no.
bool API::CanShowGDPR() {
    const FirebaseRemote* remote = Remote();
    return remote != nullptr && remote->GetApiInfor().UseGDPR;
}

void API::RequestReview() {
    if (GameData::IsInstanceValid()) {
        (void)GameData::Instance()->CanShowRate();
    }
}

void API::ApiDebug(const std::string& content) {
    engine::Debug::Log("Tag Varnel log " + content);
}

bool API::IsEditor() {
    return engine::Application::isEditor();
}

bool API::IsAppInstalled(const std::string& bundleID) {
    return Varnel::Utility::IsAppInstalled(bundleID);
}

std::string API::StoreLinkGame() {
    const FirebaseRemote* remote = Remote();
    return remote != nullptr ? remote->GetStoreConfig().GooglePlayLinkGame : std::string();
}

bool API::NewVersionAvailable() {
    const FirebaseRemote* remote = Remote();
    if (remote == nullptr || remote->GetStoreConfig().ListVersion.empty()) {
        return false;
    }
    const std::vector<std::string>& versions = remote->GetStoreConfig().ListVersion;
    // The running version has to match an entry exactly, and versions are not ordered. With "1.2"
    // and "1.3" listed, a game at "1.1" gets true, while "1.2" and "1.3" both get false.
    return std::find(versions.begin(), versions.end(), engine::Application::version()) == versions.end();
}

void API::OnTokenReceived(const std::string& token) {
    // Stored before the event, so a listener can already read it, and code that subscribes later
    // still finds the token.
    FirebaseMessagingToken = token;
    if (EventOnTokenReceived) {
        EventOnTokenReceived(token);
    }
}

void API::OnMessageReceived(const std::string& message) {
    if (EventOnMessageReceived) {
        EventOnMessageReceived(message);
    }
}

void API::ResetFlags() {
    apiStarted = false;
    adsConfigLoaded = false;
    isFirstOpenTime = false;
    isShowAppOpenOrInterStartGame = false;
    levelStartShowInter = 0;
    levelStartShowBanner = 0;
    levelStartShowCollapsibleBanner = 0;
    levelStartShowNative = 0;
    levelStartShowPubScaleNative = 0;
    levelStartShowAppOpen = 0;
    rewardStandIn = nullptr;
}

void API::Start() {
    // The notices are attached before the coroutines start, so they are in place when DataRoutine
    // asks for the first native ads.
    SetNativeNotifications();
    ActiveLoading(false);
    StartCoroutine([this]() { return DataRoutine(); });
    StartCoroutine([this]() { return MessagingRoutine(); });
}

void API::SetNativeNotifications() {
    CompatAdsManager* native = compatAdsManager.Get();
    if (native == nullptr) {
        return;
    }
    using Tracking = TrackingManagerCustom;
    using Mediation = Tracking::AdMediation;
    using Format = Tracking::AdFormatTracking;
    engine::Ref<CompatAdsManager> nativeRef(native);
    native->onNativeBannerShown = [nativeRef] {
        CompatAdsManager* live = nativeRef.Get();
        // The manager's present state decides, not the notice alone: a native banner on screen
        // replaces the ordinary one, and otherwise the ordinary one is asked for again.
        if (live != nullptr && live->IsNativeBannerShowing()) {
            HideBanner();
        } else {
            ShowBanner(false, BannerPosition::Bottom, LocationTracking::none);
        }
    };
    native->onNativeBannerLoadFailed = [nativeRef](int count, bool isReload) {
        (void)count;
        CompatAdsManager* live = nativeRef.Get();
        // A failed reload leaves the screen alone, and an expanded banner is not taken away. Only
        // a failed first load of a banner that is not expanded falls back to the ordinary one.
        if (live != nullptr && !isReload && !live->IsNativeBannerExpanded()) {
            live->HideNativeBanner();
            ShowBanner(false, BannerPosition::Bottom, LocationTracking::none);
        }
    };
    auto report = [](Format format, std::int64_t valueMicros, const std::string& currency) {
        // The value arrives in millionths of a currency unit: 2500000 becomes 2.5. The currency
        // travels with it and nothing is converted.
        const double revenue = static_cast<double>(valueMicros) / 1'000'000.0;
        Tracking::TrackingAdImpresstionCostCenter(Tracking::AdImpressionCostCenterType::Admob,
                                                  Mediation::admob, format, "admob", currency, revenue);
        Tracking::TrackingAdRevenueCostcenter(Mediation::admob, format, revenue, "admob", currency);
        Tracking::TrackingAdRevenueMMP(Mediation::admob, format, revenue, "admob", currency, "");
        return revenue;
    };
    native->onNativeBannerPaid = [report](std::int64_t micros, std::string currency) {
        report(Format::banner, micros, currency);
    };
    engine::Ref<API> self(this);
    native->onNativeFullScreenHidden = [self] {
        // While an interstitial or a reward is up, time and sound are left as they are, so the
        // game does not start running behind it.
        if (HaveInterOrRewardShowing()) {
            return;
        }
        if (API* api = self.Get()) {
            // Gives back the stored speed and not a fixed 1, so a game that was paused before the
            // ads stays paused.
            AdSoundAndTime::SetGameTimeScale(api->currentTimeScale);
        }
        AdSoundAndTime::SetListenerVolume(1.0f);
    };
    native->onNativeFullScreenPaid = [report](std::int64_t micros, std::string currency) {
        // Native full-screen revenue is reported under the rewarded_inter format, so that is where
        // it appears in the tracking data.
        const double revenue = report(Format::rewarded_inter, micros, currency);
        engine::Debug::Log("NativeBanner:OnNativeFullscreenPaid: ad_revenue_sdk:" + std::to_string(revenue));
    };
}

engine::Routine API::DataRoutine() {
    co_await engine::WaitUntil([] { return GameData::allDataLoaded; });
    if (GameData::IsInstanceValid()) {
        GameData* data = GameData::Instance();
        // Recorded at once, so the next run that loads this data no longer counts as the first.
        if (!data->FirstOpen()) {
            data->SetFirstOpen(true);
            isFirstOpenTime = true;
        }
    }
    // Means only that the game data is loaded; the remote config may still be on its way, and
    // adsConfigLoaded tells when that has been taken over.
    apiStarted = true;
    co_await engine::WaitUntil([] { return FirebaseRemote::IsFirebaseGetDataCompleted; });
    // Without a remote object the config members keep the values they have. The thresholds below
    // are taken from those, and the start goes on.
    if (const FirebaseRemote* remote = Remote()) {
        apiInfo = remote->GetApiInfor();
        bannerConfig = remote->GetBannerConfig();
        nativeBannerConfig = remote->GetNativeBannerConfig();
        nativeAdFullConfig = remote->GetNativeAdFullConfig();
    }
    levelStartShowInter = apiInfo.LevelStartShowInter;
    levelStartShowBanner = apiInfo.LevelStartShowBanner;
    levelStartShowCollapsibleBanner = apiInfo.LevelStartShowCollapsibleBanner;
    levelStartShowNative = apiInfo.LevelStartShowNative;
    levelStartShowPubScaleNative = apiInfo.LevelStartShowPubScaleNative;
    levelStartShowAppOpen = apiInfo.LevelStartShowAppOpen;
    // The first displayed interstitial already meets the count.
    currentCountInterShowNative = nativeAdFullConfig.CountShowBeforeInter;
    // Opens the gates, so it follows the thresholds they compare with. It does not mean that the
    // managers are ready: their Init waits for the consent flow below.
    adsConfigLoaded = true;
    // No ad is asked for before the player has answered the consent form.
    co_await engine::WaitUntil([] { return GDPRPopup::IsFlowSettled(); });
    if (AdsManager* mediation = adsManager.Get()) {
        mediation->Init();
    }
    // When both slots hold the same manager, this comparison keeps Init from running on it twice.
    if (AdmobManager* network = admobAdsManager.Get();
        network && static_cast<AdsManager*>(network) != adsManager.Get()) {
        network->Init();
    }
    if (CompatAdsManager* native = compatAdsManager.Get()) {
        // The ids go in before the load calls, which would otherwise start without the ones from
        // the config.
        native->SetNativeBannerIds(nativeBannerConfig.ListIdNativeBanner);
        native->SetNativeFullScreenIds(nativeAdFullConfig.ListIdNativeFull);
        native->LoadNativeFullScreen();
        native->LoadNativeBanner(false);
        native->SetAutoCollapseTime(nativeBannerConfig.AutoCollapseTime);
    }
}

engine::Routine API::MessagingRoutine() {
    co_await engine::WaitUntil([] { return FirebaseRemote::IsFirebaseGetDataCompleted; });
    // The handlers stay with the messaging service after this coroutine has ended, so they hold a
    // Ref and ignore messages once the facade is gone.
    engine::Ref<API> self(this);
    services::PushMessagingService::AddTokenReceived([self](const services::TokenReceivedEventArgs& e) {
        if (API* api = self.Get()) {
            api->OnTokenReceived(e.Token);
        }
    });
    services::PushMessagingService::AddMessageReceived([self](const services::MessageReceivedEventArgs& e) {
        if (API* api = self.Get()) {
            api->OnMessageReceived(e.Message.NotificationBody);
        }
    });
    // The settings pointer can be empty and is tested first. Test ads count only while that ad
    // source is in use; either this or the remote debug flag turns the console on.
    const bool isPubscaleTest =
        varnelSettings && varnelSettings->usePubscaleAd && varnelSettings->pubscaleUseTestAds;
    engine::logging::SetConsoleEnabled(isPubscaleTest || apiInfo.IsEnableDebug);
}

// Keeps one overlay for banners and one for all full-screen kinds, created on first use and
// switched on again later. A full-screen request is refused while its overlay is active, whereas a
// banner request sets the existing banner up again.
void API::ShowAdsFake(FakeAd adsType, std::function<void(bool)> onClosed) {
    const bool isBanner = adsType == FakeAd::banner;
    engine::Ref<engine::GameObject>& slot = isBanner ? bannerAdsFake : fullScreenAdsFake;
    engine::GameObject* overlay = slot.Get();
    if (!isBanner && overlay != nullptr && overlay->activeSelf()) {
        // One fake at a time: the later request is answered at once.
        Answer(onClosed, false);
        return;
    }
    if (overlay == nullptr) {
        overlay = AdsFake::Create(isBanner, ApiCanvas(gameObject())->transform());
        slot = overlay;
    } else {
        overlay->SetActive(true);
    }
    const char* title = "banner";
    // Stays 0 for a banner; the full-screen kinds each take their own waiting time from the
    // facade's fields.
    int waitSec = 0;
    switch (adsType) {
    case FakeAd::banner:
        title = "Banner Ads";
        break;
    case FakeAd::interstitial:
        title = "Interstitial Ads";
        waitSec = fakeInterWaitingTime;
        break;
    case FakeAd::rewarded:
        title = "Reward Ads";
        waitSec = fakeRewardWaitingTime;
        break;
    case FakeAd::app_open:
        title = "Appopen Ads";
        waitSec = fakeAppOpenWaitingTime;
        break;
    }
    // Only full-screen fakes bring up the loading overlay. For a reward, CallbackRewardVideo takes
    // it down again.
    if (!isBanner) {
        ActiveLoading(true);
    }
    if (AdsFake* fake = overlay->GetComponent<AdsFake>()) {
        fake->Init(title, std::move(onClosed), waitSec);
    }
}

void ads_lifetime::ResetApiFlags() {
    API::ResetFlags();
}
