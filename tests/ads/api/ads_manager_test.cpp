/*
 * Checks how ad managers retry loads, answer requests, keep intervals and restore time and sound,
 * and how loading waits for consent, all against simulated ads. Requests mostly go through API
 * with callbacks from Answers, and the world is stepped until the simulated service has answered.
 * Tests that need an ad to be shown first wait until one is ready, since a request without one may
 * simply be refused. A long random run at the end mixes both managers, with destruction and
 * replacement, and then checks that nothing is left pending.
 */
#include "engine/audio/audio_listener.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/ads/ad_simulation.h"
#include "services/ads/mediation_sdk.h"

#include "ads/api/api.h"
#include "ads/consent/gdpr_popup.h"
#include "ads/managers/admob_manager.h"
#include "ads/managers/ads_manager.h"
#include "ads/managers/iron_scr_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ads_world.h"

namespace {

using Location = AnalyticID::LocationTracking;
using Button = TrackingManagerCustom::ButtonName;
using services::AdFormat;
using services::AdSimulationSettings;

// Every interstitial load it is asked for fails on the next frame.
class FailingLoads : public AdsManager {
public:
    // Counts attempts: it goes up when a load is asked for, before its failure is reported.
    int loads = 0;
    // Takes the place of the load proper. The failure is scheduled rather than reported here,
    // because its handler asks for the next load and would otherwise do so from inside this call.
    void LoadInterstitialInit() override {
        ++loads;
        // The scheduled answer may outlive the component, so it holds a Ref and checks Get()
        // instead of using a bare this.
        engine::Ref<FailingLoads> self(this);
        services::AdSimulation::Schedule(0.0, [self] {
            if (FailingLoads* m = self.Get()) {
                m->InterAdLoadFailEvent(AdMediation::ironSource, "");
            }
        });
    }
};

TEST(AdsManager, LoadsStopAfterFiveFailuresInARowUntilTheNextRequest) {
    engine::testing::World world;
    // This test has no AdsWorld to read the rules and start the SDK, so both marks are set by
    // hand.
    API::adsConfigLoaded = true;
    auto* manager = engine::GameObject::Create("Ads")->AddComponent<FailingLoads>();
    manager->adsInitializationCompleted = true;
    manager->LoadInterstitial();
    // With one failure a frame, five attempts need only a few of the 20 frames; the rest would
    // reveal a sixth.
    world.Step(20);
    EXPECT_EQ(manager->loads, 5);
    EXPECT_EQ(manager->retryAttemptInter, 0);
    EXPECT_FALSE(manager->interAdsLoading);
    manager->LoadInterstitial();
    world.Step(20);
    // The counter went back to 0 after the fifth failure, so the second request adds five more
    // attempts to the first five.
    EXPECT_EQ(manager->loads, 10) << "a new request starts a new budget";
    world.ExpectNoErrors();
}

TEST(IronScrManager, AFailedShowAnswersTrueForAnInterstitialAndFalseForARewardedAd) {
    AdsWorld ads(Quick([](auto& s) {
        s.format(AdFormat::Interstitial).showFailRate = 1.0;
        s.format(AdFormat::Rewarded).showFailRate = 1.0;
    }));
    ASSERT_TRUE(ads.StartAds());
    // Waits for a loaded interstitial so that the answer below comes from a show that failed and
    // not from having no ad.
    ASSERT_TRUE(ads.StepUntil([] { return services::mediation::Agent::IsInterstitialReady(); }));
    Answers inter, reward;
    // Both requests are made in the same frame, so each outcome has to find its own callback while
    // the other is open.
    API::ShowFull(inter.Next(), Location::gameplay);
    API::ShowReward(reward.Next(), Button::BtnRevive);
    ads.world.StepSeconds(2.0);
    ASSERT_TRUE(inter.AllAnsweredOnce() && reward.AllAnsweredOnce());
    EXPECT_TRUE(inter.values[0]) << "the caller goes on as after an ad";
    // No reward was earned, so true would hand out something for an ad the player never saw.
    EXPECT_FALSE(reward.values[0]);
    EXPECT_FALSE(API::HaveInterOrRewardShowing());
    ads.world.ExpectNoErrors();
}

TEST(IronScrManager, ARewardThatArrivesAfterTheCloseStillCounts) {
    // Runs both orders of events: reward then close, and close then reward. In the second, an
    // answer of false given right at the close would lose an earned reward.
    for (const bool isEarnedAfterClose : {false, true}) {
        SCOPED_TRACE(isEarnedAfterClose);
        AdsWorld ads(
            Quick([&](auto& s) { s.format(AdFormat::Rewarded).isEarnedAfterClose = isEarnedAfterClose; }));
        ASSERT_TRUE(ads.StartAds());
        ASSERT_TRUE(ads.StepUntil([] { return API::IsRewardLoaded(); }));
        Answers reward;
        API::ShowReward(reward.Next(), Button::BtnRevive);
        Answers second;
        // Made while the first request is still open. It must be refused inside the call and must
        // not take over the first one's callback, which the check after the four seconds confirms.
        API::ShowReward(second.Next(), Button::BtnRevive);
        EXPECT_TRUE(second.AllAnsweredOnce());
        EXPECT_FALSE(second.values[0]) << "one rewarded ad at a time";
        ads.world.StepSeconds(4.0);
        ASSERT_TRUE(reward.AllAnsweredOnce());
        EXPECT_TRUE(reward.values[0]);
        ads.world.ExpectNoErrors();
    }
}

TEST(IronScrManager, TimeAndSoundComeBackOnlyFromWhatTheImpressionRecorded) {
    AdsWorld ads(Quick());
    ASSERT_TRUE(ads.StartAds());
    ASSERT_TRUE(ads.StepUntil([] { return services::mediation::Agent::IsInterstitialReady(); }));
    // A value other than 1 tells a restored time scale apart from one that was simply reset to
    // normal.
    engine::Time::SetTimeScale(0.5f);
    bool isClosed = false;
    // The final false switches the interval check off, so this show can't be held back by it.
    API::ShowFull([&](bool) { isClosed = true; }, Location::gameplay, nullptr, false);
    ASSERT_TRUE(ads.StepUntil([] { return engine::GameObject::Find("SimulatedAd") != nullptr; }, 3.0));
    ads.world.Step(2);
    EXPECT_EQ(AdsWorld::Volume(), 0.0f) << "muted while the ad shows";
    engine::Time::SetTimeScale(0.0f); // something stops the game meanwhile
    ASSERT_TRUE(ads.StepUntil([&] { return isClosed; }, 3.0));
    // The scale noted when the ad opened comes back: neither the 0 set during the ad nor a fixed
    // 1.
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(AdsWorld::Volume(), 1.0f);

    // A show that fails records nothing: the time scale the game has set stays.
    services::AdSimulationSettings failing =
        Quick([](auto& s) { s.format(AdFormat::Interstitial).showFailRate = 1.0; });
    services::AdSimulation::Configure(failing);
    ASSERT_TRUE(ads.StepUntil([] { return services::mediation::Agent::IsInterstitialReady(); }));
    isClosed = false;
    API::ShowFull([&](bool) { isClosed = true; }, Location::gameplay, nullptr, false);
    // Changed after the request and before the failure is reported. If the request had noted the
    // scale, or the 0.5 of the earlier ad were still kept, the failure would overwrite 0.25.
    engine::Time::SetTimeScale(0.25f);
    ASSERT_TRUE(ads.StepUntil([&] { return isClosed; }, 3.0));
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_EQ(AdsWorld::Volume(), 1.0f);
    ads.world.ExpectNoErrors();
}

TEST(IronScrManager, InterstitialIntervalCountsRealTimeFromTheLastClose) {
    AdsWorld ads(Quick());
    ASSERT_TRUE(ads.StartAds());
    ads.mediation->interstitialInterval = 45.0f;
    // Puts the last interstitial exactly one interval in the past, so the first request passes
    // with the full 45 s interval in force.
    ads.mediation->_lastTimeShowInterstitial = engine::Time::unscaledTime() - 45.0f;
    ASSERT_TRUE(ads.StepUntil([] { return services::mediation::Agent::IsInterstitialReady(); }));
    Answers answers;
    auto isReady = [] { return services::mediation::Agent::IsInterstitialReady(); };
    API::ShowFull(answers.Next(), Location::gameplay);
    ASSERT_TRUE(ads.StepUntil([&] { return answers.AllAnsweredOnce(); }, 5.0));
    EXPECT_TRUE(answers.values.back()) << "the first one is not held back";
    // Read once the answer has arrived, so it lies at the close or just after it. The later waits
    // are measured from here.
    const float closedAt = engine::Time::unscaledTime();
    ASSERT_TRUE(ads.StepUntil(isReady));
    API::ShowFull(answers.Next(), Location::gameplay);
    // Checked without stepping a frame: a request inside the interval is refused within the call.
    EXPECT_FALSE(answers.values.back());
    API::ShowFull(answers.Next(), Location::gameplay, nullptr, false);
    ASSERT_TRUE(ads.StepUntil([&] { return answers.AllAnsweredOnce(); }, 5.0));
    EXPECT_TRUE(answers.values.back()) << "without the interval it shows";
    // That one did not restart the interval, and the game clock standing
    // still does not hold it back.
    engine::Time::SetTimeScale(0.0f);
    // Measured in unscaled time, since scaled time doesn't move at a time scale of 0. The 50 s
    // limit leaves room for the 44 s wait.
    ASSERT_TRUE(ads.StepUntil([&] { return engine::Time::unscaledTime() - closedAt >= 44.0f; }, 50.0));
    API::ShowFull(answers.Next(), Location::gameplay);
    EXPECT_FALSE(answers.values.back()) << "44 s after the close";
    // Brings the time since the first close to about 45.1 s. Had the ad shown without the interval
    // restarted it, this request would be refused as well.
    ads.world.StepSeconds(1.1);
    API::ShowFull(answers.Next(), Location::gameplay);
    ASSERT_TRUE(ads.StepUntil([&] { return answers.AllAnsweredOnce(); }, 5.0));
    EXPECT_TRUE(answers.values.back()) << "45 s after the close";
    ads.world.ExpectNoErrors();
}

TEST(GDPRPopup, AdLoadsWaitUntilTheConsentFormIsAnswered) {
    // Consent is required and the simulated form is interactive, so it stays up until its button
    // is pressed.
    AdsWorld ads(Quick([](auto& s) {
        s.isConsentRequired = true;
        s.isInteractive = true;
    }));
    engine::GameObject::Create("GDPRPopup")->AddComponent<GDPRPopup>();
    // Waits for the rules alone: the ad service can't start before the form is answered, so
    // waiting for an ad here would run into the time limit.
    ASSERT_TRUE(ads.StepUntil([] { return API::adsConfigLoaded; }));
    // A long wait, to show that loading isn't let through after a while without an answer.
    ads.world.StepSeconds(5.0);
    EXPECT_TRUE(API::adsConfigLoaded);
    EXPECT_FALSE(GDPRPopup::IsAdRequestAllowed());
    EXPECT_FALSE(services::mediation::Agent::isInitialised()) << "nothing is asked of the service yet";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits for the answer";
    engine::GameObject* form = engine::GameObject::Find("SimulatedConsent");
    ASSERT_NE(form, nullptr);
    // Presses the form's own button, as a player would. From there the consent answer, the
    // service's start and the first load have to follow by themselves within the next 3 s.
    form->transform()->Find("Card/AcceptButton")->gameObject()->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(ads.StepUntil([] { return services::mediation::Agent::IsInterstitialReady(); }, 3.0));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(GDPRPopup::IsAdRequestAllowed());
    ads.world.ExpectNoErrors();
}

TEST(GDPRPopup, AConsentErrorIsLoggedAndTheGameGoesOnWithoutAds) {
    AdsWorld ads(Quick([](auto& s) { s.isConsentFailing = true; }));
    engine::GameObject::Create("GDPRPopup")->AddComponent<GDPRPopup>();
    // The consent error is expected, so it is let through here; its exact number is checked below.
    ads.world.AllowError("Consent Error: ");
    ASSERT_TRUE(ads.StartAds());
    ads.world.StepSeconds(3.0);
    EXPECT_EQ(ads.world.log().Count(engine::LogLevel::Error, "Error code: 2"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(services::mediation::Agent::IsInterstitialReady());
    Answers answers;
    API::ShowFull(answers.Next(), Location::gameplay);
    EXPECT_TRUE(answers.AllAnsweredOnce());
    // No ad was loaded, so the request is refused at once with false, unlike a failed show of a
    // loaded interstitial, which answers true.
    EXPECT_FALSE(answers.values[0]);
    ads.world.ExpectNoErrors();
}

// Many callers asking for every kind of ad from both managers at random,
// with returns to the game that show app-open ads, against random fills,
// failures, latencies, expiries and managers that are destroyed and replaced.
TEST(AdsSoak, EveryRequestIsAnsweredOnceAndTimeAndSoundComeBack) {
    AdsWorld ads(Quick());
    ads.api->timeLoadingAds = 0.1f;
    AdmobManager* network = ads.services->AddComponent<AdmobManager>();
    ads.api->admobAdsManager = network;
    // A failed app-open show is an error line of its own.
    ads.world.AllowError("App open ad failed to open full screen content");
    ASSERT_TRUE(ads.StartAds());
    // A fixed seed repeats the same choices from run to run, so a failure can be replayed. The
    // engine's numbers are set by the C++ standard but the distribution's are not, so another
    // standard library may take a different course.
    std::mt19937 random(20261226);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
    auto between = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // One caller may ask again while its earlier requests are open, and all four share the same
    // managers.
    std::vector<Answers> callers(4);
    int requests = 0;
    IronScrManager* manager = ads.mediation;
    // Counts requests, not turns: two of the nine choices below do nothing, and a direct request
    // to a destroyed network manager isn't counted.
    while (requests < 10000) {
        if (chance(0.002)) {
            AdSimulationSettings s = Quick();
            s.seed = static_cast<std::uint32_t>(random());
            // Fill rates stay at 0.3 or above so that ads keep coming. The duration is built on
            // the countdown and so is never shorter: a countdown of 0.2 s plus 0.1 s gives 0.3 s.
            for (services::AdFormatSettings& f : s.formats) {
                f.fillRate = between(0.3, 1.0);
                f.showFailRate = between(0.0, 0.4);
                f.loadLatencySec = between(0.0, 0.4);
                f.expirySec = between(0.2, 3.0);
                f.countdownSec = between(0.0, 0.3);
                f.durationSec = f.countdownSec + between(0.0, 0.3);
                f.isEarnedAfterClose = chance(0.5);
                f.isEarned = chance(0.8);
            }
            services::AdSimulation::Configure(s);
        }
        // A manager may go while it has requests open, and those still need their answer. The
        // pointer is cleared at once, so later turns don't touch the old component; with a 5 %
        // chance a turn, a new one comes after about 20 turns.
        if (chance(0.001) && manager != nullptr) {
            engine::Object::Destroy(manager);
            manager = nullptr;
        } else if (manager == nullptr && chance(0.05)) {
            manager = ads.services->AddComponent<IronScrManager>();
            ads.api->adsManager = manager;
            manager->Init();
            manager->interstitialInterval = 0.0f;
        }
        // The network manager comes and goes independently, so there are stretches with both, one
        // or neither.
        if (chance(0.001) && network != nullptr) {
            engine::Object::Destroy(network);
            network = nullptr;
        } else if (network == nullptr && chance(0.05)) {
            network = ads.services->AddComponent<AdmobManager>();
            ads.api->admobAdsManager = network;
            network->Init();
        }
        // Intervals of at most half a second are redrawn each turn, so the same kind of request is
        // sometimes held back and sometimes let through.
        if (manager != nullptr) {
            manager->interstitialInterval = static_cast<float>(between(0.0, 0.5));
        }
        if (network != nullptr) {
            network->interstitialInterval = static_cast<float>(between(0.0, 0.5));
            network->appOpenInterval = static_cast<float>(between(0.0, 1.0));
        }
        Answers& caller = callers[random() % callers.size()];
        switch (random() % 9) {
        case 0:
            API::ShowFull(caller.Next(), Location::gameplay, nullptr, chance(0.5));
            ++requests;
            break;
        case 1:
            API::ShowReward(caller.Next(), Button::BtnRevive);
            ++requests;
            break;
        case 2:
            API::ShowBanner(chance(0.3));
            ++requests;
            break;
        case 3:
            API::HideBanner();
            ++requests;
            break;
        case 4:
            API::ShowFullAdmob(caller.Next(), Location::gameplay, nullptr, chance(0.5));
            ++requests;
            break;
        case 5:
            // This call goes to the component itself and needs it to exist. The API requests above
            // are made even without a manager, and must be answered then too.
            if (network != nullptr) {
                network->ShowAdsReward(caller.Next(), Button::BtnRevive);
                ++requests;
            }
            break;
        case 6:
            // Away to another application and back.
            engine::PlayerLoop::SetApplicationPaused(!engine::PlayerLoop::isApplicationPaused());
            ++requests;
            break;
        default:
            break;
        }
        // One to six frames between turns let new requests meet earlier ones at different stages:
        // waiting, loading, showing or closing.
        ads.world.Step(1 + static_cast<int>(random() % 6));
    }
    // The loop may end while the game is paused, so it is resumed before things settle. Ten
    // seconds are far more than the longest latency, 0.4 s, and the longest ad, 0.6 s, drawn
    // above.
    engine::PlayerLoop::SetApplicationPaused(false);
    ads.world.StepSeconds(10.0);
    int shown = 0;
    for (size_t i = 0; i < callers.size(); ++i) {
        EXPECT_TRUE(callers[i].AllAnsweredOnce()) << "caller " << i;
        shown += static_cast<int>(std::count(callers[i].values.begin(), callers[i].values.end(), true));
    }
    EXPECT_GT(shown, 100) << "the run must show ads, not only refuse them";
    EXPECT_GT(RecordedEvents("ad_impression_admob").size(), 10u) << "the network's ads showed too";
    EXPECT_FALSE(API::HaveInterOrRewardShowing());
    // A callback still held here would be a request left open, and a later ad could answer it.
    EXPECT_FALSE(ads.api->_onRewardSuccess);
    // Either manager may be gone when the loop ends, so its marks are checked only if it exists.
    if (manager != nullptr) {
        EXPECT_FALSE(manager->interstitialAdShowing || manager->rewardAdShowing);
        EXPECT_FALSE(manager->interAdsLoading);
    }
    if (network != nullptr) {
        EXPECT_FALSE(network->interstitialAdShowing || network->rewardAdShowing ||
                     network->IsAppOpenShowing());
        EXPECT_FALSE(network->interAdsLoading || network->rewardedAdsLoading || network->appOpenAdsLoading ||
                     network->isBannerLoading || network->isCollapsibleBannerLoading);
    }
    // Both are back to normal even though ads were cut short by destroyed managers and trips away
    // from the game.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(AdsWorld::Volume(), 1.0f);
    EXPECT_EQ(engine::GameObject::Find("SimulatedAd"), nullptr) << "no full-screen ad left on screen";
    ads.world.ExpectNoErrors();
}

} // namespace
