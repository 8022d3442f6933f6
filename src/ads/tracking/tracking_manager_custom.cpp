/*
 * Builds the game's analytics events and user properties and passes them to the SDK's tracking
 * hub; ad revenue can also go to the attribution service. Callers give what is specific to an
 * event, and the methods add shared facts at the moment of the call: the song, the play count, the
 * hub's location and the clock. The song and the start location live in one file-local context,
 * while the current and previous screens live in the hub as text. An event that opens a screen has
 * to be logged before SetLocation, or it would carry the new screen as its location.
 */
#include "ads/tracking/tracking_manager_custom.h"

#include "engine/time/time.h"
#include "services/analytics/attribution_service.h"

#include "ads/lifetime/ads_lifetime.h"
#include "ads/tracking/tracking_player_state.h"
#include "sdk/analytics/tracking_manager.h"
#include "sdk/core/varnel_logger.h"

namespace {

using Hub = VarnelSDK::Runtime::Analytics::TrackingManager;
using VarnelSDK::Runtime::Analytics::KeyedParameterList;
using VarnelSDK::Runtime::Analytics::ParameterMap;
using VarnelSDK::Runtime::Analytics::TrackingEvent;
using VarnelSDK::Runtime::Analytics::TrackingParam;
using VarnelSDK::Runtime::Analytics::TrackingValue;

// The state kept here between events. An unset songName means no song has been chosen and is
// distinct from an empty name; locationStart begins as Home, so a level started before any
// SetLocationStart reports Home.
struct Context {
    std::optional<std::string> songName;
    TrackingManagerCustom::LocationStartType locationStart = TrackingManagerCustom::LocationStartType::Home;
};

// Lives for the run; a world reset (tests) starts it over.
Context& TheContext() {
    // Built on the first call, so code that runs during static initialization cannot reach it
    // before it is constructed. There is no lock around later reads and writes, so callers on
    // different threads would need their own ordering.
    static Context context;
    return context;
}

// Hands over the optional itself instead of replacing a missing song with a made-up name, so the
// absence of a song is not mixed up with a song's title.
TrackingValue PlayMode() {
    return TrackingValue(TheContext().songName);
}

// Keeps list parameters from being sent as empty text: "" becomes "-1", while a list such as "3,7"
// passes through unchanged.
std::string OrMinusOne(std::string list) {
    return list.empty() ? "-1" : list;
}

} // namespace

// Returns a reference to the stored value, not a snapshot. After SetSongName or a reset the same
// reference shows the new song, so a caller that needs the old one must copy it first.
const std::optional<std::string>& TrackingManagerCustom::SongName() {
    return TheContext().songName;
}

// Stores first and then builds the property from the stored value, because the parameter has been
// moved from by then. This also keeps the user property in step with the play_mode that later
// events read.
void TrackingManagerCustom::SetSongName(std::optional<std::string> songName) {
    TheContext().songName = std::move(songName);
    SetUserProperties(UserProperties::current_play_mode, TrackingValue(TheContext().songName));
}

TrackingManagerCustom::LocationStartType TrackingManagerCustom::LocationStart() {
    return TheContext().locationStart;
}

// The value stays until it is set again or reset. Both level_start and level_end read it when they
// are logged, so changing it in the middle of a level makes the two events disagree.
void TrackingManagerCustom::SetLocationStart(LocationStartType locationStart) {
    TheContext().locationStart = locationStart;
}

// A null value is passed on as nullopt, not as the text of a null, so the hub can tell "no value"
// from a real string. The property's key is the enum member's own spelling, so renaming a member
// renames the property.
void TrackingManagerCustom::SetUserProperties(UserProperties userProperties, const TrackingValue& value) {
    const std::optional<std::string> text = value.IsNull() ? std::nullopt : std::optional(value.ToText());
    Hub::SetUserProperty(std::string(MemberName(userProperties)), text);
}

// Stores the screen as its member name, the same text GetLocation parses back, so a renamed
// ScreenName member also changes the reported location. The hub and the current_location property
// are updated together here; setting the location on the hub directly would leave the property
// behind.
void TrackingManagerCustom::SetLocation(ScreenName location) {
    const std::string name(MemberName(location));
    VarnelSDK::Runtime::VarnelDebug::VarnelLogger::LogInfo("Tracking: game_screen :" + name);
    Hub::SetLocation(name);
    SetUserProperties(UserProperties::current_location, name);
}

