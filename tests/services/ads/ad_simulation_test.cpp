/*
 * Checks the simulated ad services: the scheduler that delivers answers, the settings file, the ad
 * network and mediation calls, and the overlay drawn for an ad. A test configures AdSimulation
 * first, then loads, steps the world until the load has answered, shows the ad and steps again
 * until its events have arrived. Callbacks append to a list, so their order can be compared as
 * well as their presence. Time moves just through the World, so the tests do not wait in real
 * time.
 */
#include "engine/core/file_io.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/ads/ad_network_sdk.h"
#include "services/ads/ad_overlay.h"
#include "services/ads/ad_simulation.h"
#include "services/ads/mediation_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using services::AdFormat;
using services::AdSimulation;
using services::AdSimulationSettings;

// Applies the change to one ad format and leaves the other formats and the general settings at
// their defaults.
AdSimulationSettings Settings(AdFormat format, std::function<void(services::AdFormatSettings&)> change) {
    AdSimulationSettings settings;
    change(settings.format(format));
    return settings;
}

TEST(AdSimulation, AnswersComeOnALaterFrameOnTheMainThreadEvenWhenPostedFromAnother) {
    engine::testing::World world;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> arrived;
    std::atomic<bool> wrongThread = false;
    AdSimulation::Schedule(0.0, [&] { arrived.push_back("main"); });
    std::thread worker([&] {
        AdSimulation::Schedule(0.0, [&] {
            // Recorded inside the callback, because what matters is the thread that runs the
            // answer and not the one that asked for it.
            wrongThread = std::this_thread::get_id() != mainThread;
            arrived.push_back("worker");
        });
    });
    // Joining before the step ensures that the worker's answer is already queued, and queued after
    // "main", so the expected order is fixed.
    worker.join();
    EXPECT_TRUE(arrived.empty()) << "nothing is answered inside the asking frame";
    AdSimulation::Schedule(0.5, [&] { arrived.push_back("late"); });
    world.Step();
    EXPECT_EQ(arrived, (std::vector<std::string>{"main", "worker"}));
    EXPECT_FALSE(wrongThread);
    // The frame stepped above already used a little of the 0.5 s, so this step is certain to reach
    // the late answer.
    world.StepSeconds(0.5);
    EXPECT_EQ(arrived.back(), "late");
    world.ExpectNoErrors();
}

