/*
 * Sends events through the tracking manager and compares what the analytics service wrote, one
 * JSON text per record. The services gate links the two: the first call that needs it starts a
 * dependency check, and the answer comes only when the world steps a frame. An event logged before
 * that is held, one logged after it is written at once, and a refused one ends as an error in the
 * log. So the order of logging, stepping and configuring decides what each test sees.
 */
#include "engine/testing/world.h"
#include "services/analytics/analytics_service.h"
#include "services/gate/dependency_check.h"

#include "sdk/analytics/firebase_tracking_adapter.h"
#include "sdk/analytics/named_enum.h"
#include "sdk/analytics/tracking_manager.h"
#include "sdk/core/firebase_instance.h"

#include <gtest/gtest.h>

namespace {

using namespace VarnelSDK::Runtime::Analytics;
using services::AnalyticsService;

// Pairs each member with its number. The values test expects Neon to be written by its name, not
// as 1.
#define RINGSTEP_TEST_COLOUR(X) X(Red, 0) X(Neon, 1)
RINGSTEP_NAMED_ENUM(, Colour, RINGSTEP_TEST_COLOUR)
#undef RINGSTEP_TEST_COLOUR

// The records of the events file, timestamps left out.
std::vector<std::string> Records() {
    std::vector<std::string> lines;
    // Each record is taken by value because erase changes it. The ordered JSON type keeps keys in
    // insertion order, so the dumped text can be compared as a plain string.
    for (nlohmann::ordered_json record : AnalyticsService::ReadRecords()) {
        record.erase("timestamp");
        lines.push_back(record.dump());
    }
    return lines;
}

// Opens the services gate (the dependency check answers on the next frame).
void OpenGate(engine::testing::World& world) {
    // The callback is empty because the call matters only for starting the check.
    VarnelSDK::Runtime::Core::FirebaseInstance::TryCall([] {});
    world.Step();
    // A failed ASSERT returns from this helper only, so the calling test would still run on with
    // the gate closed.
    ASSERT_TRUE(VarnelSDK::Runtime::Core::FirebaseInstance::HasInstance());
}

TEST(FirebaseTrackingAdapter, EventsWaitForTheGateWithTheirParametersThenGoAtOnce) {
    engine::testing::World world;
    TrackingManager::LogEvent(TrackingEvent::level_start, TrackingParamList{{TrackingParam::level, 5}});
    TrackingManager::SetUserProperty(UserPropertyKey::session, "");
    EXPECT_TRUE(Records().empty());
    // The adapter exists before the gate opens but does not yet report success. The same query
    // turns true after one step.
    EXPECT_FALSE(TrackingManager::Adapters().front()->InitSuccess());

    world.Step();
    ASSERT_TRUE(VarnelSDK::Runtime::Core::FirebaseInstance::HasInstance());
    EXPECT_TRUE(TrackingManager::Adapters().front()->InitSuccess());
    // The gate is open now, so the record is there without another step. The space is dropped from
    // the name, giving levelend.
    TrackingManager::LogEvent("level end");
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             R"({"type":"event","name":"level_start","params":[["level",5]]})",
                             R"({"type":"user_property","name":"session","value":"none"})",
                             R"({"type":"event","name":"levelend","params":[]})",
                         }));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Info, "VARNEL SDK: Firebase Log event: level_start"), 1);
    world.ExpectNoErrors();
}

TEST(FirebaseTrackingAdapter, ValuesReachTheServiceInItsThreeKinds) {
    engine::testing::World world;
    OpenGate(world);
    // The three kinds are integer, floating point and text. Null, bool and enum values have no
    // kind of their own and arrive as the texts none, False and Neon. The long value is 2 to the
    // power 40, 1099511627776, which would not survive being cut to 32 bits.
    TrackingManager::LogEvent("kinds", ParameterList{
                                           {"null", nullptr},
                                           {"int", 5},
                                           {"long", std::int64_t{1} << 40},
                                           {"float", 1.5f},
                                           {"double", 0.1},
                                           {"text", "x"},
                                           {"empty", ""},
                                           {"bool", false},
                                           {"member", Colour::Neon},
                                       });
    EXPECT_EQ(Records(),
              (std::vector<std::string>{
                  R"({"type":"event","name":"kinds","params":[["null","none"],["int",5],)"
                  R"(["long",1099511627776],["float",1.5],["double",0.1],["text","x"],["empty",""],)"
                  R"(["bool","False"],["member","Neon"]]})",
              }));
    const std::vector<nlohmann::ordered_json> records = AnalyticsService::ReadRecords();
    // Each parameter is a pair of name and value, so params[1][1] is the value of "int" and
    // params[3][1] that of "float".
    const nlohmann::ordered_json& params = records.front()["params"];
    EXPECT_TRUE(params[1][1].is_number_integer());
    EXPECT_TRUE(params[3][1].is_number_float());
    world.ExpectNoErrors();
}

TEST(FirebaseTrackingAdapter, RefusedOrUnrecordedEventsAreLoggedAndNeverWritten) {
    struct Case {
        const char* what;
        bool isCheckFailing;
        bool isServiceFailing;
        const char* error;
    };
    // Both cases must end in the same error by different routes: in the first the gate opens and
    // the service refuses, in the second the dependency check itself fails.
    for (const Case& c :
         {Case{"service failing", false, true, "the analytics service refused event a"},
          Case{"dependencies missing", true, false, "the analytics service refused event a"}}) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        // Allows the expected error, so that ExpectNoErrors at the end still catches any other
        // one.
        world.AllowError(c.error);
        if (c.isCheckFailing) {
            // Must be configured before the first tracking call, since that call starts the check.
            // OpenGate is not used in this case because it asserts that the gate opened.
            services::DependencyCheckSettings check;
            check.status = services::DependencyStatus::UnavailableMissing;
            services::DependencyCheck::Configure(check);
        } else {
            OpenGate(world);
        }
        services::AnalyticsServiceSettings service;
        service.isFailing = c.isServiceFailing;
        AnalyticsService::Configure(service);

        TrackingManager::LogEvent("a");
        // With missing dependencies the event is still waiting here, and it is refused only once
        // the check has answered.
        world.Step(2);
        EXPECT_TRUE(Records().empty());
        EXPECT_EQ(world.log().Count(engine::LogLevel::Error,
                                    std::string("<color=red>Error when sending analytic event: ") + c.error),
                  1);
        world.ExpectNoErrors();
    }
}

} // namespace
