/*
 * Checks the static API facade: when it starts, when it passes a request on to a manager, and what
 * the caller hears when it does not. Most tests build an AdsWorld without mediation, hang
 * recording managers on its services object, wait for the ad rules with StartAds and then compare
 * the recorded calls. Levels, thresholds and remote values are set after StartAds wherever a test
 * depends on the exact number. The recording managers answer inside the call, so those tests check
 * a request right after making it, without stepping frames.
 */
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include "ads/api/api.h"
#include "ads/consent/att.h"
#include "ads/managers/admob_manager.h"
#include "ads/managers/compat_ads_manager.h"
#include "game/state/game_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "ads_world.h"

namespace {

using Location = AnalyticID::LocationTracking;
using Button = TrackingManagerCustom::ButtonName;

TEST(API, StartUpMarksTheFirstLaunchOnlyOnceAndRaisesApiStarted) {
    struct Case {
        bool isFirstOpenBefore;
        bool isFirstOpenTime;
    };
    // The stored flag false means this is the first launch, so isFirstOpenTime becomes true; a
    // stored true gives false. Both cases end with the stored flag true, which is what keeps the
    // next launch from counting as the first.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.isFirstOpenBefore);
        engine::testing::World world;
        engine::GameObject* services = engine::GameObject::Create("Services");
        GameData* data = services->AddComponent<GameData>();
        // Set before API joins the object, so that its start-up sees this case's value.
        data->SetFirstOpen(c.isFirstOpenBefore);
        services->AddComponent<API>();
        // apiStarted is static, so in the second case this also shows that nothing is left over
        // from the first one.
        EXPECT_FALSE(API::apiStarted);
        world.Step(2);
        EXPECT_TRUE(API::apiStarted);
        EXPECT_EQ(API::isFirstOpenTime, c.isFirstOpenTime);
        EXPECT_TRUE(data->FirstOpen());
        // No FirebaseRemote is on the services object here, and API still has to start without it.
        EXPECT_FALSE(API::adsConfigLoaded) << "the remote values are not read";
        EXPECT_TRUE(ATT::attTrackingDone);
        world.ExpectNoErrors();
    }
}

TEST(API, RequestsAreAnsweredFalseOnceAndAtOnceWithoutAManagerOrBeforeTheRules) {
    AdsWorld ads({}, false);
    Answers answers;
    API::ShowFull(answers.Next(), Location::gameplay);
    API::ShowFullAdmob(answers.Next(), Location::splash, nullptr, false);
    API::ShowReward(answers.Next(), Button::BtnNextSong);
    // No frame has been stepped yet, so these three answers must have come from inside the calls
    // themselves.
    EXPECT_TRUE(answers.AllAnsweredOnce());
    ASSERT_TRUE(ads.StartAds());
    API::ShowFull(answers.Next(), Location::gameplay);
    API::ShowReward(answers.Next(), Button::BtnNextSong);
    API::ShowFull(nullptr, Location::gameplay); // no callback: nothing to call
    // A collapsible banner has no callback to answer; without a manager the request must simply
    // pass without an error.
    API::ShowBanner(true);
    // Gives a late second answer three seconds to turn up; it would raise a count to 2 and fail
    // the next check.
    ads.world.StepSeconds(3.0);
    EXPECT_TRUE(answers.AllAnsweredOnce());
    // Five slots: three requests before the rules and two after. The call with nullptr takes no
    // slot in Answers.
    EXPECT_EQ(answers.values, std::vector<bool>(5, false));
    ads.world.ExpectNoErrors();
}

TEST(API, EachGateOpensAtItsThresholdOnceTheRulesAreRead) {
    AdsWorld ads({}, false);
    struct Case {
        const char* name;
        bool (*gate)();
        int* threshold;
    };
    // Each gate is paired with the address of its own threshold, so a gate that reads another
    // one's threshold fails in the loop below.
    const Case cases[] = {
        {"inter", API::CanShowInter, &API::levelStartShowInter},
        {"banner", API::CanShowBanner, &API::levelStartShowBanner},
        {"collapsible", API::CanShowCollapsibleBanner, &API::levelStartShowCollapsibleBanner},
        {"native", API::CanShowNative, &API::levelStartShowNative},
        {"pubscale", API::CanShowPubscaleNative, &API::levelStartShowPubScaleNative},
        {"app open", API::CanShowAppOpen, &API::levelStartShowAppOpen}};
    // Replaces the level 20 that AdsWorld sets, so that the thresholds 5 and 4 fall just above the
    // player and exactly on him.
    GameData::Instance()->SetLevelUnlocked(4);
    for (const Case& c : cases) {
        EXPECT_FALSE(c.gate()) << c.name << " is closed before the rules are read";
    }
    ASSERT_TRUE(ads.StartAds());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.threshold = 5;
        // Level 4 against threshold 5 is closed, and against threshold 4 open: reaching the
        // threshold is enough.
        EXPECT_FALSE(c.gate());
        *c.threshold = 4;
        EXPECT_TRUE(c.gate());
    }
    ads.world.ExpectNoErrors();
}