// Reads the hub's text back into the enum. No location, or a text that is no ScreenName member,
// gives None, so None also covers a location set elsewhere under an unknown name. The parse result
// is checked before screen is used, so whatever a failed parse leaves in it does not matter.
TrackingManagerCustom::ScreenName TrackingManagerCustom::GetLocation() {
    ScreenName screen = ScreenName::None;
    const std::optional<std::string> location = Hub::Location();
    return location && TryParseMember(*location, screen) ? screen : ScreenName::None;
}

// Works like GetLocation, but on the screen the hub held before the current one, with None again
// for missing or unknown text.
TrackingManagerCustom::ScreenName TrackingManagerCustom::GetPreLocation() {
    ScreenName screen = ScreenName::None;
    const std::optional<std::string> location = Hub::Prelocation();
    return location && TryParseMember(*location, screen) ? screen : ScreenName::None;
}

// The base of the screen and button reports; it logs without moving the location. The location and
// prelocation are read from the hub during the call, so a caller that opens a screen must call
// SetLocation afterwards. The screens arrive as given: a None close is not filled in here, which
// is left to the callers.
void TrackingManagerCustom::TrackingGameScreen(ButtonName buttonName, ButtonState buttonState,
                                               ScreenName sceenNameOpen, ScreenName sceenNameClose,
                                               int valueInt, std::string valueString, float valueFloat) {
    Hub::LogEvent(TrackingEvent::game_screen, KeyedParameterList{
                                                  {TrackingParam::play_mode, PlayMode()},
                                                  {TrackingParam::level, TrackingPlayerState::PlayCount()},
                                                  {TrackingParam::location, Hub::Location()},
                                                  {TrackingParam::prelocation, Hub::Prelocation()},
                                                  {TrackingParam::button, buttonName},
                                                  {TrackingParam::state, buttonState},
                                                  {"screen_open", sceenNameOpen},
                                                  {"screen_close", sceenNameClose},
                                                  {"button_value_int", valueInt},
                                                  {"button_value_string", std::move(valueString)},
                                                  {"button_value_float", valueFloat},
                                                  {"time_event", TimeEvent()},
                                              });
}

// Reports a screen that appears without a button press. With the hub on screen A and sceenOpen B,
// a None screenClose becomes A, the event carries open B, close A and location A, and then the
// location moves to B. With sceenOpen None the event is still sent, with the current screen as the
// closing one, and the location stays.
void TrackingManagerCustom::TrackingGameScreenAutoOpen(ScreenName sceenOpen, ScreenName screenClose,
                                                       int valueInt, std::string valueString,
                                                       float valueFloat) {
    if (screenClose == ScreenName::None) {
        screenClose = GetLocation();
    }
    TrackingGameScreen(ButtonName::None, ButtonState::Show, sceenOpen, screenClose, valueInt,
                       std::move(valueString), valueFloat);
    if (sceenOpen != ScreenName::None) {
        SetLocation(sceenOpen);
    }
}

// Differs from the auto-open report in when it fills screenClose: only a click that opens a screen
// gets the current location there. A click that opens nothing, such as a toggle, keeps None for
// both screens, so it does not look like the current screen being closed.
void TrackingManagerCustom::TrackingGameScreenButtonClick(ButtonName buttonName, ScreenName sceenOpen,
                                                          ScreenName screenClose, int valueInt,
                                                          std::string valueString, float valueFloat) {
    if (sceenOpen != ScreenName::None && screenClose == ScreenName::None) {
        screenClose = GetLocation();
    }
    TrackingGameScreen(buttonName, ButtonState::Click, sceenOpen, screenClose, valueInt,
                       std::move(valueString), valueFloat);
    if (sceenOpen != ScreenName::None) {
        SetLocation(sceenOpen);
    }
}

