// The ad network manager's interstitials and rewarded ads.
#include "engine/core/log.h"

#include "ads/api/api.h"
#include "ads/managers/ad_id_groups.h"
#include "ads/managers/admob_manager.h"
#include "ads/managers/weak_handler.h"
#include "game/remote/firebase_remote.h"
#include "toolkit/core/event_dispatcher.h"

#include <fmt/format.h>

namespace {

using namespace services::adnetwork;
using Tracking = TrackingManagerCustom;
using Format = TrackingManagerCustom::AdFormatTracking;
using State = TrackingManagerCustom::AdState;
constexpr TrackingManagerCustom::AdMediation kAdmob = TrackingManagerCustom::AdMediation::admob;

const char* PlacementName(InterPlace placement) {
    return placement == InterPlace::inter_start_game ? "inter_start_game" : "inter_in_game";
}

// The next index of a list of count ids: on to the end, then back to the first.
int NextIndex(int index, int count) {
    // With three ids the index runs 0, 1, 2 and back to 0. A count of 0 or 1 gives 0 for an index
    // from 0 up.
    return index < count - 1 ? index + 1 : 0;
}

} // namespace

// Chooses the id group for the next interstitial load from the start-game and in-game groups; a
// negative index means that group cannot be used. It also stores the group's id count in
// lengthOfAdId, which HandleInterAdsId needs for its wrap, so this must run before the index is
// moved. When no group is found the count keeps its earlier value.
std::optional<AdsInterIdsGroup> AdmobManager::FindIdAdInterstitial() {
    const UsableIdGroups usable = FindUsableIdGroups(interstitialIDs, InterPlace::inter_start_game,
                                                     "Ad Unit Id Interstitial Start Game is Null",
                                                     "Ad Unit Id Interstitial In Game is Null");
    const int startGroup = usable.start;
    const int inGameGroup = usable.other;
    const auto* remote = Varnel::FirebaseService::FirebaseRemote::IsInstanceValid()
                             ? Varnel::FirebaseService::FirebaseRemote::Instance()
                             : nullptr;
    const bool isSplashAppOpen = remote != nullptr && remote->GetApiInfor().ShowAppOpenSplash;
    int chosen = -1;
    // OnInterstitialLoaded sets the first flag. With either condition true the start-game group is
    // out, and a missing in-game group gives no ad instead of a fallback. Example: start 0 and
    // in-game -1 return nothing here, but return group 0 when both conditions are false.
    if (API::isShowAppOpenOrInterStartGame || isSplashAppOpen) {
        engine::Debug::Log(inGameGroup >= 0 ? fmt::format("Debug InterAds: indexIngame: {}", inGameGroup)
                                            : std::string("Debug InterAds: indexIngame: Null"));
        chosen = inGameGroup;
    } else if (startGroup >= 0) {
        engine::Debug::Log(fmt::format("Debug InterAds: indexIdStart: {}", startGroup));
        chosen = startGroup;
    } else if (inGameGroup >= 0) {
        engine::Debug::Log("Debug InterAds: indexIdStart: null -> Replace = indexIngame");
        chosen = inGameGroup;
    }
    if (chosen < 0) {
        return std::nullopt;
    }
    // The index wraps at the count of the group it runs through.
    lengthOfAdId = static_cast<int>(interstitialIDs[chosen].adsIds.size());
    // Returned as a copy, so the load callback that captures it does not depend on interstitialIDs
    // staying as it is.
    return interstitialIDs[chosen];
}

// Moves on within the group FindIdAdInterstitial chose last. If the next load takes a shorter
// group, LoadFullScreenAt puts an index past its end back to 0: index 2 with a two-id group loads
// the first id.
void AdmobManager::HandleInterAdsId() {
    currentInterIndexID = NextIndex(currentInterIndexID, lengthOfAdId);
}

// Rewarded ids form one flat list, so the wrap uses its size directly and needs no stored count.
void AdmobManager::HandleRewardAdsId() {
    currentRewardIndexID = NextIndex(currentRewardIndexID, static_cast<int>(rewardVideoIDs.size()));
}

// A false withInterval lifts only the time limit; the SDK must still be initialized and the ad
// must still report that it can be shown. The null test has to come before the last term, which
// dereferences the ad.
bool AdmobManager::IsInterAdReady(bool withInterval) {
    return interstitial != nullptr && adsInitializationCompleted &&
           (isIntervalShowInter() || !withInterval) && interstitial->CanShowAd();
}

