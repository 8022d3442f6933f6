/*
 * Drives TrackingManager through its static calls and reads back what reached the adapters, the
 * log and the stored context. Most tests open a World, register recording adapters, send something
 * and compare the recorded calls with the expected text. The settings test instead writes a
 * content folder and counts the adapter classes the manager ends up with. The manager is shared
 * static state, so a World is opened before it is touched, and again for each table row.
 */
#include "engine/core/platform.h"
#include "engine/testing/world.h"

#include "sdk/analytics/firebase_tracking_adapter.h"
#include "sdk/analytics/recording_adapter.h"
#include "sdk/analytics/tracking_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using analytics_test::Received;
using analytics_test::RecordingAdapter;
using analytics_test::RecordingMmpAdapter;
using engine::LogLevel;
using namespace VarnelSDK::Runtime::Analytics;
using Texts = std::vector<std::pair<std::string, std::string>>;

// Two recording adapters registered behind whatever the settings asset adds.
struct Hub {
    // The template number makes each adapter a class of its own. Two adapters of the same class
    // would not do, because the manager refuses the second one.
    std::shared_ptr<RecordingAdapter<1>> first = std::make_shared<RecordingAdapter<1>>();
    std::shared_ptr<RecordingAdapter<2>> second = std::make_shared<RecordingAdapter<2>>();
    Hub() {
        // EXPECT rather than ASSERT, since the fatal form of GoogleTest returns from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(TrackingManager::AddAnalyticAdapter(first));
        EXPECT_TRUE(TrackingManager::AddAnalyticAdapter(second));
    }
};

// A content folder holding only the given analytics settings (none: no asset).
struct ContentWithSettings {
    std::filesystem::path root;
    explicit ContentWithSettings(const std::string& dataPath, const char* settingsJson) {
        root = std::filesystem::path(dataPath) / "content";
        std::filesystem::create_directories(root / "Resources");
        if (settingsJson) {
            // The temporary stream closes at the end of this statement, so the file is complete
            // before anything reads it.
            std::ofstream(root / "Resources" / "VarnelAnalyticsSettings.json") << settingsJson;
        }
        engine::Application::SetContentPath(root.string());
    }
};