// The level parameter is the player's play count, and the song goes in play_mode. SetSongName and
// SetLocationStart have to run before this call, or the event carries the values of the previous
// play.
void TrackingManagerCustom::TrackingLevelStart() {
    Hub::LogEvent(TrackingEvent::level_start, KeyedParameterList{
                                                  {TrackingParam::play_mode, PlayMode()},
                                                  {TrackingParam::level, TrackingPlayerState::PlayCount()},
                                                  {"location_start", LocationStart()},
                                                  {"skin_ball", TrackingPlayerState::SkinSelectedID()},
                                                  {"skin_step", TrackingPlayerState::StepSelectedID()},
                                                  {"time_event", TimeEvent()},
                                              });
}

// Counts go out as given, while an empty list is sent as "-1": a run without misses gives
// miss_count 0 and miss_list "-1". The counts are not checked against the lists, so the caller has
// to keep them in agreement. Play count, skins and start location are read again here and match
// level_start only if nothing changed them during the level.
void TrackingManagerCustom::TrackingLevelEnd(bool success, LevelEndReason reason, int miss_count,
                                             std::string miss_list, int revive_count, std::string revive_list,
                                             int star, int check_point_end) {
    Hub::LogEvent(TrackingEvent::level_end, KeyedParameterList{
                                                {TrackingParam::play_mode, PlayMode()},
                                                {TrackingParam::level, TrackingPlayerState::PlayCount()},
                                                {TrackingParam::success, success},
                                                {TrackingParam::reason, reason},
                                                {"miss_count", miss_count},
                                                {"miss_list", OrMinusOne(std::move(miss_list))},
                                                {"revive_count", revive_count},
                                                {"revive_list", OrMinusOne(std::move(revive_list))},
                                                {"star", star},
                                                {"location_start", LocationStart()},
                                                {"skin_ball", TrackingPlayerState::SkinSelectedID()},
                                                {"skin_step", TrackingPlayerState::StepSelectedID()},
                                                {"check_point_end", check_point_end},
                                                {"time_event", TimeEvent()},
                                            });
}

// Carries the song and play count but no location, so tutType and tutStep have to identify the
// place in the tutorial by themselves.
void TrackingManagerCustom::TrackingTutorial(TutorialType tutType, int tutStep, TutorialState tutorialState) {
    Hub::LogEvent(TrackingEvent::tutorial, KeyedParameterList{
                                               {TrackingParam::play_mode, PlayMode()},
                                               {TrackingParam::level, TrackingPlayerState::PlayCount()},
                                               {TrackingParam::tut_type, tutType},
                                               {TrackingParam::tut_step, tutStep},
                                               {TrackingParam::tut_state, tutorialState},
                                               {"time_event", TimeEvent()},
                                           });
}

// The location is the hub's at the time of this call. Ad callbacks arrive late, so an ad requested
// on one screen and reported after the player has moved on is logged under the later screen.
void TrackingManagerCustom::TrackingAd(AdFormatTracking adFormat, AdState adState, AdMediation adMediation,
                                       double /*time*/, std::string adNetwork, ButtonName button) {
    Hub::LogEvent(TrackingEvent::ads, KeyedParameterList{
                                          {TrackingParam::play_mode, PlayMode()},
                                          {TrackingParam::level, TrackingPlayerState::PlayCount()},
                                          {TrackingParam::ad_format, adFormat},
                                          {TrackingParam::ad_network, std::move(adNetwork)},
                                          {"ad_state", adState},
                                          {"ad_button", button},
                                          {TrackingParam::location, Hub::Location()},
                                          {TrackingParam::mediation, adMediation},
                                          {"time_event", TimeEvent()},
                                      });
}

// Sends one impression under up to two event names, with the same parameters. The network name
// fills both ad_source and ad_network, which is why adNetwork is copied into the list instead of
// moved.
void TrackingManagerCustom::TrackingAdImpresstionCostCenter(
    AdImpressionCostCenterType adImpressionCostCenterType, AdMediation adMediation, AdFormatTracking adFormat,
    std::string adNetwork, std::string currency, double revenue) {
    const KeyedParameterList parameters{
        {TrackingParam::ad_platform, adMediation}, {TrackingParam::ad_source, adNetwork},
        {TrackingParam::ad_network, adNetwork},    {TrackingParam::ad_format, adFormat},
        {TrackingParam::currency, currency},       {TrackingParam::value, revenue},
    };
    // The general event goes out for each type, and the Admob or Mediation event comes on top of
    // it. A Mediation impression worth 0.02 is therefore logged twice with 0.02, so adding the
    // value over both event names would double the revenue.
    Hub::LogEvent(TrackingEvent::ad_impression, parameters);
    if (adImpressionCostCenterType == AdImpressionCostCenterType::Admob) {
        Hub::LogEvent(TrackingEvent::ad_impression_admob, parameters);
    } else if (adImpressionCostCenterType == AdImpressionCostCenterType::Mediation) {
        Hub::LogEvent(TrackingEvent::ad_impression_mediation, parameters);
    }
}

