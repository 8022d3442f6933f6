#pragma once

#include "game/state/item_resource_type.h"
#include "sdk/analytics/named_enum.h"
#include "sdk/analytics/tracking_value.h"

#include <optional>
#include <string>

// The game's analytics vocabulary and one builder per event. Every builder
// reads the player state and the hub's tracking context, puts its parameters
// in a fixed order and hands the event to the analytics hub at once, on the
// calling thread; nothing is queued or retried here. Values are passed as
// they are: the analytics adapter converts them for its service.
//
// Common parameters: play_mode is SongName(), level is GameData's PlayCount
// (songs started so far, not the song's index), "time_event" the whole
// seconds of unscaled time since start.
class TrackingManagerCustom {
public:
    // clang-format off
#define RINGSTEP_SCREEN_NAME(X)                                                                              \
    X(None, 0) X(MenuHome, 1) X(MenuGamePlay, 2) X(PopupGiftEndLevel, 4) X(PopupRevive, 5)                   \
    X(PopupGetSkinEndLevel, 6) X(PopupResult, 7) X(PopupPause, 8) X(PopupSetting, 9) X(PopupSkin, 11)        \
    X(PopupSpin, 12) X(PopupNotiRecord, 13) X(MenuGamePlayRecord, 14) X(PopupNotiRecordInGame, 17)           \
    X(PopupNoelEvent, 18)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, ScreenName, RINGSTEP_SCREEN_NAME)
#undef RINGSTEP_SCREEN_NAME

#define RINGSTEP_BUTTON_STATE(X) X(None, 0) X(Click, 1) X(Show, 2)
    RINGSTEP_NAMED_ENUM(friend, ButtonState, RINGSTEP_BUTTON_STATE)
#undef RINGSTEP_BUTTON_STATE

    // clang-format off
#define RINGSTEP_LOCATION_START_TYPE(X)                                                                      \
    X(Home, 0) X(Replay, 1) X(NextSong, 2) X(RecommendSong, 3) X(Tutorial, 4)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, LocationStartType, RINGSTEP_LOCATION_START_TYPE)
#undef RINGSTEP_LOCATION_START_TYPE

#define RINGSTEP_LEVEL_END_REASON(X) X(None, 0) X(Replay, 1) X(Lose, 2) X(BackHome, 3) X(Win, 4)
    RINGSTEP_NAMED_ENUM(friend, LevelEndReason, RINGSTEP_LEVEL_END_REASON)
#undef RINGSTEP_LEVEL_END_REASON

#define RINGSTEP_RESOURCE_STATE(X) X(None, 0) X(Earn, 1) X(Spend, 2)
    RINGSTEP_NAMED_ENUM(friend, ResourceState, RINGSTEP_RESOURCE_STATE)
#undef RINGSTEP_RESOURCE_STATE

    // clang-format off
#define RINGSTEP_TYPE_GET_RESOURCE(X)                                                                        \
    X(None, 0) X(RewardEndLevel, 2) X(Reward, 3) X(Spin, 4) X(BuySong, 5) X(UnlockSkin, 6)                   \
    X(X2Reward, 7) X(Victory, 8)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, TypeGetResource, RINGSTEP_TYPE_GET_RESOURCE)
#undef RINGSTEP_TYPE_GET_RESOURCE

#define RINGSTEP_TYPE_ITEM(X) X(None, 0) X(Reward, 1) X(Continuity, 2)
    RINGSTEP_NAMED_ENUM(friend, TypeItem, RINGSTEP_TYPE_ITEM)
#undef RINGSTEP_TYPE_ITEM

#define RINGSTEP_BOOSTER(X) X(None, 0)
    RINGSTEP_NAMED_ENUM(friend, Booster, RINGSTEP_BOOSTER)
#undef RINGSTEP_BOOSTER

#define RINGSTEP_SKIN_TYPE(X) X(None, 0) X(Skin, 1) X(Step, 2) X(Tube, 3)
    RINGSTEP_NAMED_ENUM(friend, SkinType, RINGSTEP_SKIN_TYPE)
#undef RINGSTEP_SKIN_TYPE

#define RINGSTEP_SKIN_STATE(X) X(None, 0) X(Get, 1) X(Selected, 2)
    RINGSTEP_NAMED_ENUM(friend, SkinState, RINGSTEP_SKIN_STATE)
#undef RINGSTEP_SKIN_STATE

    // clang-format off
#define RINGSTEP_USER_PROPERTIES(X)                                                                          \
    X(none, 0) X(current_level, 1) X(current_play_mode, 2) X(res_ticket, 3) X(skin_ball, 4)                  \
    X(skin_step, 5) X(current_location, 6)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, UserProperties, RINGSTEP_USER_PROPERTIES)