TEST(AdSimulation, SettingsFileRejectsWhatItCannotUseAndKeepsTheOldSettings) {
    engine::testing::World world;
    struct Case {
        const char* text;
        const char* message;
    };
    const std::string path = world.dataPath() + "/ads.json";
    // Covers broken syntax, an unknown name, numbers out of range and values of the wrong type.
    // The very long seed does not fit an integer type, and it has to be reported as out of range
    // like the negative one.
    for (const Case& c : {Case{"{not json", "not a JSON object"}, Case{"[1, 2]", "not a JSON object"},
                          Case{R"({"sed": 3})", "sed: unknown setting"},
                          Case{R"({"seed": 77777777777777777777777777777777777777})", "seed: out of range"},
                          Case{R"({"seed": -1})", "seed: out of range"},
                          Case{R"({"formats": {"interstitial": {"fillRate": "all"}}})", "expected a number"},
                          Case{R"({"formats": {"interstitial": {"fillRate": 2}}})", "from 0 to 1"},
                          Case{R"({"formats": {"video": {}}})", "unknown ad format"},
                          Case{R"({"formats": {"rewarded": {"earned": 1}}})", "expected true or false"},
                          Case{R"({"formats": {"banner": {"loadLatencySec": -1}}})", "cannot be negative"}}) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(engine::WriteFileAtomic(path, c.text));
        std::string error;
        EXPECT_FALSE(AdSimulation::ConfigureFromFile(path, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The fill rate stays at 1.0 after each refused file, including those that try to set it
        // to "all" or 2.
        EXPECT_EQ(AdSimulation::settings().format(AdFormat::Interstitial).fillRate, 1.0);
    }
    std::string error;
    EXPECT_FALSE(AdSimulation::ConfigureFromFile(world.dataPath() + "/missing.json", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);

    // "all" gives every format a fill rate of 0.5. The rewarded entry then changes just its own
    // two times, so rewarded ads keep that 0.5 next to a duration of 2.
    ASSERT_TRUE(engine::WriteFileAtomic(
        path,
        R"({"seed": 9, "formats": {"all": {"fillRate": 0.5}, "rewarded": {"durationSec": 2, "countdownSec": 1}}})"));
    ASSERT_TRUE(AdSimulation::ConfigureFromFile(path, &error)) << error;
    EXPECT_EQ(AdSimulation::settings().seed, 9u);
    EXPECT_EQ(AdSimulation::settings().format(AdFormat::Banner).fillRate, 0.5);
    EXPECT_EQ(AdSimulation::settings().format(AdFormat::Rewarded).fillRate, 0.5);
    EXPECT_EQ(AdSimulation::settings().format(AdFormat::Rewarded).durationSec, 2.0);
    world.ExpectNoErrors();
}

// Records what one show of a rewarded ad of the ad network raises, in order.
struct RewardedRun {
    std::vector<std::string> events;
    std::shared_ptr<services::adnetwork::RewardedAd> ad;
    std::string loadError;

    void Load() {
        // The callback holds a pointer to this object, so a RewardedRun must stay alive and in
        // place until the load has answered.
        services::adnetwork::RewardedAd::Load("unit-1", {}, [this](auto loaded, auto error) {
            ad = loaded;
            loadError = error ? error->message : "";
        });
    }
    // Needs a loaded ad, since the pointer is used without a check. The handlers are added before
    // the ad is shown so that no event is missed. Calling this twice on one ad would add them
    // twice.
    void Show() {
        ad->OnAdFullScreenContentOpened.Add([this] { events.push_back("opened"); });
        ad->OnAdPaid.Add(
            [this](services::PaidValue v) { events.push_back("paid " + std::to_string(v.valueMicros)); });
        ad->OnAdFullScreenContentClosed.Add([this] { events.push_back("closed"); });
        ad->OnAdFullScreenContentFailed.Add([this](auto e) { events.push_back("failed: " + e.message); });
        // The reward arrives through the callback given to Show, not through one of the ad's own
        // events. It goes into the same list so that its place among them can be checked.
        ad->Show([this](services::adnetwork::Reward) { events.push_back("earned"); });
    }
};

TEST(AdNetworkSdk, RewardedAdRaisesItsEventsInTheConfiguredOrder) {
    struct Case {
        bool isEarned;
        bool isEarnedAfterClose;
        std::vector<std::string> events;
    };
    // The reward may come before or after closing, or not at all. The payment is in millionths: a
    // revenue of 0.0025 becomes 2500.
    for (const Case& c : {Case{true, false, {"opened", "paid 2500", "earned", "closed"}},
                          Case{true, true, {"opened", "paid 2500", "closed", "earned"}},
                          Case{false, false, {"opened", "paid 2500", "closed"}}}) {
        SCOPED_TRACE(c.isEarnedAfterClose);
        engine::testing::World world;
        AdSimulation::Configure(Settings(AdFormat::Rewarded, [&](auto& f) {
            f.isEarned = c.isEarned;
            f.isEarnedAfterClose = c.isEarnedAfterClose;
            f.revenue = 0.0025;
        }));
        RewardedRun run;
        run.Load();
        world.StepSeconds(0.6);
        ASSERT_TRUE(run.ad && run.ad->CanShowAd());
        run.Show();
        EXPECT_FALSE(run.ad->CanShowAd()) << "an ad shows once";
        // Leaves time for the whole show, which closes by itself here because no player is
        // configured.
        world.StepSeconds(7.0);
        EXPECT_EQ(run.events, c.events);
        EXPECT_EQ(services::AdOverlay::Count(), 0);
        world.ExpectNoErrors();
    }
}

TEST(AdNetworkSdk, NoFillExpiryAndShowFailureAreAnswered) {
    engine::testing::World world;
    // A fill rate of 0 makes the load fail: no ad is handed over and the error carries the reason.
    AdSimulation::Configure(Settings(AdFormat::Rewarded, [](auto& f) { f.fillRate = 0.0; }));
    RewardedRun empty;
    empty.Load();
    world.StepSeconds(0.6);
    EXPECT_EQ(empty.ad, nullptr);
    EXPECT_EQ(empty.loadError, "No fill");

    AdSimulation::Configure(Settings(AdFormat::Rewarded, [](auto& f) { f.expirySec = 10.0; }));
    RewardedRun expired;
    expired.Load();
    // The ad loads within the first 0.6 s, as in the other tests, so it is more than 10 s old at
    // the end of this step.
    world.StepSeconds(11.0);
    ASSERT_NE(expired.ad, nullptr);
    EXPECT_FALSE(expired.ad->CanShowAd());
    // Showing an expired ad is allowed, but the answer is a failure event and "opened" is not
    // raised.
    expired.Show();
    world.Step();
    EXPECT_EQ(expired.events, (std::vector<std::string>{"failed: The ad has expired"}));

    // Here the load succeeds and the failure comes from the show itself.
    AdSimulation::Configure(Settings(AdFormat::Rewarded, [](auto& f) { f.showFailRate = 1.0; }));
    RewardedRun failing;
    failing.Load();
    world.StepSeconds(0.6);
    failing.Show();
    world.Step();
    EXPECT_EQ(failing.events, (std::vector<std::string>{"failed: The ad could not be shown"}));
    // A failed show must not leave an overlay behind.
    EXPECT_EQ(services::AdOverlay::Count(), 0);
    world.ExpectNoErrors();
}

TEST(AdOverlay, FullScreenAdShowsItsCountdownThenAClosePlayersClick) {
    engine::testing::World world;
    AdSimulationSettings settings;
    // With a player configured, the ad stays open until its close button is pressed and does not
    // close after its duration.
    settings.isInteractive = true;
    AdSimulation::Configure(settings);
    std::shared_ptr<services::adnetwork::InterstitialAd> ad;
    services::adnetwork::InterstitialAd::Load("unit-1", {}, [&](auto loaded, auto) { ad = loaded; });
    world.StepSeconds(0.6);
    ASSERT_NE(ad, nullptr);
    bool isClosed = false;
    ad->OnAdFullScreenContentClosed.Add([&] { isClosed = true; });
    ad->Show();
    world.Step();
    // Looked up after a frame has run following Show, because answers do not arrive inside the
    // asking frame.
    engine::GameObject* overlay = engine::GameObject::Find("SimulatedAd");
    ASSERT_NE(overlay, nullptr);
    engine::GameObject* countdown = overlay->transform()->Find("CardEdge/Card/Countdown")->gameObject();
    engine::GameObject* close = overlay->transform()->Find("CardEdge/Card/CloseButton")->gameObject();
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "5");
    EXPECT_FALSE(close->activeSelf());
    // Just past the countdown of 5 s, at which point the close button has to appear.
    world.StepSeconds(5.1);
    EXPECT_TRUE(close->activeSelf());
    // Far more time than the countdown, to rule out that the ad closes by itself a little later.
    world.StepSeconds(20.0);
    EXPECT_FALSE(isClosed) << "with a player at the controls the ad waits for the close button";
    close->GetComponent<engine::Button>()->Press();
    world.Step(2);
    EXPECT_TRUE(isClosed);
    EXPECT_EQ(services::AdOverlay::Count(), 0);
    world.ExpectNoErrors();
}

TEST(AdOverlay, CountdownBeyondAnyWholeNumberOfSecondsShowsTheLargest) {
    engine::testing::World world;
    AdSimulationSettings settings;
    // 1e300 does not fit an int, and converting it directly would be undefined behaviour. The
    // display is expected to stop at 2147483647, the largest 32-bit value.
    settings.format(AdFormat::Interstitial).countdownSec = 1e300;
    settings.format(AdFormat::Interstitial).durationSec = 1e300;
    AdSimulation::Configure(settings);
    std::shared_ptr<services::adnetwork::InterstitialAd> ad;
    services::adnetwork::InterstitialAd::Load("unit-1", {}, [&](auto loaded, auto) { ad = loaded; });
    world.StepSeconds(0.6);
    ASSERT_NE(ad, nullptr);
    ad->Show();
    world.Step();
    engine::GameObject* overlay = engine::GameObject::Find("SimulatedAd");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform()
                  ->Find("CardEdge/Card/Countdown")
                  ->gameObject()
                  ->GetComponent<engine::Text>()
                  ->text,
              "2147483647");
    world.ExpectNoErrors();
}