// A manager that records what the facade asks of it and answers at once.
class RecordingManager : public AdmobManager {
public:
    // Not owned, and used without a null check: a test sets it before the first request. Several
    // managers may share one list, which then also records the order between them.
    std::vector<std::string>* calls = nullptr;
    std::string name;
    bool isCollapsibleIntervalOver = true;
    // Handed to both the displayed callback and the final one, so false would stand for an
    // interstitial that never came up.
    bool isDisplayed = true;

    void ShowAdsBanner(BannerPosition, LocationTracking, const AddingTracking*) override {
        calls->push_back(name + " show");
    }
    void HideAdsBanner() override { calls->push_back(name + " hide"); }
    void ShowCollapsibleAdsBanner(BannerPosition, LocationTracking, const AddingTracking*) override {
        calls->push_back(name + " show collapsible");
    }
    void HideCollapsibleAdsBanner() override { calls->push_back(name + " hide collapsible"); }
    bool CanShowCollapsibleBannerHaveTimeInterval() const override { return isCollapsibleIntervalOver; }
    void ShowAdsInterstitial(Callback callback, Callback displayed, LocationTracking, const AddingTracking*,
                             bool) override {
        calls->push_back(name + " interstitial");
        // Only displayed may be empty. The final callback is called unchecked, so the facade has
        // to pass a callable one even when ShowFull itself was given nullptr, as the native ad
        // tests do.
        if (displayed) {
            displayed(isDisplayed);
        }
        callback(isDisplayed);
    }
};

TEST(API, BannerRequestsGoToTheManagerThatServesThem) {
    // Both wires two separate managers, MediationOnly leaves admobAdsManager unset, and SameObject
    // puts one manager in both fields.
    enum class Setup { Both, MediationOnly, SameObject };
    struct Case {
        Setup setup;
        bool isShowOnlyAdmob;
        std::vector<std::string> show;
        std::vector<std::string> hide;
    };
    // The order inside each list counts. With two managers the collapsible banner goes first, then
    // the banner of the manager that is not serving, and only then is the new one shown. With one
    // shared object the plain hide is left out before a show; on hiding with ShowOnlyAdmobBanner
    // it is asked twice, once for each field.
    const Case cases[] = {
        {Setup::Both,
         false,
         {"network hide collapsible", "network hide", "mediation show"},
         {"mediation hide", "network hide collapsible"}},
        {Setup::Both,
         true,
         {"network hide collapsible", "mediation hide", "network show"},
         {"mediation hide", "network hide collapsible", "network hide"}},
        {Setup::MediationOnly, false, {"mediation show"}, {"mediation hide"}},
        {Setup::MediationOnly, true, {"mediation show"}, {"mediation hide"}},
        {Setup::SameObject,
         false,
         {"network hide collapsible", "network show"},
         {"network hide", "network hide collapsible"}},
        {Setup::SameObject,
         true,
         {"network hide collapsible", "network show"},
         {"network hide", "network hide collapsible", "network hide"}},
    };
    for (const Case& c : cases) {
        // Puts both inputs into one number: 21 is SameObject with ShowOnlyAdmobBanner, 10 is
        // MediationOnly without it.
        SCOPED_TRACE(static_cast<int>(c.setup) * 10 + c.isShowOnlyAdmob);
        AdsWorld ads({}, false);
        std::vector<std::string> calls;
        auto* mediation = ads.services->AddComponent<RecordingManager>();
        mediation->calls = &calls;
        mediation->name = "mediation";
        // For SameObject the name set above is overwritten with "network", which is why those rows
        // never mention "mediation".
        auto* network =
            c.setup == Setup::SameObject ? mediation : ads.services->AddComponent<RecordingManager>();
        network->calls = &calls;
        network->name = "network";
        ads.api->adsManager = mediation;
        if (c.setup != Setup::MediationOnly) {
            ads.api->admobAdsManager = network;
        }
        ASSERT_TRUE(ads.StartAds());
        AdsWorld::Remote().bannerConfig.ShowOnlyAdmobBanner = c.isShowOnlyAdmob;

        API::ShowBanner(false, API::BannerPosition::Bottom, Location::gameplay);
        EXPECT_EQ(calls, c.show);
        calls.clear();
        API::HideBanner();
        EXPECT_EQ(calls, c.hide);
        calls.clear();
        // Far above the level 20 of AdsWorld, so the banner gate closes although both the rules
        // and the managers are there.
        API::levelStartShowBanner = 99;
        API::ShowBanner();
        EXPECT_EQ(calls, std::vector<std::string>{}) << "below the banner's level nothing is asked";
        ads.world.ExpectNoErrors();
    }
}