// Starts one load, or clears the retry count and the loading mark when there is nothing to start.
// The early returns must clear the mark, since no SDK answer will follow to do it.
void AdmobManager::LoadInterstitialInit() {
    if (!adsInitializationCompleted || !API::CanShowInter() || (interstitial && interstitial->CanShowAd())) {
        retryAttemptInter = 0;
        interAdsLoading = false;
        return;
    }
    const std::optional<AdsInterIdsGroup> group = FindIdAdInterstitial();
    if (!group) {
        retryAttemptInter = 0;
        interAdsLoading = false;
        engine::Debug::Log("Debug InterAds: Admob InterstitialIDs is EMPTY!!!");
        return;
    }
    // The index goes in by reference because LoadFullScreenAt may reset it. The group travels with
    // the callback, so the answer is logged under the placement it was requested for even if a
    // later search would choose another.
    LoadFullScreenAt<InterstitialAd>(
        group->adsIds, currentInterIndexID,
        [placed = *group](AdmobManager& manager, std::shared_ptr<InterstitialAd> ad,
                          std::optional<AdError> error) {
            manager.OnInterstitialLoaded(placed, std::move(ad), std::move(error));
        });
}

// Takes the SDK's answer. A failure leaves retryAttemptInter as it is, so failures in a row add
// up, and moves the index before asking again, so the retry starts from the next id. Success sets
// the count back to 0.
void AdmobManager::OnInterstitialLoaded(const AdsInterIdsGroup& group, std::shared_ptr<InterstitialAd> ad,
                                        std::optional<AdError> error) {
    if (error || !ad) {
        engine::Debug::Log(fmt::format("Debug InterAds: Failed to load the ad {0}. (reason: {1})",
                                       PlacementName(group.placement), error ? error->message : "no ad"));
        HandleInterAdsId();
        // Cleared before LoadInterstitial is called, so the retry does not find the failed load
        // still marked as running.
        interAdsLoading = false;
        LoadInterstitial();
        return;
    }
    engine::Debug::Log(
        fmt::format("Debug InterAds: Load ads successfully - placement: {}", PlacementName(group.placement)));
    // Set by a successful load from either group: from now on FindIdAdInterstitial looks only at
    // the in-game group.
    API::isShowAppOpenOrInterStartGame = true;
    retryAttemptInter = 0;
    interAdsLoading = false;
    // Replaces the spent ad only now: its last events (a late one included) have come.
    interstitial = std::move(ad);
    engine::Ref<AdmobManager> self(this);
    InterstitialAd& held = *interstitial;
    held.OnAdFullScreenContentOpened.Add(
        WeakHandler<AdmobManager>(self, [](AdmobManager& m) { m.InterAdImpressionEvent(kAdmob, "admob"); }));
    held.OnAdFullScreenContentClosed.Add(
        WeakHandler<AdmobManager>(self, [](AdmobManager& m) { m.InterAdCloseEvent(kAdmob, "admob"); }));
    held.OnAdFullScreenContentFailed.Add(
        WeakHandler<AdmobManager, AdError>(self, [](AdmobManager& m, AdError e) {
            // Moved before the fail event is raised, so a load started from that event already
            // uses the next id.
            m.HandleInterAdsId();
            m.InterAdShowFailEvent(kAdmob, "admob", e.ToString());
        }));
    ReportPaidOf(interstitial, Format::interstitial);
}

void AdmobManager::ShowAdsInterstitial(Callback callback, Callback displayedCallBack,
                                       LocationTracking interPlaceID, const AddingTracking* addingTracking,
                                       bool showWithInterval) {
    // The base runs the request and the lambda does only the SDK's part. It casts back from the
    // base type, so it relies on being handed the manager the show was started on.
    RunInterstitialShow(kAdmob, std::move(callback), std::move(displayedCallBack), interPlaceID,
                        addingTracking, showWithInterval, [](AdsManager& base) {
                            auto& manager = static_cast<AdmobManager&>(base);
                            if (manager.interstitial && manager.interstitial->CanShowAd()) {
                                manager.interstitial->Show();
                                return;
                            }
                            // It expired during the loading wait: answered as a failed show.
                            manager.HandleInterAdsId();
                            manager.InterAdShowFailEvent(kAdmob, "admob", "The ad is no longer available");
                        });
}

bool AdmobManager::IsRewardAdReady() {
    return rewardedAd != nullptr && rewardedAd->CanShowAd();
}

