#pragma once

#include <memory>
#include <string>
#include <vector>

enum class MediationType { None = 0, Admob = 1, Applovin = 2, IronSource = 3 };
enum class MMPType { None = 0, Appsflyer = 1, Adjust = 2, Singular = 3 };
enum class Store { None = 0, GooglePlay = 1, AppleAppstore = 2, AmazonAppstore = 3 };
enum class InterPlace { inter_start_game = 0, inter_in_game = 1 };
enum class AppOpenPlacement { app_open_ads = 0, app_open_resume = 1 };

struct AdsIdsGroup {
    AppOpenPlacement placement = AppOpenPlacement::app_open_ads;
    std::vector<std::string> adsIds;
};

struct AdsInterIdsGroup {
    InterPlace placement = InterPlace::inter_in_game;
    std::vector<std::string> adsIds;
};

// The services settings asset: ad unit ids, app keys and switches, read from
// the "VarnelSettings" resource. The shipped file holds placeholders; its
// values are never written to the log. A member that is missing keeps its
// default; one of the wrong type is logged and also keeps its default, which
// leaves the format it configures without ads.
class VarnelSettings {
public:
    static inline std::string VarnelSettingsFile = "VarnelSettings";
    static inline const std::string VarnelSettingFileNameAndroid = "VarnelSettings";
    static inline const std::string VarnelSettingFileNameAmazon = "VarnelSettingsAmazon";
    static inline const std::string VarnelSettingFileNameIOS = "VarnelSettingsIOS";
    static inline const std::string VarnelSettingsResDir = "Assets/KitforgeSample/Resources";
    static inline const std::string VarnelSettingsFileExtension = ".asset";

    static const std::string& GetSettingName() { return VarnelSettingFileNameAndroid; }
    // None (logged) when the resource is missing or is not a JSON object.
    static std::shared_ptr<VarnelSettings> LoadInstance();
    const std::string& GetBuildVersion() const { return buildVersion; }

    std::string buildVersion;
    bool activeSyncFeatureButton = true;
    Store store = Store::None;
    bool useGGReview = false;
    bool useFirebase = true;
    bool useFirebaseMessaging = true;
    bool useSpine = false;
    bool useLocalNotification = false;
    MMPType mmpType = MMPType::None;
    std::string adjustAppToken;
    std::string afDevKey;
    std::string afAppID;
    std::string singularAPIKey;
    std::string singularAPISecret;
    MediationType mediationType = MediationType::None;
    std::string irsAppKey;
    std::string applovinSDKKey;
    std::string applovinBannerID;
    std::string applovinInterstitialID;
    std::string applovinRewardVideoID;
    bool mixAdmobAndMediation = false;
    bool useAdmobAd = true;
    std::string admobAppID;
    bool useAdmobAppOpen = false;
    std::vector<AdsIdsGroup> admobAppOpenID;
    bool useAdmobCollapsibleBanner = false;
    std::vector<std::string> admobCollapsibleBannerID;
    bool useAdmobNativeAds = false;
    std::vector<std::string> admobNativeID;
    std::vector<std::string> admobBannerID;
    std::vector<AdsInterIdsGroup> admobInterstitialID;
    std::vector<std::string> admobRewardVideoID;
    bool usePubscaleAd = false;
    bool pubscaleUseTestAds = false;
    std::string pubscaleAppId;
    std::string pubscaleNativeId;
    bool useAudioAds = false;
    std::string audioAdsApiKey;
    std::string audioAdsAppStoreId;
    bool useAdverty = false;
    std::string advertyApiKey;
};