TEST(API, CollapsibleBannerWaitsForItsIntervalAndLeavesTheNormalBannerAlone) {
    AdsWorld ads({}, false);
    std::vector<std::string> calls;
    auto* mediation = ads.services->AddComponent<RecordingManager>();
    auto* network = ads.services->AddComponent<RecordingManager>();
    mediation->calls = network->calls = &calls;
    mediation->name = "mediation";
    network->name = "network";
    ads.api->adsManager = mediation;
    ads.api->admobAdsManager = network;
    ASSERT_TRUE(ads.StartAds());
    // While the interval still runs, the request must not even hide the mediation banner, or the
    // player would be left with no banner.
    network->isCollapsibleIntervalOver = false;
    API::ShowBanner(true);
    EXPECT_TRUE(calls.empty());
    network->isCollapsibleIntervalOver = true;
    API::ShowBanner(true);
    // Only the mediation banner makes way; the network manager gets no plain hide for its own
    // normal banner.
    EXPECT_EQ(calls, (std::vector<std::string>{"mediation hide", "network show collapsible"}));
    ads.world.ExpectNoErrors();
}

TEST(API, InterstitialGateAtTheLevelThresholdDecidesWhetherTheManagerIsAsked) {
    AdsWorld ads({}, false);
    std::vector<std::string> calls;
    auto* mediation = ads.services->AddComponent<RecordingManager>();
    mediation->calls = &calls;
    mediation->name = "mediation";
    ads.api->adsManager = mediation;
    ASSERT_TRUE(ads.StartAds());
    // Level 3 is tried against threshold 4, which the facade refuses by itself, and then against
    // 3, which reaches the manager.
    GameData::Instance()->SetLevelUnlocked(3);
    Answers answers;
    API::levelStartShowInter = 4;
    API::ShowFull(answers.Next(), Location::gameplay);
    EXPECT_TRUE(calls.empty());
    API::levelStartShowInter = 3;
    API::ShowFull(answers.Next(), Location::gameplay);
    EXPECT_EQ(calls, std::vector<std::string>{"mediation interstitial"});
    EXPECT_TRUE(answers.AllAnsweredOnce());
    // The false comes from the facade, the true from the manager's isDisplayed.
    EXPECT_EQ(answers.values, (std::vector<bool>{false, true}));
    ads.world.ExpectNoErrors();
}

// A native-ads manager whose full-screen ad shows whenever it is asked.
class RecordingNative : public CompatAdsManager {
public:
    int shows = 0;
    void ShowNativeFullScreen() override {
        ++shows;
        // Calls a copy of the handler, so the handler may replace or clear the field while it
        // runs.
        if (std::function<void()> shown = onNativeFullScreenShown) {
            shown();
        }
    }
};

// Wires a recording mediation manager (into calls) and a native-ads manager
// of type Native into ads, as an interstitial that may turn native needs.
template <class Native> Native* AddNativeAds(AdsWorld& ads, std::vector<std::string>& calls) {
    auto* mediation = ads.services->AddComponent<RecordingManager>();
    mediation->calls = &calls;
    ads.api->adsManager = mediation;
    auto* native = ads.services->AddComponent<Native>();
    ads.api->compatAdsManager = native;
    return native;
}

