#pragma once

#include <string>
#include <type_traits>
#include <vector>

// The records of the remote configuration. Each remote key holds one of them
// as a JSON object whose member names are the field names below; a member
// the object lacks reads as false, 0, empty text or an empty list, which is
// why every field starts at that zero value here.
//
// VisitRemoteFields(record, visitor) calls visitor(name, field) for every field in
// declaration order; reading, writing and checking the records all go
// through it, so a field added here is picked up everywhere.

namespace remote_records_detail {
template <class R, class T>
concept RecordOf = std::is_same_v<std::remove_const_t<R>, T>;
} // namespace remote_records_detail

// Ad pacing and switches.
struct ApiInfor {
    bool IsEnableDebug = false;
    bool UseGDPR = false;
    float InterstitialInterval = 0.0f;
    float AdmobInterstitialInterval = 0.0f;
    float TimeLoading = 0.0f;
    bool AppOpenAfterAds = false;
    int LevelStartShowInter = 0;
    int LevelStartShowBanner = 0;
    int LevelStartShowNative = 0;
    int BannerSizeId = 0;
    std::string VersionNewApp;
    bool UseCollapsibleBanner = false;
    bool UseInterAdmob = false;
    bool UseInterAdmobResume = false;
    bool UserInterPlaygame = false;
    bool UserInterEndLevel = false;
    float CollapsibleBannerInterval = 0.0f;
    bool ShowAppOpenSplash = false;
    int LevelStartShowCollapsibleBanner = 0;
    int LevelStartShowPubScaleNative = 0;
    int LevelStartShowAppOpen = 0;
    float AppOpenInterval = 0.0f;
    // 0 none, 1 the ad network manager first, any other value the mediation manager first.
    int ShowInterSplash = 0;
    float MaxTimeWaitLoadAdsSceneStart = 0.0f;
    float MaxTimeWaitLoadAppOpenSceneStart = 0.0f;
    bool ShowAOAWhenLoadFailInterStartGame = false;
    bool IsShowAppOpenInResumePosition = false;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, ApiInfor>
void VisitRemoteFields(R& r, V&& v) {
    v("IsEnableDebug", r.IsEnableDebug);
    v("UseGDPR", r.UseGDPR);
    v("InterstitialInterval", r.InterstitialInterval);
    v("AdmobInterstitialInterval", r.AdmobInterstitialInterval);
    v("TimeLoading", r.TimeLoading);
    v("AppOpenAfterAds", r.AppOpenAfterAds);
    v("LevelStartShowInter", r.LevelStartShowInter);
    v("LevelStartShowBanner", r.LevelStartShowBanner);
    v("LevelStartShowNative", r.LevelStartShowNative);
    v("BannerSizeId", r.BannerSizeId);
    v("VersionNewApp", r.VersionNewApp);
    v("UseCollapsibleBanner", r.UseCollapsibleBanner);
    v("UseInterAdmob", r.UseInterAdmob);
    v("UseInterAdmobResume", r.UseInterAdmobResume);
    v("UserInterPlaygame", r.UserInterPlaygame);
    v("UserInterEndLevel", r.UserInterEndLevel);
    v("CollapsibleBannerInterval", r.CollapsibleBannerInterval);
    v("ShowAppOpenSplash", r.ShowAppOpenSplash);
    v("LevelStartShowCollapsibleBanner", r.LevelStartShowCollapsibleBanner);
    v("LevelStartShowPubScaleNative", r.LevelStartShowPubScaleNative);
    v("LevelStartShowAppOpen", r.LevelStartShowAppOpen);
    v("AppOpenInterval", r.AppOpenInterval);
    v("ShowInterSplash", r.ShowInterSplash);
    v("MaxTimeWaitLoadAdsSceneStart", r.MaxTimeWaitLoadAdsSceneStart);
    v("MaxTimeWaitLoadAppOpenSceneStart", r.MaxTimeWaitLoadAppOpenSceneStart);
    v("ShowAOAWhenLoadFailInterStartGame", r.ShowAOAWhenLoadFailInterStartGame);
    v("IsShowAppOpenInResumePosition", r.IsShowAppOpenInResumePosition);
}

struct StoreConfig {
    std::string GooglePlayLinkGame;
    std::string AppStoreLinkGame;
    bool ForceUpdate = false;
    // The app versions that count as current.
    std::vector<std::string> ListVersion;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, StoreConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("GooglePlayLinkGame", r.GooglePlayLinkGame);
    v("AppStoreLinkGame", r.AppStoreLinkGame);
    v("ForceUpdate", r.ForceUpdate);
    v("ListVersion", r.ListVersion);
}

namespace Varnel::FirebaseService {

// Promotion images for the native-ad slots; the four lists are read position
// by position.
struct MoreGameInPubScale {
    std::vector<std::string> ListImageLink;
    std::vector<std::string> ListSizeImage;
    std::vector<std::string> ListGameLink;
    std::vector<std::string> ListIdGame;
};

} // namespace Varnel::FirebaseService

template <class R, class V>
requires remote_records_detail::RecordOf<R, Varnel::FirebaseService::MoreGameInPubScale>
void VisitRemoteFields(R& r, V&& v) {
    v("ListImageLink", r.ListImageLink);
    v("ListSizeImage", r.ListSizeImage);
    v("ListGameLink", r.ListGameLink);
    v("ListIdGame", r.ListIdGame);
}

struct NativeAdFullConfig {
    bool CanShow = false;
    // Interstitials between two native full-screen ads.
    int CountShowBeforeInter = 0;
    // Weekday numbers on which it may show.
    std::vector<int> ListDayCanShow;
    std::vector<std::string> ListIdNativeFull;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, NativeAdFullConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("CanShow", r.CanShow);
    v("CountShowBeforeInter", r.CountShowBeforeInter);
    v("ListDayCanShow", r.ListDayCanShow);
    v("ListIdNativeFull", r.ListIdNativeFull);
}

// The plain records, written by "ringstep-author remote-keys" from its table
// of keys: the game switches (GameRemote), the coins of each day of a daily
// reward, the shop records (the ids offered in shop order, the ticket price
// and the rewarded ads needed per item, the ids of each rarity; the step
// shop and the player state read StepConfig1), the banner switches and the
// native banner's identifiers.
// CreateClassStart
struct GameRemote {
    bool NoInternetBlock = false;
    bool useAdsIngame = false;
    bool ShowMoregameVictory = false;
    bool useAppopenFloor = false;
    int BonusDiamondRewardAds = 0;
    bool UseImageSongReal = false;
    bool UseRevive = false;
    bool EventNoel = false;
    bool Inter2Admob = false;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, GameRemote>
void VisitRemoteFields(R& r, V&& v) {
    v("NoInternetBlock", r.NoInternetBlock);
    v("useAdsIngame", r.useAdsIngame);
    v("ShowMoregameVictory", r.ShowMoregameVictory);
    v("useAppopenFloor", r.useAppopenFloor);
    v("BonusDiamondRewardAds", r.BonusDiamondRewardAds);
    v("UseImageSongReal", r.UseImageSongReal);
    v("UseRevive", r.UseRevive);
    v("EventNoel", r.EventNoel);
    v("Inter2Admob", r.Inter2Admob);
}

struct DailyRewardConfig {
    int dailyCoinDay1 = 0;
    int dailyCoinDay2 = 0;
    int dailyCoinDay3 = 0;
    int dailyCoinDay4 = 0;
    int dailyCoinDay5 = 0;
    int dailyCoinDay6 = 0;
    int dailyCoinDay7 = 0;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, DailyRewardConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("dailyCoinDay1", r.dailyCoinDay1);
    v("dailyCoinDay2", r.dailyCoinDay2);
    v("dailyCoinDay3", r.dailyCoinDay3);
    v("dailyCoinDay4", r.dailyCoinDay4);
    v("dailyCoinDay5", r.dailyCoinDay5);
    v("dailyCoinDay6", r.dailyCoinDay6);
    v("dailyCoinDay7", r.dailyCoinDay7);
}

struct SkinConfig {
    std::vector<int> ListTotalSkin;
    std::vector<int> Cost;
    std::vector<int> ListNormal;
    std::vector<int> ListPro;
    std::vector<int> ListVip;
    std::vector<int> ListAdsTarget;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, SkinConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("ListTotalSkin", r.ListTotalSkin);
    v("Cost", r.Cost);
    v("ListNormal", r.ListNormal);
    v("ListPro", r.ListPro);
    v("ListVip", r.ListVip);
    v("ListAdsTarget", r.ListAdsTarget);
}

struct TubeConfig {
    std::vector<int> ListTotalTube;
    std::vector<int> Cost;
    std::vector<int> ListNormal;
    std::vector<int> ListPro;
    std::vector<int> ListVip;
    std::vector<int> ListAdsTarget;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, TubeConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("ListTotalTube", r.ListTotalTube);
    v("Cost", r.Cost);
    v("ListNormal", r.ListNormal);
    v("ListPro", r.ListPro);
    v("ListVip", r.ListVip);
    v("ListAdsTarget", r.ListAdsTarget);
}

struct StepConfig {
    std::vector<int> ListTotalStep;
    std::vector<int> Cost;
    std::vector<int> ListNormal;
    std::vector<int> ListPro;
    std::vector<int> ListVip;
    std::vector<int> ListAdsTarget;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, StepConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("ListTotalStep", r.ListTotalStep);
    v("Cost", r.Cost);
    v("ListNormal", r.ListNormal);
    v("ListPro", r.ListPro);
    v("ListVip", r.ListVip);
    v("ListAdsTarget", r.ListAdsTarget);
}

struct StepConfig1 {
    std::vector<int> ListTotalStep;
    std::vector<int> Cost;
    std::vector<int> ListNormal;
    std::vector<int> ListPro;
    std::vector<int> ListVip;
    std::vector<int> ListAdsTarget;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, StepConfig1>
void VisitRemoteFields(R& r, V&& v) {
    v("ListTotalStep", r.ListTotalStep);
    v("Cost", r.Cost);
    v("ListNormal", r.ListNormal);
    v("ListPro", r.ListPro);
    v("ListVip", r.ListVip);
    v("ListAdsTarget", r.ListAdsTarget);
}

struct BannerConfig {
    bool ShowOnlyAdmobBanner = false;
    bool IsShowAdaptiveAdmobBanner = false;
    bool IsAdaptiveIronSourceBanner = false;
    bool ShowCollapsibleBackHome = false;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, BannerConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("ShowOnlyAdmobBanner", r.ShowOnlyAdmobBanner);
    v("IsShowAdaptiveAdmobBanner", r.IsShowAdaptiveAdmobBanner);
    v("IsAdaptiveIronSourceBanner", r.IsAdaptiveIronSourceBanner);
    v("ShowCollapsibleBackHome", r.ShowCollapsibleBackHome);
}

struct NativeBannerConfig {
    bool CanShow = false;
    std::vector<std::string> ListIdNativeBanner;
    float AutoCollapseTime = 0.0f;
};

template <class R, class V>
requires remote_records_detail::RecordOf<R, NativeBannerConfig>
void VisitRemoteFields(R& r, V&& v) {
    v("CanShow", r.CanShow);
    v("ListIdNativeBanner", r.ListIdNativeBanner);
    v("AutoCollapseTime", r.AutoCollapseTime);
}
// CreateClassEnd
