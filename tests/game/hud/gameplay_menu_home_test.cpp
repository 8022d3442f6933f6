/*
 * Drives the pause menu's home button through a real change of scene. Each test builds a play,
 * keeps a scene loader on an object that outlives the scene, registers a "Home" scene, pauses and
 * presses the button. The first puts its own callbacks into HudServices, so it can hold the ad
 * open and see that the level has stopped while the scene has not changed; the second sets none
 * and expects the same way home.
 */
#include "engine/scenes/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"

#include "game/hud/hud_services.h"
#include "game/play/ball_body.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <functional>

#include "hud_fixture.h"

namespace hudtest {
namespace {

// Home from the pause menu: the level stops, game time runs again, the
// level-end report goes out, and an interstitial that skips the usual
// interval comes first; whatever it does, its close leads home.
TEST(GameplayMenu, HomeButtonStopsTheLevelShowsAnAdThenGoesHome) {
    HudPlay play;
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<SceneLoadManager>();
    engine::Object::DontDestroyOnLoad(services);
    engine::SceneManager::RegisterScene("Home",
                                        [](engine::Scene) { engine::GameObject::Create("HomeMarker"); });

    int reports = 0;
    std::vector<bool> intervalsIgnored;
    std::function<void(bool)> closeAd;
    HudServices::Get().trackingBackHome = [&] { ++reports; };
    // Keeps onClosed instead of calling it, so the ad stays up until the test closes it. One entry
    // is recorded per call, so the comparison below also fails if a second ad is requested.
    HudServices::Get().showFull = [&](std::function<void(bool)> onClosed, bool ignoreInterval) {
        intervalsIgnored.push_back(ignoreInterval);
        closeAd = std::move(onClosed);
    };

    play.Frames(1);
    play.Seconds(3.5);
    ASSERT_TRUE(play.level->startGame);
    play.menu->pauseBtn->Press();
    ASSERT_TRUE(play.menu->homeBtn->gameObject()->activeSelf());
    play.menu->homeBtn->Press();

    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(play.level->startGame);
    EXPECT_TRUE(play.level->rgb->isKinematic);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(intervalsIgnored, std::vector<bool>{true});
    play.Seconds(1.0);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Home") << "the ad is still up";

    ASSERT_TRUE(closeAd);
    closeAd(false);
    // The load takes several frames at most; the bound of 300, or 6 s at 0.02 s a frame, makes a
    // failed load end in the check below and not in an endless loop.
    for (int frame = 0; frame < 300 && engine::SceneManager::GetActiveScene().name() != "Home"; ++frame)
        play.Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    play.world.ExpectNoErrors();
}

// Without an ads facade connected the way home still opens.
TEST(GameplayMenu, HomeButtonGoesHomeWithNoAdsFacade) {
    HudPlay play;
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<SceneLoadManager>();
    engine::Object::DontDestroyOnLoad(services);
    engine::SceneManager::RegisterScene("Home", [](engine::Scene) {});
    play.Frames(1);
    play.menu->PauseGame(true);
    play.menu->homeBtn->Press();
    for (int frame = 0; frame < 300 && engine::SceneManager::GetActiveScene().name() != "Home"; ++frame)
        play.Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    play.world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest
