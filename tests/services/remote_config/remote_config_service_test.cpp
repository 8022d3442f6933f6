/*
 * Checks the remote config service from fetch to activation, against the loopback server, files
 * and the default content. A fetch runs in the background and its completion is delivered when the
 * world is stepped; fetched values replace the defaults only after a separate activation. Most
 * tests therefore configure a source, fetch and step through one helper, then activate and read
 * values. Failures must complete too, and leave the values as they were.
 */
#include "engine/core/file_io.h"
#include "engine/testing/world.h"
#include "services/remote_config/loopback_server.h"
#include "services/remote_config/remote_config_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

using services::FetchFailureReason;
using services::FetchStatus;
using services::FetchTaskResult;
using services::RemoteConfigService;
using services::RemoteConfigSettings;

// Fetches once and steps the world until the completion has run; returns
// every completion seen (a fetch must complete exactly once).
std::vector<FetchTaskResult> FetchAndWait(engine::testing::World& world, double cacheExpirationSec = 0.0) {
    // The callback captures this local list by reference, so the wait and the steps must finish
    // before the function returns. A list, unlike a flag, also reveals a completion that runs
    // twice.
    std::vector<FetchTaskResult> results;
    RemoteConfigService::FetchAsync(cacheExpirationSec,
                                    [&](const FetchTaskResult& r) { results.push_back(r); });
    // First the background work ends, then the steps give the main thread its chance to run the
    // completion.
    RemoteConfigService::WaitForPendingWork();
    world.Step(2);
    return results;
}

void UseSource(const std::string& source, double timeoutSec = 10.0) {
    RemoteConfigSettings settings;
    settings.source = source;
    settings.timeoutSec = timeoutSec;
    RemoteConfigService::Configure(settings);
}

TEST(RemoteConfigService, LoopbackValuesBecomeActiveOnlyWhenActivated) {
    engine::testing::World world;
    remote_test::LoopbackServer server;
    // In a raw string the \r\n stays as written, so it reaches the server as a JSON escape and
    // becomes a real line break only when the service parses it.
    server.Answer(200, R"({"GameRemote": {"UseRevive": false}, "Motd": "hello\r\nworld"})");
    UseSource(server.Url());
    RemoteConfigService::SetDefaultsAsync({{"GameRemote", R"({"UseRevive":true})"}, {"Other", "x"}}, {});

    const auto results = FetchAndWait(world);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].IsFaulted());
    EXPECT_EQ(RemoteConfigService::Info().lastFetchStatus, FetchStatus::Success);
    // Fetched but not yet active: the defaults still answer.
    EXPECT_EQ(RemoteConfigService::GetValue("GameRemote"), R"({"UseRevive":true})");

    // Empty until the callback runs, so a callback that never came is told apart from one that
    // reported false.
    std::optional<bool> changed;
    RemoteConfigService::ActivateAsync([&](bool c) { changed = c; });
    world.Step();
    EXPECT_EQ(changed, true);
    // Objects arrive as their JSON text, strings as they are.
    EXPECT_EQ(RemoteConfigService::GetValue("GameRemote"), R"({"UseRevive":false})");
    EXPECT_EQ(RemoteConfigService::GetValue("Motd"), "hello\r\nworld");
    // This key is missing from the remote answer, so its default still shows after activation. A
    // key known to neither side gives an empty string.
    EXPECT_EQ(RemoteConfigService::GetValue("Other"), "x");
    EXPECT_EQ(RemoteConfigService::GetValue("Unknown"), "");
    world.ExpectNoErrors();
}

TEST(RemoteConfigService, EveryFailingSourceCompletesOnceAsAFailureAndKeepsValues) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool isSilent;
        bool isDown;
        FetchFailureReason reason;
        bool isDripping = false;
    };
    // Makes the oversize body 4105 bytes against the limit of 1024 set below. The JSON itself is
    // well formed, so size is the only reason to reject it.
    const std::string big(4096, ' ');
    const std::vector<Case> cases = {
        {"http 500", 500, "{}", false, false, FetchFailureReason::Error},
        {"not an object", 200, "[1, 2]", false, false, FetchFailureReason::Error},
        {"malformed", 200, "{\"a\": ", false, false, FetchFailureReason::Error},
        {"oversize", 200, "{\"a\": \"" + big + "\"}", false, false, FetchFailureReason::Error},
        {"throttled", 429, "", false, false, FetchFailureReason::Throttled},
        {"silent", 200, "{}", true, false, FetchFailureReason::Error},
        {"down", 200, "{}", false, true, FetchFailureReason::Error},
        {"dripping a byte at a time", 200, "{}", true, false, FetchFailureReason::Error, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        remote_test::LoopbackServer server;
        server.Answer(c.status, c.body, c.status == 429 ? "120" : "");
        // Dripping is tested first because that case also sets isSilent, which there only says
        // that the log should contain "no answer". Making the server silent as well would hide the
        // drip.
        if (c.isDripping)
            server.SetDripping(std::chrono::milliseconds(100));
        else if (c.isSilent)
            server.SetSilent();
        RemoteConfigSettings settings;
        settings.source = c.isDown ? remote_test::ClosedUrl() : server.Url();
        // Three times the drip interval of 100 ms, so several bytes arrive in time and only a
        // limit on the whole fetch can end it.
        settings.timeoutSec = 0.3;
        settings.maxBytes = 1024;
        RemoteConfigService::Configure(settings);
        RemoteConfigService::SetDefaultsAsync({{"k", "default"}}, {});

        const auto before = std::chrono::system_clock::now();
        const auto results = FetchAndWait(world);
        // The time-out bounds the whole fetch, not each read.
        EXPECT_LT(std::chrono::system_clock::now() - before, std::chrono::seconds(3));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].IsFaulted());
        const services::ConfigInfo info = RemoteConfigService::Info();
        EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        if (c.reason == FetchFailureReason::Throttled) {
            // The server asked for 120 seconds; one second is left as slack.
            EXPECT_GE(info.throttledEndTime, before + std::chrono::seconds(119));
        }
        // Activating after a failed fetch must not clear or replace the default.
        RemoteConfigService::ActivateAsync();
        EXPECT_EQ(RemoteConfigService::GetValue("k"), "default");
        EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "RemoteConfigService: fetch failed"), 1);
        // A hung server and one that is down are told apart in the log.
        EXPECT_EQ(world.log().Contains("no answer"), c.isSilent);
        server.Stop();
    }
}