#undef RINGSTEP_USER_PROPERTIES

    // clang-format off
#define RINGSTEP_AD_FORMAT_TRACKING(X)                                                                       \
    X(none, 0) X(banner, 1) X(interstitial, 2) X(rewarded, 3) X(app_open, 4) X(collapsible, 5)               \
    X(native, 6) X(audio, 7) X(mrec, 8) X(rewarded_inter, 9)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, AdFormatTracking, RINGSTEP_AD_FORMAT_TRACKING)
#undef RINGSTEP_AD_FORMAT_TRACKING

    // clang-format off
#define RINGSTEP_AD_STATE(X)                                                                                 \
    X(None, 0) X(RequestLoad, 1) X(Loaded, 2) X(LoadFailed, 3) X(Hide, 4) X(RequestShow, 5)                  \
    X(ShowFailed, 6) X(ShowSuccess, 7) X(Completed, 8) X(Click, 9) X(Close, 10) X(Collapsed, 11)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, AdState, RINGSTEP_AD_STATE)
#undef RINGSTEP_AD_STATE

#define RINGSTEP_AD_MEDIATION(X) X(none, 0) X(admob, 1) X(ironSource, 2) X(max, 3) X(pubscale, 4)
    RINGSTEP_NAMED_ENUM(friend, AdMediation, RINGSTEP_AD_MEDIATION)
#undef RINGSTEP_AD_MEDIATION

#define RINGSTEP_AD_IMPRESSION_COST_CENTER_TYPE(X) X(OnlyImpression, 0) X(Admob, 1) X(Mediation, 2)
    RINGSTEP_NAMED_ENUM(friend, AdImpressionCostCenterType, RINGSTEP_AD_IMPRESSION_COST_CENTER_TYPE)
#undef RINGSTEP_AD_IMPRESSION_COST_CENTER_TYPE

#define RINGSTEP_TUTORIAL_TYPE(X) X(None, 0)
    RINGSTEP_NAMED_ENUM(friend, TutorialType, RINGSTEP_TUTORIAL_TYPE)
#undef RINGSTEP_TUTORIAL_TYPE

#define RINGSTEP_TUTORIAL_STATE(X) X(None, 0) X(Done, 1)
    RINGSTEP_NAMED_ENUM(friend, TutorialState, RINGSTEP_TUTORIAL_STATE)
#undef RINGSTEP_TUTORIAL_STATE

#define RINGSTEP_FEATURE_NAME(X) X(None, 0) X(Loading, 1)
    RINGSTEP_NAMED_ENUM(friend, FeatureName, RINGSTEP_FEATURE_NAME)
#undef RINGSTEP_FEATURE_NAME

#define RINGSTEP_FEATURE_STATE(X) X(None, 0)
    RINGSTEP_NAMED_ENUM(friend, FeatureState, RINGSTEP_FEATURE_STATE)
#undef RINGSTEP_FEATURE_STATE

    // The "button" and "ad_button" value.
    // clang-format off
#define RINGSTEP_BUTTON_NAME(X)                                                                              \
    X(None, 0) X(BtnNextSong, 1) X(BtnReplay, 2) X(BtnNewSong, 3) X(BtnRevive, 4) X(BtnX2Reward, 5)          \
    X(BtnSpinWithAd, 6) X(BtnExportMp3, 7) X(BtnPlayWithAd, 8) X(BtnUnlockSkinWithAd, 9)                     \
    X(BtnUnlockItemWithAd, 10) X(BtnTapOn, 11) X(BtnPause, 12) X(BtnContinue, 13) X(BtnHome, 14)             \
    X(BtnClose, 15) X(BtnTryForFree, 16) X(BtnSetting, 17) X(BtnSkin, 19) X(BtnSpin, 20)                     \
    X(BtnPlaySong, 22) X(BtnRecordSong, 23) X(BtnClaim, 24) X(BtnReviveWithAd, 25)                           \
    X(BtnReviveWithTicket, 26) X(BtnVolume, 27) X(BtnVibration, 28) X(BtnLanguage, 29)                       \
    X(BtnClaimSkin, 33) X(BtnCloseSkin, 34) X(BtnUse, 35) X(BtnUnlockWithTicket, 36)                         \
    X(BtnUnlockWithAd, 37) X(BtnExportMp4, 38) X(BtnPlaySongWithTicket, 47) X(BtnPlaySongWithAd, 48)         \
    X(BtnNoelEvent, 49) X(BtnNoelQuestSong, 50) X(BtnNoelQuestPerfect, 51)                                   \
    X(BtnNoelQuestWithoutMiss, 52) X(BtnClaimSkinEventNoel, 53) X(BtnClaimTicketEventNoel, 54)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, ButtonName, RINGSTEP_BUTTON_NAME)