void AdmobManager::LoadRewardAdInit() {
    if (IsRewardAdReady()) {
        retryAttemptReward = 0;
        rewardedAdsLoading = false;
        return;
    }
    // LoadFullScreenAt reads the list at index 0 at the least and does not test for an empty one,
    // so that case has to end here.
    if (rewardVideoIDs.empty()) {
        retryAttemptReward = 0;
        rewardedAdsLoading = false;
        engine::Debug::LogError("Admob RewardVideoIDs is EMPTY!!!");
        return;
    }
    LoadFullScreenAt<RewardedAd>(
        rewardVideoIDs, currentRewardIndexID,
        [](AdmobManager& manager, std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            manager.OnRewardedLoaded(std::move(ad), std::move(error));
        });
}

// Follows the same pattern as OnInterstitialLoaded: a failure keeps the retry count, moves to the
// next id, clears the mark and only then asks again.
void AdmobManager::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    if (error || !ad) {
        engine::Debug::Log(fmt::format("Admob Rewarded: Failed to load the ad. (reason: {})",
                                       error ? error->message : "no ad"));
        HandleRewardAdsId();
        rewardedAdsLoading = false;
        LoadRewardAd();
        return;
    }
    retryAttemptReward = 0;
    // The load has answered: the mark goes. No second load starts while this
    // ad can be shown, as the load loop asks for readiness first; once it
    // expires, the next show request loads a fresh one.
    rewardedAdsLoading = false;
    // Handlers belong to one ad object, so each newly loaded ad has to be given its own set below.
    rewardedAd = std::move(ad);
    engine::Ref<AdmobManager> self(this);
    RewardedAd& held = *rewardedAd;
    held.OnAdFullScreenContentOpened.Add(
        WeakHandler<AdmobManager>(self, [](AdmobManager& m) { m.RewardAdImpressionEvent(kAdmob, "admob"); }));
    held.OnAdFullScreenContentFailed.Add(WeakHandler<AdmobManager, AdError>(
        self, [](AdmobManager& m, AdError e) { m.RewardAdShowFailedEvent(kAdmob, "admob", e.ToString()); }));
    held.OnAdFullScreenContentClosed.Add(
        WeakHandler<AdmobManager>(self, [](AdmobManager& m) { m.RewardAdCloseEvent(kAdmob, "admob"); }));
    ReportPaidOf(rewardedAd, Format::rewarded);
}

void AdmobManager::ReportPaidOf(const std::shared_ptr<FullScreenAd>& ad, AdFormat format) {
    // Held weakly: a paid event that comes after the ad is dropped reports nothing.
    std::weak_ptr<FullScreenAd> weak = ad;
    // The handler is stored in the ad's own event, so capturing a shared pointer to that ad would
    // make it keep itself alive.
    ad->OnAdPaid.Add(WeakHandler<AdmobManager, services::PaidValue>(
        engine::Ref<AdmobManager>(this), [weak, format](AdmobManager& m, services::PaidValue value) {
            if (std::shared_ptr<FullScreenAd> paid = weak.lock()) {
                m.ReportPaid(format, value, paid->GetResponseInfo());
            }
        }));
}

// BeginRewardRequest must accept the request before the place is stored or anything is tracked.
// The request is tracked before readiness is tested, so requests refused for want of an ad are
// counted too. Readiness is tested again after the loading wait.
void AdmobManager::ShowAdsReward(Callback callback, ButtonName buttonName) {
    if (!BeginRewardRequest(callback)) {
        return;
    }
    mRewardPlaceID = buttonName;
    Tracking::TrackingAd(Format::rewarded, State::RequestShow, kAdmob, 0, "None", buttonName);
    if (!IsRewardAdReady()) {
        RefuseReward();
        Varnel::EventDispatcher::PostEvent(
            Varnel::EventID::ShowToast, this,
            Varnel::EventParams{std::string("Video Ads is unavailable at the moment")});
        return;
    }
    engine::Ref<AdmobManager> self(this);
    API::ShowLoading([self] {
        AdmobManager* manager = self.Get();
        // This runs after ShowAdsReward has returned. By then the manager may be gone or the
        // request over, which a false rewardAdShowing tells; no ad is put up in either case.
        if (manager == nullptr || !manager->rewardAdShowing) {
            return;
        }
        if (!manager->IsRewardAdReady()) {
            // It expired during the loading wait.
            manager->RewardAdShowFailedEvent(kAdmob, "admob", "The ad is no longer available");
            return;
        }
        engine::Ref<AdmobManager> earner(manager);
        // The reward event is raised from this callback and not from the close handler, so closing
        // an ad before the reward is earned does not raise it. The callback comes later still,
        // hence its own reference and null test.
        manager->rewardedAd->Show([earner](Reward) {
            if (AdmobManager* m = earner.Get()) {
                m->RewardAdRewardedEvent(kAdmob, "admob");
            }
        });
    });
}
