/*
 * Turns the settings resource into a VarnelSettings object. LoadInstance fetches the JSON and
 * reads it member by member, so one bad entry does not stop the rest; plain values go through
 * ReadMember, enumerations through ReadEnum and lists of id groups through ReadGroups. The name
 * lists passed in must follow the numeric order of their enumerations, because a position in the
 * list is cast straight to the value.
 */
#include "ads/consent/varnel_settings.h"

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include <array>
#include <utility>

namespace {

// Takes an enumeration as a number or as an exact, case-sensitive name. For mediationType, 2 and
// "Applovin" both give MediationType::Applovin, while 4 or "applovin" leaves the field alone and
// logs a warning. A missing member returns silently.
template <class E, std::size_t N>
void ReadEnum(const engine::Json& json, const char* name, E& field, const std::array<const char*, N>& names) {
    auto it = json.find(name);
    if (it == json.end()) {
        return;
    }
    // Both bounds are checked before the cast, so the field can only receive a value that has a
    // name: with four names 0 to 3 pass, and -1 or 4 falls through to the warning. A JSON 1.0 is a
    // floating-point number and is refused as well.
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<std::size_t>() < N) {
        field = static_cast<E>(it->get<int>());
        return;
    }
    if (it->is_string()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (it->get<std::string>() == names[i]) {
                field = static_cast<E>(i);
                return;
            }
        }
    }
    // Reached by an out-of-range number, an unknown name or any other JSON type. The message
    // carries the member's name but not the value found.
    engine::Debug::LogWarning(std::string("VarnelSettings: '") + name +
                              "' is not one of its names; default kept");
}

// A list of id groups; a group that is not an object, or whose placement is
// unknown, is dropped with a warning.
template <class Group, class Placement, std::size_t N>
void ReadGroups(const engine::Json& json, const char* name, std::vector<Group>& field,
                const std::array<const char*, N>& placements) {
    auto it = json.find(name);
    if (it == json.end()) {
        return;
    }
    // A missing list is accepted silently above, but one of the wrong type is logged; both leave
    // the field as it was.
    if (!it->is_array()) {
        engine::Debug::LogWarning(std::string("VarnelSettings: '") + name + "' is not a list; no ids taken");
        return;
    }
    for (const engine::Json& entry : *it) {
        Group group;
        if (!entry.is_object()) {
            engine::Debug::LogWarning(std::string("VarnelSettings: a group of '") + name +
                                      "' is not an object; skipped");
            // One bad entry does not cost the others: a list of object, string, object still
            // yields two groups.
            continue;
        }
        ReadEnum(entry, "placement", group.placement, placements);
        engine::ReadMember(entry, "adsIds", group.adsIds, "VarnelSettings");
        // Groups keep the order of the file and are not merged, so two with the same placement
        // both stay in the list.
        field.push_back(std::move(group));
    }
}

} // namespace