#undef RINGSTEP_BUTTON_NAME

    // Tracking context. SongName starts unset (sent as "none"); setting it
    // also sets the user property current_play_mode. LocationStart starts at
    // Home. Neither is ever reset during a run.
    static const std::optional<std::string>& SongName();
    static void SetSongName(std::optional<std::string> songName);
    static LocationStartType LocationStart();
    static void SetLocationStart(LocationStartType locationStart);

    // The user property named by the member, set to the value's text form.
    static void SetUserProperties(UserProperties userProperties,
                                  const VarnelSDK::Runtime::Analytics::TrackingValue& value);

    // Logs "Tracking: game_screen :<name>", makes the screen the hub's
    // Location (the old one becomes Prelocation) and sets current_location.
    static void SetLocation(ScreenName location);
    // The screen the hub's Location (Prelocation) names; None when it names none.
    static ScreenName GetLocation();
    static ScreenName GetPreLocation();

    static void TrackingGameScreen(ButtonName buttonName, ButtonState buttonState, ScreenName sceenNameOpen,
                                   ScreenName sceenNameClose, int valueInt = 0,
                                   std::string valueString = "None", float valueFloat = 0);
    // A screen that opened by itself: screenClose None means the current
    // location; the opened screen becomes the location after the event.
    static void TrackingGameScreenAutoOpen(ScreenName sceenOpen, ScreenName screenClose = ScreenName::None,
                                           int valueInt = 0, std::string valueString = "None",
                                           float valueFloat = 0);
    // A button press; it moves the location only when it opens a screen.
    static void TrackingGameScreenButtonClick(ButtonName buttonName, ScreenName sceenOpen = ScreenName::None,
                                              ScreenName screenClose = ScreenName::None, int valueInt = 0,
                                              std::string valueString = "None", float valueFloat = 0);

    static void TrackingLevelStart();
    // An empty miss or revive list is sent as "-1".
    static void TrackingLevelEnd(bool success, LevelEndReason reason, int miss_count, std::string miss_list,
                                 int revive_count, std::string revive_list, int star, int check_point_end);
    static void TrackingTutorial(TutorialType tutType, int tutStep, TutorialState tutorialState);

    // time is accepted for the callers' convenience and not sent.
    static void TrackingAd(AdFormatTracking adFormat, AdState adState, AdMediation adMediation,
                           double time = 0, std::string adNetwork = "None",
                           ButtonName button = ButtonName::None);
    // ad_impression, then ad_impression_admob or ad_impression_mediation with
    // the same parameters (OnlyImpression sends the first alone).
    static void TrackingAdImpresstionCostCenter(AdImpressionCostCenterType adImpressionCostCenterType,
                                                AdMediation adMediation, AdFormatTracking adFormat,
                                                std::string adNetwork = "None", std::string currency = "USD",
                                                double revenue = 0);
    static void TrackingAdRevenueCostcenter(AdMediation adMediation, AdFormatTracking adFormat,
                                            double revenue, std::string adNetwork = "None",
                                            std::string currency = "USD");
    // Straight to the attribution service, bypassing the hub.
    static void TrackingAdRevenueMMP(AdMediation adMediation, AdFormatTracking adFormat, double revenue,
                                     std::string adNetwork = "", std::string currency = "USD",
                                     std::string adUnit = "");
    static std::string GetSourceNameAdjust(AdMediation adMediation);

    // resource_source for Earn, resource_sink for every other state.
    static void TrackingResource(ResourceState resourceState, ItemResourceType resourceName, int amount,
                                 int balance, TypeGetResource itemTypeGet, TypeItem typeItem,
                                 Booster booster);
    static void TrackingResourceSource(ItemResourceType resourceName, int amount, int balance,
                                       TypeGetResource itemTypeGet, TypeItem typeItem, Booster booster);
    static void TrackingResourceSink(ItemResourceType resourceName, int amount, int balance,
                                     TypeGetResource itemTypeGet, TypeItem typeItem, Booster booster);

    static void TrackingSkin(int skinId, SkinType skinType, SkinState skinState);

    static void TrackingFeature(FeatureName featureName = FeatureName::None,
                                FeatureState featureState = FeatureState::None, int featureValueInt = 0,
                                std::string featureValueString = "None");
    static void TrackingMoreGamePubScale(std::string more_game_ad_tag = "None",
                                         std::string more_game_state = "None",
                                         std::string game_target = "None");

    // Whole seconds of unscaled time since start, truncated.
    static int TimeEvent();
};
