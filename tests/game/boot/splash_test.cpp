#include "engine/objects/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/ads/ad_simulation.h"
#include "services/remote_config/remote_config_service.h"

#include "ads/api/api.h"
#include "ads/managers/admob_manager.h"
#include "game/startup/loading_popup.h"
#include "game/startup/splash_scene_manager.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "game_world.h"

namespace {

TEST(LoadingPopup, BarReadsFullAfterTwoSecondsAtAnyFrameRate) {
    for (const int fps : {30, 60, 144, 240}) {
        SCOPED_TRACE(fps);
        engine::testing::World world;
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("LoadingPopup");
        auto* popup = root->AddComponent<LoadingPopup>();
        auto* bar = engine::GameObject::Create<engine::RectTransform>("Bar", root->transform())
                        ->AddComponent<engine::Image>();
        auto* text = engine::GameObject::Create<engine::RectTransform>("Text", root->transform())
                         ->AddComponent<engine::Text>();
        popup->progress = bar;
        popup->textProgress = text;
        const double frameSec = 1.0 / fps;
        world.Step(1, frameSec); // the bar starts on its first frame; the two seconds count from there
        EXPECT_EQ(text->text, "0%");

        // The cast rounds down and the second step takes the remainder, so the sum is exactly two
        // seconds of frames. At 144 frames a second that is 273 and then 15, together 288.
        const int framesBeforeFull = static_cast<int>(1.9 * fps);
        world.Step(framesBeforeFull, frameSec);
        EXPECT_NE(text->text, "100%");
        // The flag is static and the previous pass left it true, so from the second frame rate on
        // this also shows that it was cleared for the new bar.
        EXPECT_FALSE(LoadingPopup::loadingEffectDone);
        world.Step(2 * fps - framesBeforeFull, frameSec);
        EXPECT_EQ(text->text, "100%") << "at 2 s";
        EXPECT_LT(bar->fillAmount(), 1.0f) << "the bar eases in behind the text";

        int settleFrames = 0;
        // The cap of 200 turns a flag that is never set into a failure instead of an endless loop.
        // The tighter limit of 40 below counts frames, not time: about 1.3 s at 30 frames a second
        // but 0.17 s at 240.
        while (!LoadingPopup::loadingEffectDone && settleFrames < 200) {
            world.Step(1, frameSec);
            ++settleFrames;
        }
        EXPECT_TRUE(LoadingPopup::loadingEffectDone);
        EXPECT_EQ(bar->fillAmount(), 1.0f);
        EXPECT_LE(settleFrames, 40) << "full a few dozen frames after the text";
        world.ExpectNoErrors();
    }
}

// The ad network manager with an app-open ad that arrives when the test says.
class AppOpenNetwork : public AdmobManager {
public:
    // Unscaled time from which an ad is available. Empty means that none ever arrives, and 0.0
    // that one is there from the start.
    std::optional<double> loadsAtSec;
    int showRequests = 0;
    double showSec = -1.0;
    bool shownWithAd = false;
    int resumeReloads = 0;