TEST(RemoteConfigService, RetryAfterIsClampedToADayAndNonsenseGivesTheDefault) {
    struct Case {
        const char* header;
        double expectedSec;
    };
    // A huge but finite number is cut to 86400 seconds, which is 24 hours, and a negative one is
    // raised to 0. Values that are not finite numbers, "inf" among them, give the default of 60
    // and are not clamped.
    for (const Case& c : {Case{"120", 120.0}, Case{"1e300", 86400.0}, Case{"-5", 0.0}, Case{"nan", 60.0},
                          Case{"inf", 60.0}, Case{"soon", 60.0}}) {
        SCOPED_TRACE(c.header);
        engine::testing::World world;
        remote_test::LoopbackServer server;
        server.Answer(429, "", c.header);
        UseSource(server.Url());
        const auto before = std::chrono::system_clock::now();
        ASSERT_EQ(FetchAndWait(world).size(), 1u);
        const auto after = std::chrono::system_clock::now();
        const auto end = RemoteConfigService::Info().throttledEndTime;
        // The service reads the clock somewhere between before and after, so the end time must lie
        // between those two moments, each moved on by the expected wait. This needs no guessed
        // tolerance.
        EXPECT_GE(end, before + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                    std::chrono::duration<double>(c.expectedSec)));
        EXPECT_LE(end, after + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(c.expectedSec)));
        server.Stop();
    }
}

TEST(RemoteConfigService, ShutdownStopsAHungFetchWithinItsBound) {
    engine::testing::World world;
    remote_test::LoopbackServer server;
    server.SetSilent();
    // The time-out of 30 seconds is far beyond the 2 second bound, so a quick return can only come
    // from the shutdown itself.
    UseSource(server.Url(), 30.0);
    RemoteConfigService::FetchAsync(0.0, {});
    // Waits until the request has reached the server, so that the shutdown interrupts a fetch that
    // is really hanging and not one yet to start.
    while (server.requests() == 0)
        std::this_thread::yield();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(RemoteConfigService::Shutdown(2.0));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    server.Stop();
}

TEST(RemoteConfigService, ReadsFilesAndTheContentFileByDefault) {
    engine::testing::World world;
    const std::string path = world.dataPath() + "/remote.json";
    ASSERT_TRUE(engine::WriteFileAtomic(path, R"({"ApiInfor": {"VersionNewApp": "9.9.9"}})"));

    UseSource(path);
    ASSERT_EQ(FetchAndWait(world).size(), 1u);
    RemoteConfigService::ActivateAsync();
    // Read without a step in between: the new values must be in place when ActivateAsync returns.
    EXPECT_EQ(RemoteConfigService::GetValue("ApiInfor"), R"({"VersionNewApp":"9.9.9"})");

    UseSource(world.dataPath() + "/missing.json");
    const auto missing = FetchAndWait(world);
    ASSERT_EQ(missing.size(), 1u);
    // A missing file faults the fetch like a failing server, but logs no error, as the last check
    // of this test confirms.
    EXPECT_TRUE(missing[0].IsFaulted());

    // An empty source selects the content file. Only a fragment of each value is looked for, so
    // the rest of that content can change freely.
    UseSource("");
    ASSERT_EQ(FetchAndWait(world).size(), 1u);
    RemoteConfigService::ActivateAsync();
    EXPECT_NE(RemoteConfigService::GetValue("SkinConfig").find("ListTotalSkin"), std::string::npos);
    EXPECT_NE(RemoteConfigService::GetValue("ApiInfor").find("IsEnableDebug"), std::string::npos);
    world.ExpectNoErrors();
}

TEST(RemoteConfigService, SecondFetchWhileOneRunsFaultsAtOnceAndTheFirstStillCompletes) {
    engine::testing::World world;
    remote_test::LoopbackServer server;
    server.Answer(200, R"({"k": "remote"})");
    UseSource(server.Url());

    std::vector<FetchTaskResult> first;
    std::vector<FetchTaskResult> second;
    RemoteConfigService::FetchAsync(0.0, [&](const FetchTaskResult& r) { first.push_back(r); });
    // Started while the first is still pending, so it must fault without disturbing the first or
    // sending a request of its own.
    RemoteConfigService::FetchAsync(0.0, [&](const FetchTaskResult& r) { second.push_back(r); });
    RemoteConfigService::WaitForPendingWork();
    world.Step(2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(first[0].IsFaulted());
    EXPECT_TRUE(second[0].IsFaulted());
    EXPECT_EQ(server.requests(), 1);

    // A fresh enough fetch is served from the cache, without asking the server.
    ASSERT_EQ(FetchAndWait(world, 3600.0).size(), 1u);
    // The last success is younger than 3600 seconds, so the count stays at 1. With an expiry of 0
    // the cache is always too old, and the next fetch raises it to 2.
    EXPECT_EQ(server.requests(), 1);
    ASSERT_EQ(FetchAndWait(world, 0.0).size(), 1u);
    EXPECT_EQ(server.requests(), 2);
}

} // namespace