TEST(MediationSdk, BannerIsOnScreenOnlyWhileLoadedAndWanted) {
    engine::testing::World world;
    using services::mediation::Agent;
    std::vector<std::string> events;
    // Handlers are added before Init, so events raised at any later point are recorded.
    Agent::Events().BannerOnAdScreenPresented.Add([&](auto) { events.push_back("presented"); });
    Agent::Events().BannerOnAdScreenDismissed.Add([&](auto) { events.push_back("dismissed"); });
    Agent::Events().ImpressionDataReady.Add([&](auto d) { events.push_back("impression " + d.adUnit); });
    Agent::Init("", {});
    world.StepSeconds(0.5);
    EXPECT_FALSE(Agent::isInitialised()) << "no app key, no service";
    Agent::Init("key", {});
    world.StepSeconds(0.5);
    ASSERT_TRUE(Agent::isInitialised());
    // Loading alone does not show the banner. It appears once DisplayBanner is called too.
    Agent::LoadBanner({}, services::mediation::BannerPosition::Bottom);
    world.StepSeconds(0.6);
    EXPECT_FALSE(Agent::isBannerVisible()) << "loaded, not asked for";
    Agent::DisplayBanner();
    world.Step(2);
    EXPECT_TRUE(Agent::isBannerVisible());
    EXPECT_TRUE(engine::GameObject::Find("SimulatedBanner"));
    // Hiding keeps the loaded banner: the DisplayBanner below brings it back without another load.
    Agent::HideBanner();
    world.Step(2);
    EXPECT_FALSE(Agent::isBannerVisible());
    Agent::DisplayBanner();
    world.Step(2);
    // Showing gives "presented" and the impression, hiding gives "dismissed", and the second
    // showing adds just "presented".
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "impression banner", "dismissed", "presented"}))
        << "shown again, the banner pays no second impression";
    world.ExpectNoErrors();
}

} // namespace
