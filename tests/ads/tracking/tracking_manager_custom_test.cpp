/*
 * Drives the static tracking calls inside a test world and compares what reaches the analytics and
 * attribution files with exact expected text. The Game fixture sets a known player, song, screen
 * and clock, which itself writes records, so tests note the record count first, act, and then read
 * from that index on. Tests about unset context or attribution use a bare world instead. The last
 * two add a back-end that throws and run the screen component through activation and a button
 * press.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/attribution_service.h"

#include "ads/tracking/tracking_game_screen.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "ads/tracking/tracking_player_state.h"
#include "sdk/analytics/tracking_manager.h"
#include "sdk/core/firebase_instance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace {

using T = TrackingManagerCustom;
using services::AnalyticsService;

// The records of the events file from index `from` on, timestamps left out,
// as {"name", params} dumps for events and "property name=value" otherwise.
std::vector<std::string> RecordsFrom(std::size_t from) {
    // A `from` at or past the end gives an empty list. The ordered JSON type keeps parameters in
    // the order they were written, which is what lets callers check that order by comparing text.
    std::vector<std::string> lines;
    const std::vector<nlohmann::ordered_json> records = AnalyticsService::ReadRecords();
    for (std::size_t i = from; i < records.size(); ++i) {
        const nlohmann::ordered_json& r = records[i];
        // Names and property values are taken as raw strings, without quotes. The parameters are
        // dumped as JSON, so their kinds stay visible: 2, 0.5 and "x" all look different, and 0.0
        // is not the same text as 0.
        lines.push_back(r["type"] == "event" ? r["name"].get<std::string>() + " " + r["params"].dump()
                                             : "property " + r["name"].get<std::string>() + "=" +
                                                   r["value"].get<std::string>());
    }
    return lines;
}

// A running game: services gate open, a player who has started 7 songs with
// ball skin 3 and step skin 4, playing "Ode" started from a replay, on the
// skin popup opened from home, 59.9 s after start.
struct Game {
    // Declared first, so it is up before the constructor body runs and is the last member to go.
    engine::testing::World world;
    // Read through the source lambda each time, so a test changes the reported level by changing
    // this field.
    int playCount = 7;
    Game() {
        // There is no work to run here; the call is made for the instance, which must exist once
        // the two steps below have passed.
        VarnelSDK::Runtime::Core::FirebaseInstance::TryCall([] {});
        // The two steps add up to 59.9 s. Events are expected to carry time_event 59, so this also
        // pins that the fraction is cut off: rounding would give 60.
        world.Step(1, 59.9 - 1.0 / 60.0);
        world.Step(1, 1.0 / 60.0);
        EXPECT_TRUE(VarnelSDK::Runtime::Core::FirebaseInstance::HasInstance());
        // The functions go in the order play count, ball skin, step skin. The first captures this,
        // so a Game must not be copied or moved while its source is in use.
        TrackingPlayerState::SetSource({[this] { return playCount; }, [] { return 3; }, [] { return 4; }});
        T::SetSongName("Ode");
        T::SetLocationStart(T::LocationStartType::Replay);
        // The order of these two calls matters: the second pushes MenuHome into the previous
        // location, and events then show location PopupSkin with prelocation MenuHome.
        T::SetLocation(T::ScreenName::MenuHome);
        T::SetLocation(T::ScreenName::PopupSkin);
    }
    // Reads the file again on each call. The result is also the index the next record will get,
    // which is why it can be passed to RecordsFrom.
    std::size_t RecordCount() const { return AnalyticsService::ReadRecords().size(); }
};

// The whole list of records is compared for each case, so a missing field, a changed order, a
// number sent as a string or one extra event all fail.
TEST(TrackingManagerCustom, EveryBuilderWritesItsEventWithParametersInOrderAndKind) {
    struct Case {
        // Shown in the failure trace, as the cases share one assertion.
        const char* builder;
        std::function<void()> build;
        // In the order they are written. A case may expect more than one, since some impression
        // types send a second event.
        std::vector<std::string> records;
    };
    // The start shared by the events that carry the play context. Level 7 is the fixture's play
    // count. The expected texts for ad_impression, feature and more_games do not begin with it, so
    // adding context to those events would fail here.
    const std::string context = R"(["play_mode","Ode"],["level",7])";
    const std::vector<Case> cases = {
        {"TrackingGameScreen",
         [] {
             // The location and prelocation fields come from the stored context; the two screens
             // passed here fill only screen_open and screen_close. 0.5 has an exact binary form,
             // so it reads the same after going from float to double.
             T::TrackingGameScreen(T::ButtonName::BtnVolume, T::ButtonState::Click,
                                   T::ScreenName::PopupSetting, T::ScreenName::MenuHome, 2, "x", 0.5f);
         },
         {"game_screen [" + context +
          R"(,["location","PopupSkin"],["prelocation","MenuHome"],["button","BtnVolume"],["state","Click"],)"
          R"(["screen_open","PopupSetting"],["screen_close","MenuHome"],["button_value_int",2],)"
          R"(["button_value_string","x"],["button_value_float",0.5],["time_event",59]])"}},
        {"TrackingLevelStart",
         [] { T::TrackingLevelStart(); },
         {"level_start [" + context +
          R"(,["location_start","Replay"],["skin_ball",3],["skin_step",4],)"
          R"(["time_event",59]])"}},
        {"TrackingLevelEnd, empty lists",
         [] { T::TrackingLevelEnd(false, T::LevelEndReason::Lose, 2, "", 1, "", 1, 12); },
         {"level_end [" + context +
          R"(,["success","False"],["reason","Lose"],["miss_count",2],["miss_list","-1"],["revive_count",1],)"
          R"(["revive_list","-1"],["star",1],["location_start","Replay"],["skin_ball",3],["skin_step",4],)"
          R"(["check_point_end",12],["time_event",59]])"}},
        {"TrackingLevelEnd, lists",
         [] { T::TrackingLevelEnd(true, T::LevelEndReason::Win, 2, "4_9", 1, "6", 3, 0); },
         {"level_end [" + context +
          R"(,["success","True"],["reason","Win"],["miss_count",2],["miss_list","4_9"],["revive_count",1],)"
          R"(["revive_list","6"],["star",3],["location_start","Replay"],["skin_ball",3],["skin_step",4],)"
          R"(["check_point_end",0],["time_event",59]])"}},
        {"TrackingTutorial",
         [] { T::TrackingTutorial(T::TutorialType::None, 2, T::TutorialState::Done); },
         {"tutorial [" + context +
          R"(,["tut_type","None"],["tut_step",2],["tut_state","Done"],["time_event",59]])"}},
        {"TrackingAd",
         [] {
             // The expected record has no field that holds the 3.5. The network name and the
             // mediation are separate fields, here unity and admob, and the location is taken from
             // the context.
             T::TrackingAd(T::AdFormatTracking::rewarded, T::AdState::ShowSuccess, T::AdMediation::admob, 3.5,
                           "unity", T::ButtonName::BtnRevive);
         },
         {"ads [" + context +
          R"(,["ad_format","rewarded"],["ad_network","unity"],["ad_state","ShowSuccess"],)"
          R"(["ad_button","BtnRevive"],["location","PopupSkin"],["mediation","admob"],["time_event",59]])"}},
        {"TrackingAdImpresstionCostCenter, OnlyImpression",
         [] {
             // This type sends the plain ad_impression event alone. The one network name fills
             // both ad_source and ad_network.
             T::TrackingAdImpresstionCostCenter(T::AdImpressionCostCenterType::OnlyImpression,
                                                T::AdMediation::max, T::AdFormatTracking::banner, "net",
                                                "USD", 0.25);
         },
         {R"(ad_impression [["ad_platform","max"],["ad_source","net"],["ad_network","net"],)"
          R"(["ad_format","banner"],["currency","USD"],["value",0.25]])"}},
        {"TrackingAdImpresstionCostCenter, Admob",
         [] {
             // Leaves out network, currency and value to pin their defaults: None, USD and 0.0,
             // the last still written as a floating number. This type sends a second event,
             // ad_impression_admob, with the same parameters.
             T::TrackingAdImpresstionCostCenter(T::AdImpressionCostCenterType::Admob, T::AdMediation::admob,
                                                T::AdFormatTracking::native);
         },
         {R"(ad_impression [["ad_platform","admob"],["ad_source","None"],["ad_network","None"],)"
          R"(["ad_format","native"],["currency","USD"],["value",0.0]])",
          R"(ad_impression_admob [["ad_platform","admob"],["ad_source","None"],["ad_network","None"],)"
          R"(["ad_format","native"],["currency","USD"],["value",0.0]])"}},
        {"TrackingAdImpresstionCostCenter, Mediation",
         [] {
             // Here the second event is ad_impression_mediation. The event name follows the type
             // argument, while ad_platform follows the mediation argument.
             T::TrackingAdImpresstionCostCenter(T::AdImpressionCostCenterType::Mediation,
                                                T::AdMediation::ironSource, T::AdFormatTracking::interstitial,
                                                "vungle", "USD", 1.5);
         },
         {R"(ad_impression [["ad_platform","ironSource"],["ad_source","vungle"],["ad_network","vungle"],)"
          R"(["ad_format","interstitial"],["currency","USD"],["value",1.5]])",
          R"(ad_impression_mediation [["ad_platform","ironSource"],["ad_source","vungle"],)"
          R"(["ad_network","vungle"],["ad_format","interstitial"],["currency","USD"],["value",1.5]])"}},
        {"TrackingAdRevenueCostcenter",
         [] {
             // Placement repeats the current location, and this event has no time_event, unlike
             // the other events that start with the play context.
             T::TrackingAdRevenueCostcenter(T::AdMediation::ironSource, T::AdFormatTracking::interstitial,
                                            0.5, "net", "EUR");
         },
         {"ad_revenue_sdk [" + context +
          R"(,["ad_format","interstitial"],["value",0.5],["currency","EUR"],["location","PopupSkin"],)"
          R"(["ad_platform","ironSource"],["ad_source","net"],["ad_network","net"],["placement","PopupSkin"]])"}},
        {"TrackingResource, Earn",
         [] {
             // Earn is the state that selects the resource_source event; the state itself is not
             // written as a parameter.
             T::TrackingResource(T::ResourceState::Earn, ItemResourceType::ticket, 5, 20,
                                 T::TypeGetResource::Spin, T::TypeItem::Reward, T::Booster::None);
         },
         {"resource_source [" + context +
          R"(,["name","ticket"],["amount",5],["balance",20],["item","Spin"],["item_type","Reward"],)"
          R"(["booster","None"],["location","PopupSkin"],["time_event",59]])"}},
        {"TrackingResource, None and Spend",
         [] {
             // None is booked as resource_sink just like Spend, so the loop must give two
             // identical records. The amount keeps the sign it was passed with, here -2.
             for (T::ResourceState state : {T::ResourceState::None, T::ResourceState::Spend}) {
                 T::TrackingResource(state, ItemResourceType::Diamond, -2, 0, T::TypeGetResource::BuySong,
                                     T::TypeItem::None, T::Booster::None);
             }
         },
         std::vector<std::string>(2,
                                  "resource_sink [" + context +
                                      R"(,["name","Diamond"],["amount",-2],["balance",0],["item","BuySong"],)"
                                      R"(["item_type","None"],["booster","None"],["location","PopupSkin"],)"
                                      R"(["time_event",59]])")},
        {"TrackingSkin",
         [] { T::TrackingSkin(4, T::SkinType::Step, T::SkinState::Selected); },
         {"skin [" + context +
          R"(,["skin_id",4],["skin_type","Step"],["skin_state","Selected"],)"
          R"(["location","PopupSkin"],["time_event",59]])"}},
        {"TrackingFeature",
         [] { T::TrackingFeature(); },
         {R"(feature [["feature_name","None"],["feature_state","None"],["feature_value_int",0],)"
          R"(["feature_value_string","None"],["time_event",59]])"}},
        {"TrackingMoreGamePubScale",
         [] { T::TrackingMoreGamePubScale("tag", "click", "com.x"); },
         {R"(more_games [["more_game_ad_tag","tag"],["more_game_state","click"],["game_target","com.x"],)"
          R"(["time_event",59]])"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        // Built inside the loop so that each case gets its own world and context, and no case sees
        // what an earlier one recorded.
        Game game;
        // Skips the property records that the fixture's own setters have written.
        const std::size_t before = game.RecordCount();
        c.build();
        EXPECT_EQ(RecordsFrom(before), c.records);
        game.world.ExpectNoErrors();
    }
}

// The fixture makes four context calls but three properties are expected: SetLocationStart sends
// none, and its value shows up only inside level events.
TEST(TrackingManagerCustom, ContextSettersSendTheirUserProperties) {
    Game game;
    EXPECT_EQ(RecordsFrom(0), (std::vector<std::string>{"property current_play_mode=Ode",
                                                        "property current_location=MenuHome",
                                                        "property current_location=PopupSkin"}));
    // The screen change is also logged, once for PopupSkin, so a setter that ran twice would be
    // noticed here.
    EXPECT_EQ(game.world.log().Count(engine::LogLevel::Info, "VARNEL SDK: Tracking: game_screen :PopupSkin"),
              1);
    // The song name is held by the tracking hub as well as sent, because later events read it from
    // there as play_mode.
    EXPECT_EQ(VarnelSDK::Runtime::Analytics::TrackingManager::PlayMode(), "Ode");

    const std::size_t before = game.RecordCount();
    T::SetUserProperties(T::UserProperties::res_ticket, 12);
    // current_level is more than a property to send: it also has to leave 8 as the hub's level,
    // which the last check reads. Numbers are sent as text, as the expected records show.
    T::SetUserProperties(T::UserProperties::current_level, 8);
    EXPECT_EQ(RecordsFrom(before),
              (std::vector<std::string>{"property res_ticket=12", "property current_level=8"}));
    EXPECT_EQ(VarnelSDK::Runtime::Analytics::TrackingManager::Level(), 8);
    game.world.ExpectNoErrors();
}

// The level is asked from the source at the time of each event and not kept from the first, so the
// two starts give 7 and then 8.
TEST(TrackingManagerCustom, LevelIsTheCountOfSongsStartedSoReplayingRaisesIt) {
    Game game;
    const std::size_t before = game.RecordCount();
    T::TrackingLevelStart();
    ++game.playCount; // the same song again
    T::TrackingLevelStart();
    const std::vector<std::string> records = RecordsFrom(before);
    // Stops here on a wrong count, since the checks below index both records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].find(R"(["level",7])"), std::string::npos);
    EXPECT_NE(records[1].find(R"(["level",8])"), std::string::npos);
}

TEST(TrackingManagerCustom, ScreenOperationsMoveTheLocationOnlyWhenAScreenOpens) {
    Game game;
    // Moves on from the fixture's PopupSkin, which therefore becomes the prelocation expected in
    // the next event.
    T::SetLocation(T::ScreenName::MenuGamePlay);
    std::size_t before = game.RecordCount();

    // The event must be written before the location moves: it still says MenuGamePlay and reports
    // that screen as closed, while the getters afterwards give PopupRevive. Moving first would
    // make the event report the new screen as its own origin.
    T::TrackingGameScreenAutoOpen(T::ScreenName::PopupRevive);
    std::vector<std::string> records = RecordsFrom(before);
    ASSERT_FALSE(records.empty());
    EXPECT_NE(
        records[0].find(R"(["location","MenuGamePlay"],["prelocation","PopupSkin"],["button","None"],)"
                        R"(["state","Show"],["screen_open","PopupRevive"],["screen_close","MenuGamePlay"])"),
        std::string::npos)
        << records[0];
    EXPECT_EQ(T::GetLocation(), T::ScreenName::PopupRevive);
    EXPECT_EQ(T::GetPreLocation(), T::ScreenName::MenuGamePlay);

    before = game.RecordCount();
    // Without a screen argument both screen fields are None and exactly one record appears, so no
    // current_location property is sent and the location stays on PopupRevive.
    T::TrackingGameScreenButtonClick(T::ButtonName::BtnVolume);
    records = RecordsFrom(before);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find(R"(["state","Click"],["screen_open","None"],["screen_close","None"])"),
              std::string::npos)
        << records[0];
    EXPECT_EQ(T::GetLocation(), T::ScreenName::PopupRevive);

    // The same call with a screen does move the location, and the popup left behind becomes the
    // previous one.
    T::TrackingGameScreenButtonClick(T::ButtonName::BtnHome, T::ScreenName::MenuHome);
    EXPECT_EQ(T::GetLocation(), T::ScreenName::MenuHome);
    EXPECT_EQ(T::GetPreLocation(), T::ScreenName::PopupRevive);
    game.world.ExpectNoErrors();
}

TEST(TrackingManagerCustom, LocationThatNamesNoScreenReadsAsNone) {
    // A bare world, since the fixture would already have set a location.
    engine::testing::World world;
    EXPECT_EQ(T::GetLocation(), T::ScreenName::None);
    // Goes to the hub directly because it takes any text, whereas the typed setter takes only
    // ScreenName values. After the next call "shop" is the previous location; it matches no
    // ScreenName, so it must read as None and not fail.
    VarnelSDK::Runtime::Analytics::TrackingManager::SetLocation("shop");
    VarnelSDK::Runtime::Analytics::TrackingManager::SetLocation("PopupSpin");
    EXPECT_EQ(T::GetLocation(), T::ScreenName::PopupSpin);
    EXPECT_EQ(T::GetPreLocation(), T::ScreenName::None);
}

TEST(TrackingManagerCustom, AdRevenueGoesStraightToAttributionWithItsSourceName) {
    struct Case {
        T::AdMediation mediation;
        const char* source;
    };
    // No Game here, so nothing has asked for the services instance, and the revenue records must
    // be written all the same.
    engine::testing::World world;
    // The source name depends on the mediation alone. It is not always the enum's own name:
    // pubscale reports as admob, and max as applovin_max.
    const std::vector<Case> cases = {{T::AdMediation::admob, "admob"},
                                     {T::AdMediation::ironSource, "ironsource_sdk"},
                                     {T::AdMediation::max, "applovin_max"},
                                     {T::AdMediation::pubscale, "admob"},
                                     {T::AdMediation::none, "none"}};
    for (const Case& c : cases) {
        EXPECT_EQ(T::GetSourceNameAdjust(c.mediation), c.source);
        // The network passed is admob for every case, so a record that took its source from the
        // network would fail for ironSource, max and none. The ad format becomes the placement.
        T::TrackingAdRevenueMMP(c.mediation, T::AdFormatTracking::rewarded_inter, 0.004, "admob", "USD",
                                "unit-1");
    }
    const std::vector<nlohmann::ordered_json> records = services::AttributionService::ReadRecords();
    // Must hold before the loop, which pairs records with cases by index.
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(records[i]["source"], cases[i].source);
        EXPECT_EQ(records[i]["placement"], "rewarded_inter");
        // Compared without a tolerance, so the revenue has to come back from the file as the same
        // double.
        EXPECT_EQ(records[i]["revenue"], 0.004);
        EXPECT_EQ(records[i]["adUnit"], "unit-1");
    }
    EXPECT_TRUE(AnalyticsService::ReadRecords().empty()) << "the hub is bypassed";
    world.ExpectNoErrors();
}

// An analytics back-end that is down.
class BrokenAdapter : public VarnelSDK::Runtime::Analytics::TrackingAdapter {
public:
    // Each overload throws, so the test does not depend on which one the hub picks for a given
    // event.
    void LogEvent(const std::string&) override { Fail(); }
    void LogEvent(const std::string&, const VarnelSDK::Runtime::Analytics::ParameterMap&) override { Fail(); }
    void LogEvent(const std::string&, const VarnelSDK::Runtime::Analytics::ParameterList&) override {
        Fail();
    }
    void SetUserProperty(const std::string&, const std::string&) override { Fail(); }
    // The one place that throws, so the message stays the same for the allowed error and the log
    // counts below.
    static void Fail() { throw std::runtime_error("back-end down"); }
};

TEST(TrackingManagerCustom, ThrowingAdapterAndDamagedFileAreLoggedAndTheGameGoesOn) {
    Game game;
    // These errors are expected; without this the final ExpectNoErrors would fail on them.
    game.world.AllowError("back-end down");
    ASSERT_TRUE(VarnelSDK::Runtime::Analytics::TrackingManager::AddAnalyticAdapter(
        std::make_shared<BrokenAdapter>()));
    // Appends half a record with no newline, as a write cut short would leave it. The stream is a
    // temporary and closes at the end of the statement, so the text is in the file before the next
    // event. That event must still be readable and not be lost with the torn text.
    std::ofstream(AnalyticsService::EventsPath(), std::ios::app) << R"({"type":"event","na)";

    T::TrackingSkin(1, T::SkinType::Skin, T::SkinState::Get);
    // Makes two sends, the event and then the location property. With the skin event before it
    // that is two failed events and one failed property, the counts expected below.
    T::TrackingGameScreenButtonClick(T::ButtonName::BtnSkin, T::ScreenName::PopupSkin);

    const std::vector<std::string> records = RecordsFrom(0);
    ASSERT_GE(records.size(), 3u);
    // Counted from the end, past the fixture's own records. rfind with position 0 tests whether
    // the text starts with the name.
    EXPECT_EQ(records[records.size() - 3].rfind("skin ", 0), 0u);
    EXPECT_EQ(records[records.size() - 2].rfind("game_screen ", 0), 0u);
    EXPECT_EQ(records.back(), "property current_location=PopupSkin");
    EXPECT_EQ(
        game.world.log().Count(engine::LogLevel::Error, "Error when sending analytic event: back-end down"),
        2);
    EXPECT_EQ(
        game.world.log().Count(engine::LogLevel::Error, "Error when setting user property: back-end down"),
        1);
    // The location has moved although the back-end threw during the same call.
    EXPECT_EQ(T::GetLocation(), T::ScreenName::PopupSkin);
    game.world.ExpectNoErrors();
}

TEST(TrackingGameScreen, KeepsTheScreenItClosedFirstAndReportsClicks) {
    Game game;
    engine::GameObject* popup = engine::GameObject::Create("PopupSetting");
    // Switched off before the tracker is added, so its screen can be set before the popup first
    // opens.
    popup->SetActive(false);
    auto* screen = popup->AddComponent<TrackingGameScreen>();
    screen->screenOpen = T::ScreenName::PopupSetting;
    engine::GameObject* close = engine::GameObject::Create("Close");
    auto* button = close->AddComponent<engine::Button>();
    // Sits on the same object as the button, and is expected to report that button's press and
    // move to the screen it names.
    auto* closeTracker = close->AddComponent<TrackingGameScreen>();
    closeTracker->buttonName = T::ButtonName::BtnClose;
    closeTracker->screenOpen = T::ScreenName::MenuHome;
    // Lets a frame pass so the components on the Close object can start before the press.
    game.world.Step();

    std::size_t before = game.RecordCount();
    popup->SetActive(true); // opened from the skin popup
    std::vector<std::string> records = RecordsFrom(before);
    ASSERT_FALSE(records.empty());
    EXPECT_NE(records[0].find(R"(["screen_open","PopupSetting"],["screen_close","PopupSkin"])"),
              std::string::npos)
        << records[0];
    EXPECT_EQ(T::GetLocation(), T::ScreenName::PopupSetting);

    // No popup state changes here; the press alone takes the location home, so the second opening
    // starts from a different screen than the first.
    button->Press();
    EXPECT_EQ(T::GetLocation(), T::ScreenName::MenuHome);

    popup->SetActive(false);
    before = game.RecordCount();
    popup->SetActive(true); // now opened from home, still reported as closing the skin popup
    records = RecordsFrom(before);
    ASSERT_FALSE(records.empty());
    // The location is MenuHome by now. A tracker that read it anew at each opening would report
    // MenuHome as closed, so this pins that the first value is kept.
    EXPECT_NE(records[0].find(R"(["screen_close","PopupSkin"])"), std::string::npos) << records[0];
    game.world.ExpectNoErrors();
}

} // namespace