// Unlike the impression events, this one ties revenue to the play: it adds the song, the play
// count and the screen. The hub's location fills both location and placement, so the placement is
// the current screen, not a name given by the ad network. The revenue is not converted, and
// currency must name the unit it is in.
void TrackingManagerCustom::TrackingAdRevenueCostcenter(AdMediation adMediation, AdFormatTracking adFormat,
                                                        double revenue, std::string adNetwork,
                                                        std::string currency) {
    Hub::LogEvent(TrackingEvent::ad_revenue_sdk, KeyedParameterList{
                                                     {TrackingParam::play_mode, PlayMode()},
                                                     {TrackingParam::level, TrackingPlayerState::PlayCount()},
                                                     {TrackingParam::ad_format, adFormat},
                                                     {TrackingParam::value, revenue},
                                                     {TrackingParam::currency, std::move(currency)},
                                                     {TrackingParam::location, Hub::Location()},
                                                     {TrackingParam::ad_platform, adMediation},
                                                     {TrackingParam::ad_source, adNetwork},
                                                     {TrackingParam::ad_network, adNetwork},
                                                     {TrackingParam::placement, Hub::Location()},
                                                 });
}

// Goes to the attribution service instead of the hub, so it carries no song, play count or screen.
// The placement field holds the ad format's name here, whereas the revenue event above puts the
// current screen in its placement.
void TrackingManagerCustom::TrackingAdRevenueMMP(AdMediation adMediation, AdFormatTracking adFormat,
                                                 double revenue, std::string adNetwork, std::string currency,
                                                 std::string adUnit) {
    services::AttributionAdRevenue report;
    report.source = GetSourceNameAdjust(adMediation);
    report.revenue = revenue;
    report.currency = std::move(currency);
    report.adNetwork = std::move(adNetwork);
    report.adUnit = std::move(adUnit);
    report.placement = std::string(MemberName(adFormat));
    services::AttributionService::TrackAdRevenue(report);
}

// Maps the mediation to the source name put in the attribution report. pubscale shares admob's
// name, so the two cannot be told apart by source there. The switch has no default, which lets a
// compiler warn when a new AdMediation member is left out; until it gets a case, such a member
// falls through to "none".
std::string TrackingManagerCustom::GetSourceNameAdjust(AdMediation adMediation) {
    switch (adMediation) {
    case AdMediation::admob:
    case AdMediation::pubscale:
        return "admob";
    case AdMediation::ironSource:
        return "ironsource_sdk";
    case AdMediation::max:
        return "applovin_max";
    case AdMediation::none:
        break;
    }
    return "none";
}

// Chooses the event by direction. Earn goes to the source event and any other state to the sink
// event, so a new ResourceState member would count as spending until it gets its own branch.
void TrackingManagerCustom::TrackingResource(ResourceState resourceState, ItemResourceType resourceName,
                                             int amount, int balance, TypeGetResource itemTypeGet,
                                             TypeItem typeItem, Booster booster) {
    if (resourceState == ResourceState::Earn) {
        TrackingResourceSource(resourceName, amount, balance, itemTypeGet, typeItem, booster);
    } else {
        TrackingResourceSink(resourceName, amount, balance, itemTypeGet, typeItem, booster);
    }
}