    bool IsAppOpenAdAvailable() const override {
        return loadsAtSec && engine::Time::unscaledTimeAsDouble() >= *loadsAtSec;
    }
    // Only records the request, whether or not an ad is there. It opens nothing and signals
    // nothing back, so the splash has to move on by itself.
    void ShowAdIfAvailable() override {
        ++showRequests;
        showSec = engine::Time::unscaledTimeAsDouble();
        shownWithAd = IsAppOpenAdAvailable();
    }
    void ReloadAOAWithResumeID() override { ++resumeReloads; }
};

struct SplashCase {
    const char* name;
    const char* apiInfor; // members of the remote ApiInfor
    bool withAdNetwork;
    std::optional<double> appOpenLoadsAtSec;
    bool isNoAds;
    // Counts requests, not ads seen: a case whose ad never loads can still expect one request. It
    // is compared only when withAdNetwork is set.
    int appOpenShowRequests;
    bool appOpenHadAd;
    bool interstitialShown;
    // Home is asked for by then: no ad wait is sat out for an ad that cannot come.
    double homeByMaxSec = 20.0;
};

TEST(SplashSceneManager, EveryStartUpAdBranchReachesHome) {
    const SplashCase cases[] = {
        {"app-open shown", R"("ShowAppOpenSplash": true, "MaxTimeWaitLoadAppOpenSceneStart": 5)", true, 1.0,
         false, 1, true, false},
        {"app-open not loaded in time", R"("ShowAppOpenSplash": true, "MaxTimeWaitLoadAppOpenSceneStart": 1)",
         true, std::nullopt, false, 1, false, false},
        {"app-open asked for with no ad network", R"("ShowAppOpenSplash": true)", false, std::nullopt, false,
         0, false, false},
        {"mediation interstitial ready", R"("ShowInterSplash": 2, "LevelStartShowInter": 0)", false,
         std::nullopt, false, 0, false, true},
        {"ad network first, mediation stands in", R"("ShowInterSplash": 1, "LevelStartShowInter": 0)", false,
         std::nullopt, false, 0, false, true},
        {"interstitial refused, app-open instead",
         R"("ShowInterSplash": 2, "LevelStartShowInter": 0, "MaxTimeWaitLoadAdsSceneStart": 0,
            "ShowAOAWhenLoadFailInterStartGame": true)",
         true, 0.0, true, 1, true, false},
        {"interstitial refused, no fallback",
         R"("ShowInterSplash": 2, "LevelStartShowInter": 0, "MaxTimeWaitLoadAdsSceneStart": 0)", true, 0.0,
         true, 0, false, false},
        {"no ads", R"("ShowInterSplash": 0, "ShowAppOpenSplash": false)", true, 0.0, false, 0, false, false},
        // A fresh install is below both level gates: nothing loads, so the bar alone sets the pace.
        {"interstitial behind the level gate",
         R"("ShowInterSplash": 2, "LevelStartShowInter": 2, "MaxTimeWaitLoadAdsSceneStart": 5)", false,
         std::nullopt, false, 0, false, false, 3.0},
        {"app-open behind the level gate",
         R"("ShowAppOpenSplash": true, "LevelStartShowAppOpen": 2, "MaxTimeWaitLoadAppOpenSceneStart": 5)",
         true, std::nullopt, false, 1, false, false, 3.0 + SplashSceneManager::kAfterAppOpenSec},
    };
    for (const SplashCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld game({}, std::nullopt, [&](const std::string& dataPath) {
            const std::string source = dataPath + "/remote.json";
            // The members are pasted in as they stand, so apiInfor must be a valid comma-separated
            // list without its own braces. The temporary stream closes at the end of the
            // statement, so the file is complete before it is configured as the source.
            std::ofstream(source) << "{\"ApiInfor\": {" << c.apiInfor << "}}";
            services::RemoteConfigSettings settings;
            settings.source = source;
            services::RemoteConfigService::Configure(settings);
            services::AdSimulation::SetNoAds(c.isNoAds);
        });
        API* api = API::Find();
        ASSERT_NE(api, nullptr);
        // The services' own ad network manager steps aside: the test's stands in, or none does.
        if (AdmobManager* own = api->admobAdsManager.Get())
            own->SetEnabled(false);
        api->admobAdsManager = nullptr;
        AppOpenNetwork* network = nullptr;
        if (c.withAdNetwork) {
            // The component sits on the API's object and is read again after the home scene is
            // active, so that object has to survive the scene change.
            network = api->gameObject()->AddComponent<AppOpenNetwork>();
            network->loadsAtSec = c.appOpenLoadsAtSec;
            api->admobAdsManager = network;
        }
        double homeAskedSec = -1.0;
        ASSERT_TRUE(game.StepUntil(
            [&] {
                // Finishing the pending work before each frame keeps the arrival of the remote
                // values from depending on the speed of the machine.
                services::RemoteConfigService::WaitForPendingWork();
                // Looked up afresh each frame because the splash may not exist yet or may already
                // be gone with its scene. Only the first frame on which it has left is kept.
                const SplashSceneManager* splash = engine::FindFirstActive<SplashSceneManager>();
                if (homeAskedSec < 0 && splash != nullptr && splash->HasLeft())
                    homeAskedSec = engine::Time::unscaledTimeAsDouble();
                return engine::SceneManager::GetActiveScene().name() == SceneLoadManager::nameSceneHome;
            },
            20 * 60))
            << "home reached";
        EXPECT_TRUE(LoadingPopup::loadingEffectDone);
        // Also fails when the leaving was never seen, since homeAskedSec is then still -1.
        EXPECT_GE(homeAskedSec, 2.0) << "never before the bar is full";
        // The level gate cases rely on this limit: the bar takes about 2 s, so an ad wait of 5 s
        // that was sat out would overshoot the 3 s allowed. With an app-open request, the pause
        // after it is added to the limit.
        EXPECT_LT(homeAskedSec, c.homeByMaxSec);

        if (network != nullptr) {
            EXPECT_EQ(network->showRequests, c.appOpenShowRequests);
            if (c.appOpenShowRequests > 0) {
                EXPECT_EQ(network->shownWithAd, c.appOpenHadAd);
                EXPECT_GE(network->showSec, 2.0) << "the ad waits for the full bar";
            }
            // This is a plain text search, so the table must keep the exact spacing before true.
            // The tolerance covers the leaving time being sampled between frames.
            if (std::string(c.apiInfor).find("ShowAppOpenSplash\": true") != std::string::npos)
                EXPECT_NEAR(homeAskedSec - network->showSec, SplashSceneManager::kAfterAppOpenSec, 0.05);
        }
        int shownInterstitials = 0;
        for (const nlohmann::ordered_json& ad : GameWorld::Events("ads"))
            if (Param(ad, "ad_format") == "interstitial" && Param(ad, "ad_state") == "ShowSuccess")
                ++shownInterstitials;
        EXPECT_EQ(shownInterstitials, c.interstitialShown ? 1 : 0);

        // The resume app-open reload follows 3 s later, only when the fallback switch is on.
        game.world.StepSeconds(SplashSceneManager::kResumeReloadDelaySec + 0.2);
        EXPECT_TRUE(game.world.log().Contains("Debug Admob Appopen : LoadResumeAOA:"));
        if (network != nullptr) {
            // Tests for the name alone, not its value, which works because the table lists the
            // switch only as true.
            const bool isFallbackOn =
                std::string(c.apiInfor).find("ShowAOAWhenLoadFailInterStartGame") != std::string::npos;
            EXPECT_EQ(network->resumeReloads, isFallbackOn ? 1 : 0);
        }
        game.world.ExpectNoErrors();
    }
}

