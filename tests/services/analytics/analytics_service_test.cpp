/*
 * Checks the analytics and attribution services by what they leave on disk. Each test builds a
 * World first, switches collection on or off, applies settings where it needs them, then logs and
 * compares the returned delivery with the records read back. The services are reached through
 * static calls, so the tests hold no service object, and settings made in one call govern the
 * calls after it. Where the exact bytes matter, the file is read or planted directly by the two
 * text helpers.
 */
#include "engine/testing/world.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/attribution_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::ordered_json;
using services::AnalyticsDelivery;
using services::AnalyticsService;

// Binary mode keeps line ends exactly as they were written. A file that cannot be opened gives an
// empty string, not a failure.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folders are made first because an ofstream does not create them. The temporary stream closes
// at the end of its statement, so the text is in the file before the function returns. Existing
// content is replaced.
void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(AnalyticsService, WritesEventsAndPropertiesAsLinesKeepingOrderAndKinds) {
    engine::testing::World world;
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    // The key "level" is passed twice, and the values are a string, an integer and a double, so
    // that one call covers duplicates, order and kinds.
    EXPECT_EQ(AnalyticsService::LogEvent("level_start", {{"play_mode", std::string("Ode")},
                                                         {"level", std::int64_t{3}},
                                                         {"value", 0.25},
                                                         {"level", std::int64_t{4}}}),
              AnalyticsDelivery::Written);
    EXPECT_EQ(AnalyticsService::SetUserProperty("current_level", "3"), AnalyticsDelivery::Written);

    EXPECT_EQ(AnalyticsService::EventsPath(), world.dataPath() + "/analytics/events.jsonl");
    const std::vector<ordered_json> records = AnalyticsService::ReadRecords();
    ASSERT_EQ(records.size(), 2u);
    // ordered_json keeps keys in file order, so begin() is the first key written. A sorting JSON
    // type would put "name" first here.
    EXPECT_EQ(records[0].begin().key(), "timestamp");
    // The length follows from the fixed format: 10 for the date, 1 for T, 12 for the time with
    // milliseconds and 1 for Z.
    EXPECT_EQ(records[0]["timestamp"].get<std::string>().size(), 24u); // 2026-12-26T05:54:47.123Z
    EXPECT_EQ(records[0]["type"], "event");
    EXPECT_EQ(records[0]["name"], "level_start");
    // Parameters are stored as an array of [key, value] pairs. A JSON object could not be relied
    // on to keep both "level" entries, 3 and 4, in their places.
    EXPECT_EQ(records[0]["params"].dump(), R"([["play_mode","Ode"],["level",3],["value",0.25],["level",4]])");
    // In each pair index 1 is the value, so these lines check that 3 and 0.25 still differ in kind
    // after the trip through the file.
    EXPECT_TRUE(records[0]["params"][1][1].is_number_integer());
    EXPECT_TRUE(records[0]["params"][2][1].is_number_float());
    EXPECT_EQ(records[1]["type"], "user_property");
    EXPECT_EQ(records[1]["name"], "current_level");
    // A user property is text, so "3" must come back as a string and not as the number 3.
    EXPECT_EQ(records[1]["value"], "3");
    world.ExpectNoErrors();
}

TEST(AnalyticsService, DamagedFileKeepsWorkingAndDamagedLinesAreSkippedOnRead) {
    engine::testing::World world;
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    const std::string path = AnalyticsService::EventsPath();
    // A garbage line, a good record, then a record cut off by a crash.
    WriteText(path, "not json\n{\"type\":\"event\",\"name\":\"old\",\"params\":[]}\n{\"type\":\"ev");

    EXPECT_EQ(AnalyticsService::LogEvent("fresh", {}), AnalyticsDelivery::Written);

    // The searched text spans the join: the cut-off record, a line break, then the new record.
    // Without that break both would share one line that cannot be parsed, and the fresh event
    // would be lost along with the damaged one.
    EXPECT_NE(ReadText(path).find("{\"type\":\"ev\n{\"timestamp\""), std::string::npos)
        << "the new record must start its own line";
    const std::vector<ordered_json> records = AnalyticsService::ReadRecords();
    // Of the four lines in the file, the garbage and the cut-off record are dropped, which leaves
    // "old" and "fresh" in file order.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "old");
    EXPECT_EQ(records[1]["name"], "fresh");
    // The unfinished last line is reported once as cut off, and reading then reports each of the
    // two bad lines. All of these are warnings, so the check for errors below still holds.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "cut off"), 1);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "is damaged; skipped"), 2);
    world.ExpectNoErrors();
}

TEST(AnalyticsService, UnwritableFileReportsEveryEventAsFailedAndLogsOnce) {
    engine::testing::World world;
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    world.AllowError("cannot write");
    // A folder where the file should be: no write can succeed.
    std::filesystem::create_directories(AnalyticsService::EventsPath());

    EXPECT_EQ(AnalyticsService::LogEvent("a", {}), AnalyticsDelivery::WriteFailed);
    EXPECT_EQ(AnalyticsService::SetUserProperty("b", "1"), AnalyticsDelivery::WriteFailed);
    // Both calls report their own failure through the return value, but the log gets a single
    // error, so a lasting fault does not fill it.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "Analytics: cannot write"), 1);
    EXPECT_TRUE(AnalyticsService::ReadRecords().empty());
}