namespace {

// Shared by the source and sink events so that their parameters cannot drift apart. The direction
// is told by the event name alone: amount is passed with the sign it came with, and balance is not
// computed or compared with it. With amount 50 and balance 120, both numbers go out as they are.
// Note the pairing of similar names: itemTypeGet goes under item and typeItem under item_type.
KeyedParameterList ResourceParameters(ItemResourceType resourceName, int amount, int balance,
                                      TrackingManagerCustom::TypeGetResource itemTypeGet,
                                      TrackingManagerCustom::TypeItem typeItem,
                                      TrackingManagerCustom::Booster booster) {
    return KeyedParameterList{
        {TrackingParam::play_mode, PlayMode()},     {TrackingParam::level, TrackingPlayerState::PlayCount()},
        {TrackingParam::name, resourceName},        {TrackingParam::amount, amount},
        {TrackingParam::balance, balance},          {TrackingParam::item, itemTypeGet},
        {TrackingParam::item_type, typeItem},       {TrackingParam::booster, booster},
        {TrackingParam::location, Hub::Location()}, {"time_event", TrackingManagerCustom::TimeEvent()},
    };
}

} // namespace

// Can be called directly, without going through TrackingResource, when the caller already knows
// the resource was gained.
void TrackingManagerCustom::TrackingResourceSource(ItemResourceType resourceName, int amount, int balance,
                                                   TypeGetResource itemTypeGet, TypeItem typeItem,
                                                   Booster booster) {
    Hub::LogEvent(TrackingEvent::resource_source,
                  ResourceParameters(resourceName, amount, balance, itemTypeGet, typeItem, booster));
}

// Logs the same parameter set as the source event. A negative amount would not turn it into a
// gain, since the event name already states the direction.
void TrackingManagerCustom::TrackingResourceSink(ItemResourceType resourceName, int amount, int balance,
                                                 TypeGetResource itemTypeGet, TypeItem typeItem,
                                                 Booster booster) {
    Hub::LogEvent(TrackingEvent::resource_sink,
                  ResourceParameters(resourceName, amount, balance, itemTypeGet, typeItem, booster));
}

// The id is sent together with skinType, so equal ids of different types stay distinguishable in
// the reports. The location tells on which screen the change of state happened.
void TrackingManagerCustom::TrackingSkin(int skinId, SkinType skinType, SkinState skinState) {
    Hub::LogEvent(TrackingEvent::skin, KeyedParameterList{
                                           {TrackingParam::play_mode, PlayMode()},
                                           {TrackingParam::level, TrackingPlayerState::PlayCount()},
                                           {"skin_id", skinId},
                                           {"skin_type", skinType},
                                           {"skin_state", skinState},
                                           {TrackingParam::location, Hub::Location()},
                                           {"time_event", TimeEvent()},
                                       });
}

// Logged under a text name with a ParameterMap, not a TrackingEvent with a keyed list. It leaves
// out the song, play count and location, so a feature that depends on them has to put them in its
// own value fields.
void TrackingManagerCustom::TrackingFeature(FeatureName featureName, FeatureState featureState,
                                            int featureValueInt, std::string featureValueString) {
    Hub::LogEvent("feature", ParameterMap{
                                 {"feature_name", featureName},
                                 {"feature_state", featureState},
                                 {"feature_value_int", featureValueInt},
                                 {"feature_value_string", std::move(featureValueString)},
                                 {"time_event", TimeEvent()},
                             });
}

// The tag, state and target are free text from the caller and go out unchanged. Nothing here
// checks the spelling, so two spellings of one state would be reported as two states.
void TrackingManagerCustom::TrackingMoreGamePubScale(std::string more_game_ad_tag,
                                                     std::string more_game_state, std::string game_target) {
    Hub::LogEvent("more_games", ParameterMap{
                                    {"more_game_ad_tag", std::move(more_game_ad_tag)},
                                    {"more_game_state", std::move(more_game_state)},
                                    {"game_target", std::move(game_target)},
                                    {"time_event", TimeEvent()},
                                });
}

// Drops the fraction of a second: 12.9 becomes 12. Events less than a second apart can therefore
// share a time_event, which makes it too coarse for ordering them.
int TrackingManagerCustom::TimeEvent() {
    return static_cast<int>(engine::Time::realtimeSinceStartup());
}

// Replaces the whole context, so the song becomes unset and the start location Home again, and a
// field added to Context later is reset as well. It does not touch the hub: the location and the
// user properties already sent there stay as they were.
void ads_lifetime::ResetTrackingManagerCustom() {
    TheContext() = {};
}