// Each row sends one event through a different overload. The recorded call starts with the adapter
// slot that was reached (event, map or list), followed by the cleaned event name.
TEST(TrackingManager, EveryEventFormReachesItsSlotWithBlanksRemovedAndOrderKept) {
    struct Case {
        const char* form;
        std::function<void()> send;
        std::string call;
        Texts parameters;
    };
    const std::vector<Case> cases = {
        {"name", [] { TrackingManager::LogEvent("level start"); }, "event:levelstart", {}},
        {"name, map",
         [] {
             // Just the blank goes: "a b\tc" arrives as "ab\tc" with its tab. The keys stay in the
             // order given, z before a, so the map must not sort them.
             TrackingManager::LogEvent("a b\tc", ParameterMap{{"z", 1}, {"a", 2}});
         },
         "map:ab\tc",
         {{"z", "1"}, {"a", "2"}}},
        {"name, pairs",
         [] {
             // A list may repeat a key: both k entries arrive, in order, and the boolean is
             // written as "True" with a capital.
             TrackingManager::LogEvent(" x ", ParameterList{{"k", "v"}, {"k", true}});
         },
         "list:x",
         {{"k", "v"}, {"k", "True"}}},
        {"member", [] { TrackingManager::LogEvent(TrackingEvent::level_end); }, "event:level_end", {}},
        {"member, param pairs",
         [] {
             TrackingManager::LogEvent(TrackingEvent::skin, TrackingParamList{{TrackingParam::skin_id, 3},
                                                                              {TrackingParam::state, 1.5f}});
         },
         "list:skin",
         {{"skin_id", "3"}, {"state", "1.5"}}},
        {"member, object keys",
         [] {
             // Enum keys and plain text keys can be mixed in one list. It arrives in the map slot,
             // the enum value as its member name and the null as empty text.
             TrackingManager::LogEvent(
                 TrackingEvent::ads,
                 KeyedParameterList{{TrackingParam::ad_format, AdNetworkType::Admob}, {"ad_state", nullptr}});
         },
         "map:ads",
         {{"ad_format", "Admob"}, {"ad_state", ""}}},
        {"member, param map",
         [] {
             TrackingParamMap map;
             map.Add(TrackingParam::value, 2.5);
             map.Add(TrackingParam::amount, std::int64_t{7});
             TrackingManager::LogEvent(TrackingEvent::resource_sink, map);
         },
         "map:resource_sink",
         {{"value", "2.5"}, {"amount", "7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // A new world and hub for each row, so the count of one call below is not raised by
        // earlier rows.
        engine::testing::World world;
        Hub hub;
        c.send();
        for (const auto* calls : {&hub.first->calls, &hub.second->calls}) {
            // Fatal on purpose: front() on an empty vector would be undefined behaviour.
            ASSERT_EQ(calls->size(), 1u);
            EXPECT_EQ(calls->front().call, c.call);
            EXPECT_EQ(calls->front().parameters, c.parameters);
        }
        world.ExpectNoErrors();
    }
}

// Adapters 1 and 3 throw on everything they are sent, while 2 and 4 are healthy. The test then
// checks both what the healthy ones received and at which log level each failure was reported.
TEST(TrackingManager, FailingAdapterIsLoggedAndTheOthersStillReceiveEverything) {
    engine::testing::World world;
    // Without these allowances the expected errors would make ExpectNoErrors fail at the end.
    world.AllowError("adapter 1 is down");
    world.AllowError("adapter 3 is down");
    Hub hub;
    hub.first->isFailing = true;
    auto failingMmp = std::make_shared<RecordingMmpAdapter<3>>();
    auto mmp = std::make_shared<RecordingMmpAdapter<4>>();
    failingMmp->isFailing = true;
    ASSERT_TRUE(TrackingManager::AddMmpAdapter(failingMmp));
    ASSERT_TRUE(TrackingManager::AddMmpAdapter(mmp));

    TrackingManager::LogEvent(TrackingEvent::tutorial);
    // One property by enum member and one by plain text, so both overloads meet the failing
    // adapter.
    TrackingManager::SetUserProperty(UserPropertyKey::res_coin, "5");
    TrackingManager::SetUserProperty("skin_ball", "2");
    TrackingManager::TrackAdRevenue(AdNetworkType::IronSource, 0.5, "net", "unit", "banner");
    TrackingManager::LogMmpEvent("first open");

    std::vector<std::string> received;
    for (const Received& r : hub.second->calls) {
        received.push_back(r.call);
    }
    // The revenue and the attribution event are absent here: they go to the MMP adapters and not
    // to the analytics ones.
    EXPECT_EQ(received,
              (std::vector<std::string>{"event:tutorial", "property:res_coin=5", "property:skin_ball=2"}));
    ASSERT_EQ(mmp->calls.size(), 2u);
    EXPECT_EQ(mmp->calls[0].call, "revenue:IronSource/net/unit/banner");
    // Unlike LogEvent, LogMmpEvent leaves the blank in the name.
    EXPECT_EQ(mmp->calls[1].call, "event:first open");
    EXPECT_EQ(
        world.log().Count(LogLevel::Error, "<color=red>Error when sending analytic event: adapter 1 is down"),
        1);
    // Two lines, one for each of the two SetUserProperty calls.
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Error when setting user property: adapter 1 is down"), 2);
    // A revenue failure is a warning, whereas the attribution event failing on the same adapter is
    // an error. That is why adapter 3 counts once at each level.
    EXPECT_EQ(
        world.log().Count(LogLevel::Warning, "VARNEL SDK: Send tracking ad revenue error: adapter 3 is down"),
        1);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "adapter 3 is down"), 1); // the attribution event
    world.ExpectNoErrors();
}

TEST(TrackingManager, TwoKeysWithTheSameTextSendNothing) {
    engine::testing::World world;
    world.AllowError("has the parameter 'level' twice");
    Hub hub;
    // The member and the text "level" are different keys until they are turned into text. The
    // clash must be found before sending starts, since neither adapter may receive anything.
    EXPECT_FALSE(TrackingManager::LogEvent(TrackingEvent::level_start,
                                           KeyedParameterList{{TrackingParam::level, 1}, {"level", 2}}));
    EXPECT_TRUE(hub.first->calls.empty());
    EXPECT_TRUE(hub.second->calls.empty());
    EXPECT_EQ(world.log().Count(LogLevel::Error, "has the parameter 'level' twice"), 1);
}

TEST(TrackingManager, UserPropertiesUpdateTheContextAndABadLevelReachesNoAdapter) {
    struct Case {
        std::string key;
        std::optional<std::string> value;
        bool isSent;
        int level;
        std::optional<std::string> playMode;
    };
    // Each row starts from level 9, so a 9 in the level column means the level was left alone. "
    // -3 " is accepted as -3 and a missing value sets 0, but "1.5" and empty text are refused and
    // reach no adapter. Just current_play_mode changes the play mode.
    const std::vector<Case> cases = {
        {"current_level", "12", true, 12, std::nullopt},
        {"current_level", " -3 ", true, -3, std::nullopt},
        {"current_level", std::nullopt, true, 0, std::nullopt},
        {"current_level", "1.5", false, 9, std::nullopt},
        {"current_level", "", false, 9, std::nullopt},
        {"current_play_mode", "Ode to Joy", true, 9, "Ode to Joy"},
        {"res_ticket", "4", true, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        for (bool isMemberForm : {false, true}) {
            SCOPED_TRACE(c.key + "=" + c.value.value_or("(none)") + (isMemberForm ? " member" : " text"));
            UserPropertyKey member{};
            // Keys without a matching enum member are tried in their text form alone.
            if (isMemberForm && !TryParseMember(c.key, member)) {
                continue;
            }
            engine::testing::World world;
            world.AllowError("needs a whole number");
            Hub hub;
            // A start value other than 0 makes the reset by a missing value visible.
            TrackingManager::SetLevel(9);
            const bool isSent = isMemberForm ? TrackingManager::SetUserProperty(member, c.value)
                                             : TrackingManager::SetUserProperty(c.key, c.value);
            EXPECT_EQ(isSent, c.isSent);
            EXPECT_EQ(hub.first->calls.size(), c.isSent ? 1u : 0u);
            EXPECT_EQ(TrackingManager::Level(), c.level);
            EXPECT_EQ(TrackingManager::PlayMode(), c.playMode);
        }
    }
}

TEST(TrackingManager, SecondAdapterOfAClassIsRefusedButOtherClassesAreAdded) {
    engine::testing::World world;
    world.AllowError("Adapter already added");
    // The settings may already have added adapters, so the test measures growth and not a fixed
    // total.
    const std::size_t before = TrackingManager::Adapters().size();
    EXPECT_TRUE(TrackingManager::AddAnalyticAdapter(std::make_shared<RecordingAdapter<1>>()));
    EXPECT_FALSE(TrackingManager::AddAnalyticAdapter(std::make_shared<RecordingAdapter<1>>()));
    // Refused although this test added none: an adapter of this class is already among those
    // counted in before.
    EXPECT_FALSE(TrackingManager::AddAnalyticAdapter(std::make_shared<FirebaseTrackingAdapter>()));
    EXPECT_EQ(TrackingManager::Adapters().size(), before + 1);

    EXPECT_TRUE(TrackingManager::AddMmpAdapter(std::make_shared<RecordingMmpAdapter<3>>()));
    EXPECT_TRUE(TrackingManager::AddMmpAdapter(std::make_shared<AirBridgeAdapter>()));
    EXPECT_FALSE(TrackingManager::AddMmpAdapter(std::make_shared<RecordingMmpAdapter<3>>()));
    EXPECT_EQ(TrackingManager::MmpAdapters().size(), 2u);
    // One line for each refusal: two analytics adapters and one MMP adapter.
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Adapter already added"), 3);
}

// Each row gives the content of the settings asset and the adapters that must follow from it. The
// types may be listed by name or given as a number.
TEST(TrackingManager, SettingsAssetDecidesTheAdapters) {
    struct Case {
        const char* settings;
        std::size_t firebaseAdapters;
        std::size_t airBridgeAdapters;
        int missingWarnings;
    };
    // Without an asset the manager falls back to Firebase and warns. The value 65535 selects both
    // adapter kinds. In the last row 4294967297 is 2^32 + 1 and -4294967294 is -2^32 + 2. Cut to
    // 32 bits they would become 1 and 2, so expecting no adapters shows that such numbers must not
    // be silently shortened.
    const std::vector<Case> cases = {
        {nullptr, 1, 0, 1},
        {R"({"trackingTypes": ["Firebase"], "mmpTypes": ["Adjust"]})", 1, 0, 0},
        {R"({"trackingTypes": ["Dummy", "AppFlyer"], "mmpTypes": ["AirBridge"]})", 0, 1, 0},
        {R"({"trackingTypes": 65535, "mmpTypes": 65535})", 1, 1, 0},
        {R"({"trackingTypes": 4294967297, "mmpTypes": -4294967294})", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no asset");
        engine::testing::World world;
        // Must come before the first LogEvent, because the manager reads its settings when it is
        // first used.
        ContentWithSettings content(world.dataPath(), c.settings);
        TrackingManager::LogEvent("first");
        // The second event shows that the start-up line, and the warning where there is one, are
        // not written again.
        TrackingManager::LogEvent("second");

        std::size_t firebase = 0;
        for (const auto& adapter : TrackingManager::Adapters()) {
            // dynamic_cast gives null for other classes, so each comparison adds 0 or 1.
            firebase += dynamic_cast<FirebaseTrackingAdapter*>(adapter.get()) != nullptr;
        }
        std::size_t airBridge = 0;
        for (const auto& adapter : TrackingManager::MmpAdapters()) {
            airBridge += dynamic_cast<AirBridgeAdapter*>(adapter.get()) != nullptr;
        }
        EXPECT_EQ(firebase, c.firebaseAdapters);
        EXPECT_EQ(airBridge, c.airBridgeAdapters);
        EXPECT_EQ(world.log().Count(
                      LogLevel::Warning,
                      "VARNEL SDK: Analytics Settings is not initialized.\nPlease open settings file in "
                      "menu Varnel\\Analytics\\Settings..."),
                  c.missingWarnings);
        EXPECT_EQ(world.log().Count(LogLevel::Info, "VARNEL SDK: Init tracking manager"), 1);
        EXPECT_EQ(TrackingManager::Settings() != nullptr, c.settings != nullptr);
        world.ExpectNoErrors();
    }
}

TEST(TrackingManager, SettingLocationKeepsThePreviousOne) {
    engine::testing::World world;
    EXPECT_EQ(TrackingManager::Location(), std::nullopt);
    TrackingManager::SetLocation("home");
    TrackingManager::SetLocation("skin");
    EXPECT_EQ(TrackingManager::Location(), "skin");
    EXPECT_EQ(TrackingManager::Prelocation(), "home");
    // Setting the same location again still shifts it: the previous one moves from "home" to
    // "skin".
    TrackingManager::SetLocation("skin");
    EXPECT_EQ(TrackingManager::Prelocation(), "skin");
}

} // namespace
