/*
 * Drives an AdmobManager through simulated loads, shows, expiries and failures, then checks its
 * marks, the recorded events and the log. Most tests build an AdmobWorld from simulation settings
 * and ids, let Start() run the first loads, and send requests through API or straight to the
 * manager. Answers come frames later, so simulated time is stepped between a request and its
 * checks. Event counts add up over a world's life, which is why later checks in a test compare
 * against earlier totals. Counting play days needs no ads and runs in a bare engine world.
 */
#include "engine/core/player_prefs.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "services/ads/ad_simulation.h"
#include "services/analytics/attribution_service.h"

#include "ads/api/api.h"
#include "ads/managers/admob_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "ads_world.h"

namespace {

using Location = AnalyticID::LocationTracking;
using Button = TrackingManagerCustom::ButtonName;
using services::AdFormat;
using services::AdSimulationSettings;

// Builds a new settings object per call, so a change made for one test can't reach another.
// Interstitial, rewarded and app-open ads get two ids, which leaves a second one to move on to
// when the first fails; the banners have one. The change runs last and may replace or clear any
// default; an empty function is skipped.
std::shared_ptr<VarnelSettings> Ids(std::function<void(VarnelSettings&)> change = {}) {
    auto ids = std::make_shared<VarnelSettings>();
    ids->mediationType = MediationType::Admob;
    ids->admobBannerID = {"banner-1"};
    ids->admobCollapsibleBannerID = {"collapsible-1"};
    ids->admobInterstitialID = {{InterPlace::inter_in_game, {"inter-1", "inter-2"}}};
    ids->admobRewardVideoID = {"rewarded-1", "rewarded-2"};
    ids->admobAppOpenID = {{AppOpenPlacement::app_open_resume, {"open-1", "open-2"}}};
    if (change) {
        change(*ids);
    }
    return ids;
}

// The services object with the ad network manager serving every format
// (it is also the facade's first manager), the settings' ids and a test
// clock for the app-open validity.
struct AdmobWorld : AdsWorld {
    AdmobManager* admob = nullptr;
    // Stands still while frames are stepped: a test has to add to it to make an app-open ad older.
    double monotonicSec = 1000.0;

    // Both manager slots of the API object get the same component, so requests meant for either
    // one end up at this manager. The ids are in place before the manager is added.
    explicit AdmobWorld(AdSimulationSettings simulation = Quick(),
                        std::shared_ptr<VarnelSettings> ids = Ids())
        : AdsWorld(std::move(simulation), false) {
        api->varnelSettings = std::move(ids);
        admob = services->AddComponent<AdmobManager>();
        // The lambda holds this, so the world must stay where it was built; in a moved or copied
        // one the manager would go on reading the old object's clock.
        admob->monotonicClock = [this] { return monotonicSec; };
        api->adsManager = admob;
        api->admobAdsManager = admob;
    }

    // Until the rules are read and the SDK has started; then the first loads
    // (and their retries) have time to answer.
    bool Start() {
        // Both conditions are needed, as the rules and the SDK get ready independently. The result
        // is kept while another 1.5 s pass, so a false still reports a start that never came
        // about.
        const bool started =
            StepUntil([this] { return API::adsConfigLoaded && admob->adsInitializationCompleted; });
        world.StepSeconds(1.5);
        return started;
    }