TEST(API, NativeFullScreenAdJoinsInterstitialsByCountAndWeekday) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int today = API::GetCustomDayOfWeek(local.tm_wday);
    // Any weekday but today's: the next number, with Sunday's 8 wrapping round to Monday's 2.
    const int otherDay = today == 8 ? 2 : today + 1;
    struct Case {
        std::vector<int> days;
        // Running totals of native ads, one entry after each interstitial.
        std::vector<int> showsAfterEach;
    };
    // Threshold 2 with the count starting at 2: the first interstitial brings a native ad and
    // resets the count, the second makes it 1, the third makes it 2 and brings the next ad, hence
    // 1, 1, 2, 2, 3. The second case lists another day and 0, which is no weekday's number, so
    // nothing ever shows.
    for (const Case& c : {Case{{today}, {1, 1, 2, 2, 3}}, Case{{otherDay, 0}, {0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.days.front());
        AdsWorld ads({}, false);
        std::vector<std::string> calls;
        auto* native = AddNativeAds<RecordingNative>(ads, calls);
        ASSERT_TRUE(ads.StartAds());
        ads.api->nativeAdFullConfig = {true, 2, c.days, {"unit"}};
        ads.api->currentCountInterShowNative = 2;
        std::vector<int> shows;
        for (size_t i = 0; i < c.showsAfterEach.size(); ++i) {
            API::ShowFull(nullptr, Location::gameplay);
            shows.push_back(native->shows);
        }
        // The first displayed interstitial already meets the count; after a
        // native ad the count starts again.
        EXPECT_EQ(shows, c.showsAfterEach);
        ads.world.ExpectNoErrors();
    }
}

TEST(API, InterstitialCountFromTheLargestRemoteThresholdStaysThere) {
    AdsWorld ads({}, false);
    std::vector<std::string> calls;
    auto* native = AddNativeAds<RecordingNative>(ads, calls);
    ASSERT_TRUE(ads.StartAds());
    // No weekday matches, so the native ad never resets the count.
    ads.api->nativeAdFullConfig = {true, std::numeric_limits<int>::max(), {0}, {"unit"}};
    // One more increment from here would overflow a signed int, which is undefined behaviour, so
    // the count has to stop at the maximum. Two requests show that it also stays there.
    ads.api->currentCountInterShowNative = std::numeric_limits<int>::max();
    API::ShowFull(nullptr, Location::gameplay);
    API::ShowFull(nullptr, Location::gameplay);
    EXPECT_EQ(ads.api->currentCountInterShowNative, std::numeric_limits<int>::max());
    EXPECT_EQ(native->shows, 0);
    ads.world.ExpectNoErrors();
}

// A native full-screen ad that is on screen until told otherwise.
class ShowingNative : public RecordingNative {
public:
    // Cleared by the test itself to play the ad being hidden; nothing in this class ends it.
    bool isShowing = true;
    int countdowns = 0;
    bool HasNativeFullScreen() const override { return true; }
    bool IsNativeFullScreenShowing() const override { return isShowing; }
    void StartNativeFullScreenCountdown() override { ++countdowns; }
};

TEST(API, PlayStaysStoppedAfterAnInterstitialUntilItsNativeAdIsHidden) {
    AdsWorld ads({}, false);
    std::vector<std::string> calls;
    auto* native = AddNativeAds<ShowingNative>(ads, calls);
    ASSERT_TRUE(ads.StartAds());
    // A scale other than 1, so that restoring a plain default instead of the recorded value would
    // fail below.
    engine::Time::SetTimeScale(0.6f);
    bool isClosed = false;
    API::ShowFull([&](bool) { isClosed = true; }, Location::gameplay);
    ASSERT_TRUE(isClosed);
    // The countdown of the native ad starts once the interstitial has closed, and only once.
    EXPECT_EQ(native->countdowns, 1);
    // The caller has its answer already, yet time and sound must stay off because the native ad
    // still covers the game.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(AdsWorld::Volume(), 0.0f);
    // Changed before the handler runs, so that a query made from inside it already finds the ad
    // gone.
    native->isShowing = false;
    native->onNativeFullScreenHidden();
    EXPECT_EQ(engine::Time::timeScale(), 0.6f) << "the time scale recorded at the close";
    EXPECT_EQ(AdsWorld::Volume(), 1.0f);
    ads.world.ExpectNoErrors();
}

TEST(API, WeekdayNumbersRunFromMondayTwoToSundayEight) {
    // Indexed like tm_wday, where 0 is Sunday: Sunday gives 8 and Monday, index 1, gives 2.
    const int expected[] = {8, 2, 3, 4, 5, 6, 7};
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(API::GetCustomDayOfWeek(day), expected[day]) << day;
    }
    // Numbers outside 0 to 6 give 0, which matches no real weekday in a configured list.
    EXPECT_EQ(API::GetCustomDayOfWeek(7), 0);
    EXPECT_EQ(API::GetCustomDayOfWeek(-1), 0);
}

TEST(API, NewVersionIsOfferedOnlyWhenTheRunningOneIsNotListed) {
    AdsWorld ads({}, false);
    ASSERT_TRUE(ads.StartAds());
    struct Case {
        std::vector<std::string> versions;
        bool isNew;
    };
    // An empty list offers nothing, a list without the running version offers an update, and a
    // list that holds it does not, even next to a newer one.
    for (const Case& c :
         {Case{{}, false}, Case{{"9.9.9"}, true}, Case{{"9.9.9", engine::Application::version()}, false}}) {
        AdsWorld::Remote().storeConfig.ListVersion = c.versions;
        EXPECT_EQ(API::NewVersionAvailable(), c.isNew) << c.versions.size();
    }
}

} // namespace
