/*
 * Tests two adapters directly, without the tracking manager. The Adjust one is checked through the
 * attribution service's records, where starting the service is itself a record. The Firebase one
 * is checked around the opening of the services gate, because its two TrackEvent overloads treat a
 * closed gate differently.
 */
#include "engine/testing/world.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/attribution_service.h"

#include "sdk/analytics/legacy/adjust_analytics.h"
#include "sdk/analytics/legacy/firebase_analytics.h"

#include <gtest/gtest.h>

namespace {

using services::AnalyticsService;

TEST(AdjustAnalytics, StartsTheAttributionServiceWithTheFirstTextAndSendsEventTokens) {
    engine::testing::World world;
    world.AllowError("needs the app token");
    Varnel::Analytics::AdjustAnalytics empty;
    // With no texts there is no app token: an error is logged and the service stays unstarted.
    empty.Init({});
    EXPECT_FALSE(services::AttributionService::isStarted());

    Varnel::Analytics::AdjustAnalytics adjust;
    adjust.Init({"token", "ignored"});
    adjust.TrackEvent("fo0000");
    adjust.TrackEvent("with map", {{"k", 1}});

    const std::vector<nlohmann::ordered_json> records = services::AttributionService::ReadRecords();
    // Init and two events give two records, the start and the plain event. The event with a map
    // adds none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["environment"], "production");
    EXPECT_EQ(records[0]["logSuppressed"], true);
    EXPECT_EQ(records[0]["sendInBackground"], false);
    EXPECT_EQ(records[0]["deferredDeeplinkOpened"], true);
    EXPECT_EQ(records[1]["token"], "fo0000");
    EXPECT_TRUE(world.log().Contains("AdjustAnalytics: fo0000"));
    // InitSuccess stays false even though the service has started and taken an event, so it cannot
    // be used to tell whether this adapter works.
    EXPECT_FALSE(adjust.InitSuccess());
}

TEST(FirebaseAnalytics, PlainEventsNeedTheGateAndEventsWithParametersWaitForIt) {
    engine::testing::World world;
    Varnel::Analytics::FirebaseAnalytics analytics;
    analytics.Init({});
    // Without parameters nothing is queued, so this event is lost while the gate is closed. The
    // next one has parameters and is written after the step.
    analytics.TrackEvent("dropped");
    analytics.TrackEvent("waits", {{"level", 3}, {"mode", 1.5f}});
    EXPECT_FALSE(analytics.InitSuccess());

    world.Step();
    EXPECT_TRUE(analytics.InitSuccess());
    analytics.TrackEvent("plain");

    std::vector<std::string> lines;
    for (nlohmann::ordered_json record : AnalyticsService::ReadRecords()) {
        record.erase("timestamp");
        lines.push_back(record.dump());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"type":"event","name":"waits","params":[["level",3],["mode",1.5]]})",
                         R"({"type":"event","name":"plain","params":[]})",
                     }));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Info, "FirebaseAnalytics Inited"), 1);
    // The log line joins a parameter's name and value with two hyphens, as in level--3.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Info, "FirebaseAnalytics: waits- Parameters: level--3"), 1);
    world.ExpectNoErrors();
}

} // namespace
