/*
 * Describes, as plain data, which members each remote configuration record and the services
 * settings asset must have, pairing every member name with the JSON kind of its value. No JSON is
 * read or compared here; a caller walks the lists and does the checking. Four of the records share
 * one member layout, which a helper builds so that they cannot drift apart. Both public functions
 * build their table on the first call and hand out a reference to that same table from then on, so
 * they can be called in any order.
 */
#include "authoring/tables/remote_shapes.h"

namespace authoring {
namespace {

// Builds the six-member layout shared by SkinConfig, TubeConfig, StepConfig and StepConfig1, where
// only the name of the first list differs. SkinShape("ListTotalTube") gives ListTotalTube, Cost,
// ListNormal, ListPro, ListVip and ListAdsTarget, all integer arrays. The name is kept as a view
// and not copied, so pass a string literal or other text that lives as long as the table.
std::vector<RemoteMember> SkinShape(std::string_view first) {
    using K = JsonKind;
    // A member added here becomes required in all four records at once.
    return {{first, K::IntArray},     {"Cost", K::IntArray},    {"ListNormal", K::IntArray},
            {"ListPro", K::IntArray}, {"ListVip", K::IntArray}, {"ListAdsTarget", K::IntArray}};
}

} // namespace

// Gives one entry per remote record, in the same order as kRemoteKeys in content_ids.h. The two
// lists are separate, so a new, renamed or removed record has to be changed in both.
const std::vector<RemoteRecordShape>& RemoteRecordShapes() {
    using K = JsonKind;
    // Kinds are set member by member and do not follow from the name: ShowInterSplash is an Int
    // while ShowAppOpenSplash is a Bool, and ListSizeImage holds strings. Names are case-sensitive
    // text, so the lower-case start of useAdsIngame and dailyCoinDay1 matters.
    static const std::vector<RemoteRecordShape> shapes = {
        {"ApiInfor",
         {{"IsEnableDebug", K::Bool},
          {"UseGDPR", K::Bool},
          {"InterstitialInterval", K::Float},
          {"AdmobInterstitialInterval", K::Float},
          {"TimeLoading", K::Float},
          {"AppOpenAfterAds", K::Bool},
          {"LevelStartShowInter", K::Int},
          {"LevelStartShowBanner", K::Int},
          {"LevelStartShowNative", K::Int},
          {"BannerSizeId", K::Int},
          {"VersionNewApp", K::String},
          {"UseCollapsibleBanner", K::Bool},
          {"UseInterAdmob", K::Bool},
          {"UseInterAdmobResume", K::Bool},
          {"UserInterPlaygame", K::Bool},
          {"UserInterEndLevel", K::Bool},
          {"CollapsibleBannerInterval", K::Float},
          {"ShowAppOpenSplash", K::Bool},
          {"LevelStartShowCollapsibleBanner", K::Int},
          {"LevelStartShowPubScaleNative", K::Int},
          {"LevelStartShowAppOpen", K::Int},
          {"AppOpenInterval", K::Float},
          {"ShowInterSplash", K::Int},
          {"MaxTimeWaitLoadAdsSceneStart", K::Float},
          {"MaxTimeWaitLoadAppOpenSceneStart", K::Float},
          {"ShowAOAWhenLoadFailInterStartGame", K::Bool},
          {"IsShowAppOpenInResumePosition", K::Bool}}},
        {"GameRemote",
         {{"NoInternetBlock", K::Bool},
          {"useAdsIngame", K::Bool},
          {"ShowMoregameVictory", K::Bool},
          {"useAppopenFloor", K::Bool},
          {"BonusDiamondRewardAds", K::Int},
          {"UseImageSongReal", K::Bool},
          {"UseRevive", K::Bool},
          {"EventNoel", K::Bool},
          {"Inter2Admob", K::Bool}}},
        {"DailyRewardConfig",
         {{"dailyCoinDay1", K::Int},
          {"dailyCoinDay2", K::Int},
          {"dailyCoinDay3", K::Int},
          {"dailyCoinDay4", K::Int},
          {"dailyCoinDay5", K::Int},
          {"dailyCoinDay6", K::Int},
          {"dailyCoinDay7", K::Int}}},
        {"SkinConfig", SkinShape("ListTotalSkin")},
        {"TubeConfig", SkinShape("ListTotalTube")},
        {"StoreConfig",
         {{"GooglePlayLinkGame", K::String},
          {"AppStoreLinkGame", K::String},
          {"ForceUpdate", K::Bool},
          {"ListVersion", K::StringArray}}},
        {"StepConfig", SkinShape("ListTotalStep")},
        {"StepConfig1", SkinShape("ListTotalStep")},
        {"BannerConfig",
         {{"ShowOnlyAdmobBanner", K::Bool},
          {"IsShowAdaptiveAdmobBanner", K::Bool},
          {"IsAdaptiveIronSourceBanner", K::Bool},
          {"ShowCollapsibleBackHome", K::Bool}}},
        {"MoreGameInPubScale",
         {{"ListImageLink", K::StringArray},
          {"ListSizeImage", K::StringArray},
          {"ListGameLink", K::StringArray},
          {"ListIdGame", K::StringArray}}},
        {"NativeAdFullConfig",
         {{"CanShow", K::Bool},
          {"CountShowBeforeInter", K::Int},
          {"ListDayCanShow", K::IntArray},
          {"ListIdNativeFull", K::StringArray}}},
        {"NativeBannerConfig",
         {{"CanShow", K::Bool}, {"ListIdNativeBanner", K::StringArray}, {"AutoCollapseTime", K::Float}}},
    };
    return shapes;
}

// Returns a flat member list with no record key, because the settings asset is a single object.
// The reference stays valid until the program exits.
const std::vector<RemoteMember>& ServicesSettingsShape() {
    using K = JsonKind;
    // Some ids are lists and others single values: the four AdMob members
    // admobCollapsibleBannerID, admobNativeID, admobBannerID and admobRewardVideoID are string
    // arrays, while admobAppID and the AppLovin ids are plain strings.
    static const std::vector<RemoteMember> shape = {
        {"buildVersion", K::String},
        {"activeSyncFeatureButton", K::Bool},
        {"store", K::String},
        {"useGGReview", K::Bool},
        {"useFirebase", K::Bool},
        {"useFirebaseMessaging", K::Bool},
        {"useSpine", K::Bool},
        {"useLocalNotification", K::Bool},
        {"mmpType", K::String},
        {"adjustAppToken", K::String},
        {"afDevKey", K::String},
        {"afAppID", K::String},
        {"singularAPIKey", K::String},
        {"singularAPISecret", K::String},
        {"mediationType", K::String},
        {"irsAppKey", K::String},
        {"applovinSDKKey", K::String},
        {"applovinBannerID", K::String},
        {"applovinInterstitialID", K::String},
        {"applovinRewardVideoID", K::String},
        {"mixAdmobAndMediation", K::Bool},
        {"useAdmobAd", K::Bool},
        {"admobAppID", K::String},
        {"useAdmobAppOpen", K::Bool},
        {"useAdmobCollapsibleBanner", K::Bool},
        {"admobCollapsibleBannerID", K::StringArray},
        {"useAdmobNativeAds", K::Bool},
        {"admobNativeID", K::StringArray},
        {"admobBannerID", K::StringArray},
        {"admobRewardVideoID", K::StringArray},
        {"usePubscaleAd", K::Bool},
        {"pubscaleUseTestAds", K::Bool},
        {"pubscaleAppId", K::String},
        {"pubscaleNativeId", K::String},
        {"useAudioAds", K::Bool},
        {"audioAdsApiKey", K::String},
        {"audioAdsAppStoreId", K::String},
        {"useAdverty", K::Bool},
        {"advertyApiKey", K::String},
    };
    return shape;
}

} // namespace authoring