// Callers must check for null before using the result. The static VarnelSettingsFile is set before
// the load, so it names the resource that was tried even when loading fails.
std::shared_ptr<VarnelSettings> VarnelSettings::LoadInstance() {
    VarnelSettingsFile = GetSettingName();
    std::optional<nlohmann::json> json = engine::Resources::LoadJson(VarnelSettingsFile);
    if (!json || !json->is_object()) {
        engine::Debug::LogError("VarnelSettings: the resource '" + VarnelSettingsFile +
                                "' is missing or not an object; ads stay off");
        return nullptr;
    }
    auto s = std::make_shared<VarnelSettings>();
    const engine::Json& j = *json;
    const char* src = "VarnelSettings";
    engine::ReadMember(j, "buildVersion", s->buildVersion, src);
    engine::ReadMember(j, "activeSyncFeatureButton", s->activeSyncFeatureButton, src);
    // The length of this list also limits the numeric form. A new Store value needs its name added
    // here at the matching position, or its number is refused too.
    ReadEnum(j, "store", s->store, std::array{"None", "GooglePlay", "AppleAppstore", "AmazonAppstore"});
    engine::ReadMember(j, "useGGReview", s->useGGReview, src);
    engine::ReadMember(j, "useFirebase", s->useFirebase, src);
    engine::ReadMember(j, "useFirebaseMessaging", s->useFirebaseMessaging, src);
    engine::ReadMember(j, "useSpine", s->useSpine, src);
    engine::ReadMember(j, "useLocalNotification", s->useLocalNotification, src);
    ReadEnum(j, "mmpType", s->mmpType, std::array{"None", "Appsflyer", "Adjust", "Singular"});
    engine::ReadMember(j, "adjustAppToken", s->adjustAppToken, src);
    engine::ReadMember(j, "afDevKey", s->afDevKey, src);
    engine::ReadMember(j, "afAppID", s->afAppID, src);
    engine::ReadMember(j, "singularAPIKey", s->singularAPIKey, src);
    engine::ReadMember(j, "singularAPISecret", s->singularAPISecret, src);
    ReadEnum(j, "mediationType", s->mediationType, std::array{"None", "Admob", "Applovin", "IronSource"});
    engine::ReadMember(j, "irsAppKey", s->irsAppKey, src);
    engine::ReadMember(j, "applovinSDKKey", s->applovinSDKKey, src);
    engine::ReadMember(j, "applovinBannerID", s->applovinBannerID, src);
    engine::ReadMember(j, "applovinInterstitialID", s->applovinInterstitialID, src);
    engine::ReadMember(j, "applovinRewardVideoID", s->applovinRewardVideoID, src);
    engine::ReadMember(j, "mixAdmobAndMediation", s->mixAdmobAndMediation, src);
    engine::ReadMember(j, "useAdmobAd", s->useAdmobAd, src);
    engine::ReadMember(j, "admobAppID", s->admobAppID, src);
    engine::ReadMember(j, "useAdmobAppOpen", s->useAdmobAppOpen, src);
    // The placement type appears in no parameter, so it cannot be deduced and both types are
    // spelled out; only the number of names is deduced.
    ReadGroups<AdsIdsGroup, AppOpenPlacement>(j, "admobAppOpenID", s->admobAppOpenID,
                                              std::array{"app_open_ads", "app_open_resume"});
    engine::ReadMember(j, "useAdmobCollapsibleBanner", s->useAdmobCollapsibleBanner, src);
    engine::ReadMember(j, "admobCollapsibleBannerID", s->admobCollapsibleBannerID, src);
    engine::ReadMember(j, "useAdmobNativeAds", s->useAdmobNativeAds, src);
    engine::ReadMember(j, "admobNativeID", s->admobNativeID, src);
    engine::ReadMember(j, "admobBannerID", s->admobBannerID, src);
    // A group without a placement member keeps its struct's default, which is inter_in_game here,
    // the second name, whereas an app-open group starts at the first.
    ReadGroups<AdsInterIdsGroup, InterPlace>(j, "admobInterstitialID", s->admobInterstitialID,
                                             std::array{"inter_start_game", "inter_in_game"});
    engine::ReadMember(j, "admobRewardVideoID", s->admobRewardVideoID, src);
    engine::ReadMember(j, "usePubscaleAd", s->usePubscaleAd, src);
    engine::ReadMember(j, "pubscaleUseTestAds", s->pubscaleUseTestAds, src);
    engine::ReadMember(j, "pubscaleAppId", s->pubscaleAppId, src);
    engine::ReadMember(j, "pubscaleNativeId", s->pubscaleNativeId, src);
    engine::ReadMember(j, "useAudioAds", s->useAudioAds, src);
    engine::ReadMember(j, "audioAdsApiKey", s->audioAdsApiKey, src);
    engine::ReadMember(j, "audioAdsAppStoreId", s->audioAdsAppStoreId, src);
    engine::ReadMember(j, "useAdverty", s->useAdverty, src);
    engine::ReadMember(j, "advertyApiKey", s->advertyApiKey, src);
    // Not null does not mean configured: an empty JSON object still gets here, with defaults such
    // as useAdmobAd true, mediationType None and empty id lists.
    return s;
}