TEST(AnalyticsService, RefusesAndWritesNothingWhileFailingOrNotCollecting) {
    // Each pass has just one reason to refuse. The first has collection on and a failing service,
    // the second a working service with collection off.
    for (bool isFailing : {true, false}) {
        SCOPED_TRACE(isFailing ? "failing" : "collection off");
        engine::testing::World world;
        AnalyticsService::SetAnalyticsCollectionEnabled(isFailing);
        services::AnalyticsServiceSettings failing;
        failing.isFailing = isFailing;
        AnalyticsService::Configure(failing);
        EXPECT_EQ(AnalyticsService::LogEvent("a", {}), AnalyticsDelivery::Refused);
        EXPECT_EQ(AnalyticsService::SetUserProperty("b", "1"), AnalyticsDelivery::Refused);
        // A refusal must come before the file is touched: not even an empty one may appear.
        EXPECT_FALSE(std::filesystem::exists(AnalyticsService::EventsPath()));
        world.ExpectNoErrors();
    }
}

// With a latency of 2 seconds, "first" is logged at 0 and due at 2, and "second" is logged at 1
// and due at 3. The steps stop at 2.1 and 3.1, a little past each due time, so that exactly one
// more record has arrived at each check.
TEST(AnalyticsService, SlowServiceWritesInCallOrderOnceItsLatencyHasPassed) {
    engine::testing::World world;
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    services::AnalyticsServiceSettings slow;
    slow.latencySec = 2.0;
    AnalyticsService::Configure(slow);
    EXPECT_EQ(AnalyticsService::LogEvent("first", {}), AnalyticsDelivery::Pending);
    world.StepSeconds(1.0);
    EXPECT_EQ(AnalyticsService::SetUserProperty("second", "x"), AnalyticsDelivery::Pending);
    EXPECT_TRUE(AnalyticsService::ReadRecords().empty());

    world.StepSeconds(1.1);
    ASSERT_EQ(AnalyticsService::ReadRecords().size(), 1u);
    EXPECT_EQ(AnalyticsService::PendingCount(), 1);

    world.StepSeconds(1.0);
    const std::vector<ordered_json> records = AnalyticsService::ReadRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "first");
    EXPECT_EQ(records[1]["name"], "second");
    world.ExpectNoErrors();
}

TEST(AnalyticsService, SettingsFileRedirectsRecordsAndABadFileChangesNothing) {
    engine::testing::World world;
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    const std::string settings = world.dataPath() + "/analytics-settings.json";
    // The path is valid but the latency is a string. The bad field is dropped alone: the call
    // still succeeds and the path takes effect.
    WriteText(settings, R"({"eventsPath": "elsewhere/log.jsonl", "latencySec": "soon"})");
    EXPECT_TRUE(AnalyticsService::ConfigureFromFile(settings));
    // A relative path in the settings file is resolved against the world's data folder.
    EXPECT_EQ(AnalyticsService::EventsPath(), world.dataPath() + "/elsewhere/log.jsonl");
    EXPECT_EQ(AnalyticsService::settings().latencySec, 0.0); // wrong type: default kept, logged
    EXPECT_EQ(AnalyticsService::LogEvent("moved", {}), AnalyticsDelivery::Written);
    EXPECT_EQ(AnalyticsService::ReadRecords().size(), 1u);

    world.AllowError("analytics-missing.json");
    EXPECT_FALSE(AnalyticsService::ConfigureFromFile(world.dataPath() + "/analytics-missing.json"));
    // A failed load must leave the earlier redirect in force and not fall back to the default
    // path.
    EXPECT_EQ(AnalyticsService::EventsPath(), world.dataPath() + "/elsewhere/log.jsonl");
    world.ExpectNoErrors();
}

TEST(AttributionService, RevenueAndEventsGoBesideTheEventsWithoutTheAppToken) {
    engine::testing::World world;
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    services::AttributionConfig config;
    config.appToken = "secret-token";
    services::AttributionService::Start(config);
    services::AttributionService::TrackEvent("abc123", {{"k", "v"}});
    services::AttributionService::TrackAdRevenue({.source = "ironsource_sdk",
                                                  .revenue = 0.002,
                                                  .currency = "USD",
                                                  .adNetwork = "net",
                                                  .adUnit = "unit",
                                                  .placement = "banner"});

    EXPECT_EQ(services::AttributionService::RecordsPath(), world.dataPath() + "/analytics/attribution.jsonl");
    // The raw text is searched, so the token would be noticed in whatever field it appeared. The
    // start record keeps only a flag that a token was given.
    EXPECT_EQ(ReadText(services::AttributionService::RecordsPath()).find("secret-token"), std::string::npos);
    const std::vector<ordered_json> records = services::AttributionService::ReadRecords();
    // Start writes a record of its own, so the three are the start, the tracked event and the ad
    // revenue.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["type"], "start");
    EXPECT_EQ(records[0]["hasAppToken"], true);
    EXPECT_EQ(records[1]["partnerParams"].dump(), R"([["k","v"]])");
    // The timestamp differs on each run, so it is removed from a copy before the rest is compared
    // as text. That comparison also fixes the order of the keys.
    ordered_json revenue = records[2];
    revenue.erase("timestamp");
    EXPECT_EQ(revenue.dump(),
              R"({"type":"ad_revenue","source":"ironsource_sdk","revenue":0.002,"currency":"USD",)"
              R"("adNetwork":"net","adUnit":"unit","placement":"banner"})");
    world.ExpectNoErrors();
}

} // namespace
