/*
 * Takes an app open ad through load, show, close and reload, lets its retries run out when nothing
 * fills, and checks that a manager with no service behind it still answers. The managers are added
 * to an AdsWorld without mediation, and stepping its simulated time is what moves loads and ads
 * along.
 */
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "services/ads/ad_simulation.h"

#include "ads/fake/app_open_ad_manager.h"
#include "ads/fake/standalone_ads.h"

#include <gtest/gtest.h>

#include "ads_world.h"

namespace {

using services::AdFormat;

TEST(AppOpenAdManager, ShowsItsAdWithTimeAndSoundStoppedAndReportsItsRevenue) {
    services::AdSimulationSettings settings;
    settings.format(AdFormat::AppOpen).revenue = 0.004;
    settings.format(AdFormat::AppOpen).currency = "EUR";
    AdsWorld ads(settings, false);
    auto* manager = ads.services->AddComponent<AppOpenAdManager>();
    // The manager's ids are there only after its first frame.
    ads.world.Step();
    EXPECT_EQ(manager->adsIds, (std::vector<std::string>{"stand-in-app-open-1", "stand-in-app-open-2"}));
    manager->LoadAd();
    ads.world.StepSeconds(0.6);
    ASSERT_TRUE(manager->IsAdAvailable());
    // A scale other than 1 shows that the close restores the earlier value and not a default.
    engine::Time::SetTimeScale(0.7f);
    ads.world.StepSeconds(10.0); // the first show waits 10 s of game time from start
    manager->ShowAdIfAvailable();
    ads.world.Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(AdsWorld::Volume(), 0.0f);
    ads.world.StepSeconds(7.0);
    EXPECT_EQ(engine::Time::timeScale(), 0.7f);
    EXPECT_EQ(AdsWorld::Volume(), 1.0f);
    EXPECT_EQ(manager->appOpenPlacement, AppOpenAdManager::AppOpenPlacement::app_open_resume);
    EXPECT_TRUE(manager->IsAdAvailable()) << "the next one is loaded after the close";
    const auto paid = AdsWorld::Events("ad_revenue_sdk");
    ASSERT_EQ(paid.size(), 1u);
    // Parameters are read by position, each a pair of name and value, so a change in their order
    // breaks these two checks.
    EXPECT_EQ(paid[0]["params"][3][1], "EUR");
    EXPECT_EQ(paid[0]["params"][4][1], 0.004);
    ads.world.ExpectNoErrors();
}

TEST(AppOpenAdManager, FailingIdsAreTriedInTurnAndThenLeftUntilTheNextLoad) {
    services::AdSimulationSettings settings;
    // No load is ever filled, so every request counts as a failure.
    settings.format(AdFormat::AppOpen).fillRate = 0.0;
    AdsWorld ads(settings, false);
    auto* manager = ads.services->AddComponent<AppOpenAdManager>();
    ads.world.Step();
    manager->LoadAd();
    ads.world.StepSeconds(10.0);
    // Exactly the limit: the retries did happen, and they ended by themselves.
    EXPECT_EQ(ads.world.log().Count(engine::LogLevel::Info, "AppOpenAdManager: Requesting ad:"),
              AppOpenAdManager::kMaxFailuresInARow);
    EXPECT_EQ(ads.world.log().Count(engine::LogLevel::Info, "No ads found for placement"), 2)
        << "two ids: a pause at each wrap";
    EXPECT_FALSE(manager->IsAdAvailable());
    ads.world.ExpectNoErrors();
}

TEST(MaxManager, WithoutAServiceEveryRequestIsAnsweredFalse) {
    AdsWorld ads({}, false);
    auto* max = ads.services->AddComponent<MaxManager>();
    ads.api->adsManager = max;
    // StartAds looks at the world's own mediation pointer, which is null here, so it waits for the
    // rules alone. Waiting for this manager would run out of time, as it never completes its
    // initialization.
    ASSERT_TRUE(ads.StartAds());
    Answers answers;
    API::ShowFull(answers.Next(), AnalyticID::LocationTracking::gameplay);
    API::ShowReward(answers.Next(), TrackingManagerCustom::ButtonName::BtnRevive);
    // Checked without stepping a frame: both answers come inside the calls.
    EXPECT_TRUE(answers.AllAnsweredOnce());
    EXPECT_EQ(answers.values, (std::vector<bool>{false, false}));
    EXPECT_FALSE(max->adsInitializationCompleted);
    ads.world.ExpectNoErrors();
}

} // namespace
