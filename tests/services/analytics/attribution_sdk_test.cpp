#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "services/analytics/attribution_sdk.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Json = nlohmann::ordered_json;

TEST(AttributionSdk, AnswersOnTheMainThreadAfterItsDelayEvenWhenTheNetworkAnswersElsewhere) {
    engine::testing::World world;
    services::AttributionSdkSettings settings;
    settings.attributionDelaySec = 0.5;
    settings.deviceId = "adid-9";
    services::AttributionSdk::Configure(settings);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> calls;
    services::AttributionCallbacks callbacks;
    callbacks.onSessionSuccess = [&](const Json& session) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        // The comparison becomes "1" when at least 0.5 seconds have passed, so the expected "at 1"
        // also proves the delay.
        calls.push_back("session " + session.value("adid", "") + " at " +
                        std::to_string(engine::Time::unscaledTime() >= 0.5f));
    };
    callbacks.onAttributionChanged = [&](const Json& attribution) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        calls.push_back("attribution " + attribution.value("network", ""));
    };
    services::AttributionConfig config;
    config.appToken = "token";
    ASSERT_TRUE(services::AttributionSdk::Start(config, callbacks));
    // The clock stands at 0.3 here and at 0.8 after the next step, one on each side of the 0.5
    // second delay.
    world.StepSeconds(0.3);
    EXPECT_TRUE(calls.empty());
    world.StepSeconds(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"session adid-9 at 1", "attribution Organic"}));

    // An answer that a network thread hands over runs on the main thread, on a later frame.
    std::thread network([&] {
        services::AttributionSdk::GetAttribution([&](const Json& attribution) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            calls.push_back("asked " + attribution.value("trackerName", ""));
        });
    });
    network.join();
    // The thread has ended, yet the list still has two entries: the request only queued its
    // answer, and the steps below deliver it.
    EXPECT_EQ(calls.size(), 2u);
    world.Step(2);
    EXPECT_EQ(calls.back(), "asked Organic");
    EXPECT_FALSE(services::AttributionSdk::Start(config, callbacks)) << "once per run";
    world.ExpectNoErrors();
}

} // namespace