    // How many "ads" events of the format reached the analytics service in that state.
    static int AdEvents(const std::string& format, const std::string& state) {
        // Searches the dumped text for both words with their quotes, so a word matches as a whole
        // JSON string and not as part of a longer one: "Close" is not found in "Closed". The words
        // may stand in any field of the event. Each match is a bool that adds 0 or 1.
        int count = 0;
        for (const auto& event : Events("ads")) {
            const std::string text = event.dump();
            count += text.find('"' + format + '"') != std::string::npos &&
                     text.find('"' + state + '"') != std::string::npos;
        }
        return count;
    }
};

TEST(AdmobManager, AFailedLoadMovesToTheNextIdOfTheChosenGroup) {
    // The ids in failing never fill. The expected failures are counted by log lines, so they also
    // tell how many attempts came before the fill.
    struct Case {
        const char* name;
        std::vector<AdsInterIdsGroup> groups;
        std::set<std::string> failing;
        bool isAfterStartUp;
        const char* loaded; // "" when every attempt fails
        int failures;
    };
    const AdsInterIdsGroup start{InterPlace::inter_start_game, {"A", "B", "C"}};
    const AdsInterIdsGroup inGame{InterPlace::inter_in_game, {"D", "E"}};
    // Second case traced: A fails, B fails, C fills, which makes two failures. An index wrapped at
    // the in-game group's two ids would return to A after B and never reach C. In the last case
    // the attempts go D, E, D, E, D and then stop.
    const Case cases[] = {
        {"first id fills", {start, inGame}, {}, false, "A", 0},
        // The index runs through the start group's three ids, not the in-game group's two.
        {"wraps at the chosen group's own count", {start, inGame}, {"A", "B"}, false, "C", 2},
        {"after the start-up the in-game group", {start, inGame}, {"D"}, true, "E", 1},
        {"no start group: the in-game group stands in", {inGame}, {"D"}, false, "E", 1},
        {"every id fails: five attempts, then none", {inGame}, {"D", "E"}, false, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdmobWorld ads(Quick([&](AdSimulationSettings& s) { s.failingAdUnitIds = c.failing; }),
                       Ids([&](VarnelSettings& ids) { ids.admobInterstitialID = c.groups; }));
        // Has to be set before Start(), because the first loads run in there and choose their id
        // group by it.
        API::isShowAppOpenOrInterStartGame = c.isAfterStartUp;
        // The app-open ad would move the choice on when it loads first.
        ads.api->varnelSettings->admobAppOpenID.clear();
        // Clearing the app-open ids makes the manager log this error; without the allowance
        // ExpectNoErrors() at the end would fail.
        ads.world.AllowError("AdmobAppOpenId is EMPTY");
        ASSERT_TRUE(ads.Start());
        if (*c.loaded != '\0') {
            ASSERT_NE(ads.admob->interstitial, nullptr);
            EXPECT_EQ(ads.admob->interstitial->adUnitId(), c.loaded);
        } else {
            EXPECT_EQ(ads.admob->interstitial, nullptr);
        }
        EXPECT_EQ(ads.world.log().Count(engine::LogLevel::Info, "Debug InterAds: Failed to load the ad"),
                  c.failures);
        // Holds after a fill as well as after giving up: no load is pending and the attempt
        // counter is back at 0, so a later request begins with all its attempts.
        EXPECT_FALSE(ads.admob->interAdsLoading);
        EXPECT_EQ(ads.admob->retryAttemptInter, 0);
        ads.world.ExpectNoErrors();
    }
}

// The first id of both formats never fills, so a single failure has to lead to the second id. The
// two formats keep separate positions, and both must end up with an ad in hand.
TEST(AdmobManager, RewardedAndAppOpenLoadsMoveThroughTheirIdsToo) {
    AdmobWorld ads(Quick([](AdSimulationSettings& s) { s.failingAdUnitIds = {"rewarded-1", "open-1"}; }));
    ASSERT_TRUE(ads.Start());
    ASSERT_NE(ads.admob->rewardedAd, nullptr);
    EXPECT_EQ(ads.admob->rewardedAd->adUnitId(), "rewarded-2");
    ASSERT_NE(ads.admob->appOpenAd, nullptr);
    EXPECT_EQ(ads.admob->appOpenAd->adUnitId(), "open-2");
    EXPECT_TRUE(ads.admob->CheckLoadResumeAOA());
    ads.world.ExpectNoErrors();
}

TEST(AdmobManager, RewardedLoadingMarkIsClearedByTheLoadResultAndByExpiry) {
    struct Case {
        const char* name;
        double fillRate;
        bool isReady;
    };
    // Fill rates of 1 and 0 make the outcome certain, so the result doesn't hang on a random draw.
    // The mark must be down with an ad in hand and also once the attempts have run out.
    for (const Case& c : {Case{"filled", 1.0, true}, Case{"no fill", 0.0, false}}) {
        SCOPED_TRACE(c.name);
        AdmobWorld ads(
            Quick([&](AdSimulationSettings& s) { s.format(AdFormat::Rewarded).fillRate = c.fillRate; }));
        ASSERT_TRUE(ads.Start());
        EXPECT_FALSE(ads.admob->rewardedAdsLoading);
        EXPECT_EQ(ads.admob->IsRewardAdReady(), c.isReady);
        ads.world.ExpectNoErrors();
    }

    // An ad that expires in hand: the next request is refused, and a fresh
    // load starts at once and fills.
    AdmobWorld ads(Quick([](AdSimulationSettings& s) { s.format(AdFormat::Rewarded).expirySec = 2.0; }));
    ads.api->timeLoadingAds = 0.1f;
    ASSERT_TRUE(ads.Start());
    ASSERT_TRUE(ads.admob->IsRewardAdReady());
    // The ad filled while Start() was stepping, so after its last 1.5 s it is still within its 2 s
    // of life; one more second takes it past them.
    ads.world.StepSeconds(1.0);
    EXPECT_FALSE(ads.admob->IsRewardAdReady());
    Answers answers;
    // No frame is stepped before the checks, so the refusal must be answered inside the call
    // itself, and the new load must have begun there too.
    API::ShowReward(answers.Next(), Button::BtnRevive);
    EXPECT_TRUE(answers.AllAnsweredOnce());
    EXPECT_FALSE(answers.values[0]);
    EXPECT_TRUE(ads.admob->rewardedAdsLoading) << "the refused request starts a load";
    ads.world.StepSeconds(0.5);
    EXPECT_TRUE(ads.admob->IsRewardAdReady());
    API::ShowReward(answers.Next(), Button::BtnRevive);
    // Three seconds cover the 0.1 s loading wait, the ad and its close. The replacement has to be
    // used soon after it fills, as it expires after 2 s as well.
    ads.world.StepSeconds(3.0);
    EXPECT_TRUE(answers.AllAnsweredOnce());
    EXPECT_TRUE(answers.values[1]);
    ads.world.ExpectNoErrors();
}

TEST(AdmobManager, NormalBannerComesBackOnTheNextRequestAfterFiveFailures) {
    AdmobWorld ads(Quick([](AdSimulationSettings& s) { s.failingAdUnitIds = {"banner-1"}; }));
    ASSERT_TRUE(ads.Start());
    API::ShowBanner(false, BannerPosition::Bottom);
    // The banner has one id and it never fills, so two seconds use up the attempts. Afterwards
    // neither a banner nor a load may be left; a loading mark still up would make the next request
    // wait for an answer that never comes.
    ads.world.StepSeconds(2.0);
    EXPECT_FALSE(ads.admob->isBannerLoading);
    EXPECT_FALSE(ads.admob->HaveBannerAdsShowing());
    // The network fills again; a request finds nothing loaded and nothing loading.
    services::AdSimulation::Configure(Quick());
    API::ShowBanner(false, BannerPosition::Bottom);
    ads.world.StepSeconds(1.0);
    EXPECT_TRUE(ads.admob->HaveBannerAdsShowing());
    ads.world.ExpectNoErrors();
}

TEST(AdmobManager, CollapsibleBannerWaitsItsIntervalFallsBackAndRecovers) {
    // After a collapse, requests within the interval report and load nothing.
    {
        AdmobWorld ads(
            Quick([](AdSimulationSettings& s) { s.format(AdFormat::CollapsibleBanner).durationSec = 0.5; }));
        ASSERT_TRUE(ads.Start());
        // Set after the start and before the first show, so the collapse below is measured against
        // 10 s.
        ads.admob->collapsibleBannerInterval = 10.0f;
        API::ShowBanner(true, BannerPosition::Top);
        // The banner stays open for half a second, so it has loaded, shown and collapsed by the
        // end of this step.
        ads.world.StepSeconds(1.5);
        EXPECT_EQ(AdmobWorld::AdEvents("collapsible", "Collapsed"), 1);
        // A baseline taken after the first show; the later checks look at how far the count has
        // moved from it.
        const int loads = AdmobWorld::AdEvents("collapsible", "ShowSuccess");
        ads.admob->ShowCollapsibleAdsBanner(BannerPosition::Top, Location::gameplay);
        ads.world.StepSeconds(4.0);
        ads.admob->ShowCollapsibleAdsBanner(BannerPosition::Top, Location::gameplay);
        ads.world.StepSeconds(1.0);
        // One request came from ShowBanner() and two from the direct calls: a request held back by
        // the interval is still reported, it just leads to no load.
        EXPECT_EQ(AdmobWorld::AdEvents("collapsible", "RequestShow"), 3);
        EXPECT_EQ(AdmobWorld::AdEvents("collapsible", "ShowSuccess"), loads);
        EXPECT_FALSE(ads.admob->isCollapsibleBannerLoading);
        // Counted from ShowBanner(), the held-back requests came at 1.5 s and 5.5 s, and the next
        // one comes at 11.5 s. The collapse happened by 1.5 s at the latest, so at least 10 s have
        // passed since.
        ads.world.StepSeconds(5.0);
        ads.admob->ShowCollapsibleAdsBanner(BannerPosition::Top, Location::gameplay);
        ads.world.StepSeconds(1.0);
        EXPECT_EQ(AdmobWorld::AdEvents("collapsible", "ShowSuccess"), loads + 1) << "the interval is over";
        ads.world.ExpectNoErrors();
    }
    // A collapsible banner that does not fill gives way to the normal banner.
    {
        // The normal banner's id is not in the failing set, so it can fill in place of the
        // collapsible one.
        AdmobWorld ads(Quick([](AdSimulationSettings& s) { s.failingAdUnitIds = {"collapsible-1"}; }));
        ASSERT_TRUE(ads.Start());
        API::ShowBanner(true, BannerPosition::Top);
        ads.world.StepSeconds(1.0);
        EXPECT_EQ(AdmobWorld::AdEvents("collapsible", "ShowSuccess"), 0);
        EXPECT_TRUE(ads.admob->HaveBannerAdsShowing());
        EXPECT_FALSE(ads.admob->isCollapsibleBannerLoading);
        ads.world.ExpectNoErrors();
    }
    // A view destroyed while it loads takes its load with it: the next request loads.
    {
        AdmobWorld ads;
        ASSERT_TRUE(ads.Start());
        ads.admob->ShowCollapsibleAdsBanner(BannerPosition::Bottom, Location::gameplay);
        EXPECT_TRUE(ads.admob->isCollapsibleBannerLoading);
        // Hidden before a single frame has passed, so the load can't have answered yet. The hide
        // itself has to clear the mark, since a destroyed view will not report a result that could
        // do so.
        ads.admob->HideCollapsibleAdsBanner();
        EXPECT_FALSE(ads.admob->isCollapsibleBannerLoading);
        // Long enough for the dropped load to have answered, which is what gives the count of 0
        // its meaning; the same half second is enough for the next request to show.
        ads.world.StepSeconds(0.5);
        EXPECT_EQ(AdmobWorld::AdEvents("collapsible", "ShowSuccess"), 0);
        ads.admob->ShowCollapsibleAdsBanner(BannerPosition::Bottom, Location::gameplay);
        ads.world.StepSeconds(0.5);
        EXPECT_EQ(AdmobWorld::AdEvents("collapsible", "ShowSuccess"), 1);
        ads.world.ExpectNoErrors();
    }
}

TEST(AdmobManager, AppOpenAdIsShownOnlyWithinFourHoursOfItsLoad) {
    struct Case {
        double ageSec;
        bool isShown;
    };
    // The limit is 14400 s; the two ages, 14340 s and 14460 s, lie a minute to either side of it.
    for (const Case& c : {Case{4 * 3600.0 - 60.0, true}, Case{4 * 3600.0 + 60.0, false}}) {
        SCOPED_TRACE(c.ageSec);
        AdmobWorld ads;
        ASSERT_TRUE(ads.Start());
        ASSERT_TRUE(ads.admob->IsAppOpenAdAvailable());
        // The monotonic clock moves; unscaled time (the simulation's) does not.
        ads.monotonicSec += c.ageSec;
        ads.admob->ShowAdIfAvailable();
        ads.world.StepSeconds(0.2);
        EXPECT_EQ(AdmobWorld::AdEvents("app_open", "ShowSuccess"), c.isShown ? 1 : 0);
        if (!c.isShown) {
            // The expired ad is replaced, and the replacement shows.
            ads.world.StepSeconds(0.5);
            // The refused show has started a new load. That ad is stamped with the clock as it
            // stands now, so its age is near 0 although the clock has moved on by over four hours.
            ASSERT_TRUE(ads.admob->IsAppOpenAdAvailable());
            ads.admob->ShowAdIfAvailable();
            ads.world.StepSeconds(0.2);
            EXPECT_EQ(AdmobWorld::AdEvents("app_open", "ShowSuccess"), 1);
        }
        // In both cases exactly one app-open ad is on screen at this point, the first one or its
        // replacement, so the checks for its opening and closing are shared.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "game time stops while it shows";
        ads.world.StepSeconds(2.0);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(AdsWorld::Volume(), 1.0f);
        ads.world.ExpectNoErrors();
    }
}

TEST(AdmobManager, ReturnToTheGameShowsAnAppOpenAdOnlyPastItsIntervalAndOverNoOtherAd) {
    AdmobWorld ads;
    ads.api->timeLoadingAds = 0.1f;
    ASSERT_TRUE(ads.Start());
    ads.admob->appOpenInterval = 10.0f;
    // Pausing and resuming stands for leaving the game and returning to it. The 0.2 s after the
    // return give an app-open ad time to report its show before the caller counts events.
    auto awayAndBack = [&] {
        engine::PlayerLoop::SetApplicationPaused(true);
        ads.world.StepSeconds(0.5);
        engine::PlayerLoop::SetApplicationPaused(false);
        ads.world.StepSeconds(0.2);
    };
    // The first return shows an ad in spite of the 10 s interval, as no app-open ad has closed
    // yet.
    awayAndBack();
    EXPECT_EQ(AdmobWorld::AdEvents("app_open", "ShowSuccess"), 1);
    ads.world.StepSeconds(1.5);
    EXPECT_EQ(AdmobWorld::AdEvents("app_open", "Close"), 1);

    // Five seconds after the close: within the interval.
    ads.world.StepSeconds(3.5);
    awayAndBack();
    // The count covers the whole test, so a total that is still 1 means this return showed
    // nothing.
    EXPECT_EQ(AdmobWorld::AdEvents("app_open", "ShowSuccess"), 1);

    // Past the interval, but an interstitial is asked for (in its loading
    // wait), then on screen.
    ads.world.StepSeconds(10.0);
    // With an interval of 0 the interstitial can't be refused, and the 1 s loading wait is long
    // enough to hold a whole trip away. The trip takes 0.7 s and so ends inside the wait; the next
    // 0.5 s bring the total to 1.2 s, by which time the interstitial is on screen.
    ads.admob->interstitialInterval = 0.0f;
    ads.api->timeLoadingAds = 1.0f;
    Answers answers;
    API::ShowFull(answers.Next(), Location::gameplay);
    awayAndBack();
    ads.world.StepSeconds(0.5);
    // Stops the test if the interstitial isn't showing, because the second trip would then prove
    // nothing about an ad on screen.
    ASSERT_EQ(AdmobWorld::AdEvents("interstitial", "ShowSuccess"), 1);
    awayAndBack();
    EXPECT_EQ(AdmobWorld::AdEvents("app_open", "ShowSuccess"), 1);
    ads.world.StepSeconds(2.0);
    EXPECT_TRUE(answers.AllAnsweredOnce());
    EXPECT_TRUE(answers.values[0]);

    // Nothing else on screen and the interval over: it shows.
    awayAndBack();
    EXPECT_EQ(AdmobWorld::AdEvents("app_open", "ShowSuccess"), 2);
    ads.world.StepSeconds(2.0);
    ads.world.ExpectNoErrors();
}

TEST(AdmobManager, PlayDaysAreCountedOncePerDayAlsoAcrossTheNewYear) {
    using namespace std::chrono;
    // Turns a date into the number of days since 1 January 1970, so neighbouring days differ by
    // one across a year's end too: 31 December 2026 is 20818 and 1 January 2027 is 20819. A day of
    // the year would drop from 365 to 1 there.
    auto key = [](year_month_day day) { return static_cast<int>(sys_days(day).time_since_epoch().count()); };
    const int lastDay = key(2026y / December / 31);
    const int newYear = key(2027y / January / 1);
    struct Case {
        const char* name;
        int storedDay;
        int storedCohort;
        int today;
        int cohort;
    };
    const Case cases[] = {
        {"first day", -1, -1, lastDay, 0},
        {"same day again", lastDay, 3, lastDay, 3},
        {"the 31st to the 1st", lastDay, 3, newYear, 4},
        {"clock set back", newYear, 4, lastDay, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        // A stored day of -1 means nothing is stored: the setters are skipped and the first
        // counted day must give cohort 0, not 1.
        if (c.storedDay >= 0) {
            AdmobManager::SetCurrentPlayDay(c.storedDay);
            AdmobManager::SetCurrentCohortDay(c.storedCohort);
        }
        AdmobManager::CountPlayDay(c.today);
        EXPECT_EQ(AdmobManager::CurrentCohortDay(), c.cohort);
        // The stored day never moves back. With 20819 stored and a clock showing 20818 it stays
        // 20819, so 1 January isn't counted a second time once the clock is right again.
        EXPECT_EQ(AdmobManager::CurrentPlayDay(), std::max(c.storedDay, c.today));
    }
}

TEST(AdmobManager, PaidEventsReachAnalyticsAndAttributionWithTheSdksValueAndCurrency) {
    struct Case {
        const char* name;
        double revenue;
        const char* currency;
        bool isReported;
    };
    // A negative revenue must reach neither service and leaves one warning instead; the euro case
    // makes sure the currency isn't replaced by a fixed one.
    for (const Case& c : {Case{"euro", 0.005, "EUR", true}, Case{"negative", -0.004, "USD", false}}) {
        SCOPED_TRACE(c.name);
        AdmobWorld ads(Quick([&](AdSimulationSettings& s) {
            s.format(AdFormat::Interstitial).revenue = c.revenue;
            s.format(AdFormat::Interstitial).currency = c.currency;
        }));
        ads.api->timeLoadingAds = 0.1f;
        ASSERT_TRUE(ads.Start());
        ads.admob->interstitialInterval = 0.0f;
        Answers answers;
        API::ShowFull(answers.Next(), Location::gameplay);
        ads.world.StepSeconds(2.0);
        ASSERT_TRUE(answers.AllAnsweredOnce());
        int impressions = 0;
        // fmt writes the shortest text that reads back as the same double, here 0.005, so a value
        // rounded to 0.01 or scaled to 5000 would not be found.
        for (const auto& event : AdsWorld::Events("ad_impression_admob")) {
            const std::string text = event.dump();
            impressions += text.find("interstitial") != std::string::npos &&
                           text.find(c.currency) != std::string::npos &&
                           text.find(fmt::format("{}", c.revenue)) != std::string::npos;
        }
        int records = 0;
        // The defaults stand in for absent keys, so records of other kinds simply don't match.
        // Revenue is compared exactly: the value must come through unconverted.
        for (const auto& record : services::AttributionService::ReadRecords()) {
            records +=
                record.value("type", "") == "ad_revenue" && record.value("currency", "") == c.currency &&
                record.value("revenue", 0.0) == c.revenue && record.value("placement", "") == "interstitial";
        }
        EXPECT_EQ(impressions, c.isReported ? 1 : 0);
        EXPECT_EQ(records, c.isReported ? 1 : 0);
        EXPECT_EQ(ads.world.log().Count(engine::LogLevel::Warning, "not reported"), c.isReported ? 0 : 1);
        ads.world.ExpectNoErrors();
    }
}

} // namespace