// Without saves, facade or remote values, and without a bar, each wait runs to its cap.
TEST(SplashSceneManager, DataWaitAndLoadingWaitEachGiveUpOnTime) {
    engine::testing::World world;
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<SceneLoadManager>();
    engine::Object::DontDestroyOnLoad(services);
    // A home scene with just a marker object is enough here, since the test checks only the name
    // of the active scene.
    engine::SceneManager::RegisterScene(SceneLoadManager::nameSceneHome,
                                        [](engine::Scene) { engine::GameObject::Create("HomeMarker"); });
    engine::GameObject::Create("Splash")->AddComponent<SplashSceneManager>();
    world.AllowError("is Null");

    // The two waits run one after the other. With the 5 s named in the log message below they end
    // at 8 s, so the flag is read at 7.9 s and again at 8.1 s.
    const double capsSec = 3.0 + SplashSceneManager::kMaxLoadingEffectWaitSec;
    world.StepSeconds(capsSec - 0.1);
    EXPECT_FALSE(API::isShowAppOpenOrInterStartGame) << "still waiting";
    EXPECT_TRUE(world.log().Contains("not ready after 3 s"));
    world.StepSeconds(0.2);
    EXPECT_TRUE(API::isShowAppOpenOrInterStartGame);
    EXPECT_TRUE(world.log().Contains("did not fill within 5 s"));
    // Leaves time for the change to the home scene, which follows the flag rather than coinciding
    // with it.
    world.StepSeconds(2.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), SceneLoadManager::nameSceneHome);
}

} // namespace
