/*
 * Checks two popups pushed through a PopupScene by pressing their buttons and reading the outcome.
 * The gift test places a level, lets the claim pay, then steps time until the home scene's handler
 * has noted the ticket count. The tutorial test compares the time scale before, during and after
 * the popup.
 */
#include "engine/scenes/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

#include "game/popups/gift_end_level_popup.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/popup_animator_controller.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "popup_scene.h"

namespace popuptest {
namespace {

TEST(GiftEndLevelPopup, ClaimCreditsTheTicketsOnceBeforeHomeLoads) {
    PopupScene scene;
    engine::GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
    // Still -1 at the end if home never loaded; -2 if the player state was gone by then.
    int ticketsWhenHomeLoads = -1;
    engine::Object::DontDestroyOnLoad(scene.data->gameObject()); // as the game's services are
    engine::Ref<GameData> data = scene.data;
    engine::SceneManager::RegisterScene(
        SceneLoadManager::nameSceneHome,
        [&ticketsWhenHomeLoads, data](engine::Scene) { ticketsWhenHomeLoads = data ? data->Ticket() : -2; });
    scene.data->SetTicket(2);
    // The level has to stand before the push, because the no-miss count below is read straight
    // after it.
    scene.PlaceLevel();
    auto* gift = scene.Push<GiftEndLevelPopup>(eUIName::GiftEndLevelPopup);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->_textCount->text, fmt::format("x{}", PopupTemplates::kGiftTickets));
    EXPECT_EQ(scene.data->countAnySong(), 1);
    EXPECT_EQ(scene.data->countAnySongNoMiss(), 1) << "the level counted no miss";
    scene.Frames(1);

    gift->_claimButton->Press();
    gift->_claimButton->Press(); // hidden now: no second credit
    const int expected = 2 + PopupTemplates::kGiftTickets;
    EXPECT_EQ(scene.data->Ticket(), expected);
    EXPECT_EQ(scene.data->CoinFake, expected);
    EXPECT_FALSE(scene.IsShowing(eUIName::GiftEndLevelPopup));
    scene.Seconds(3.0);
    EXPECT_EQ(ticketsWhenHomeLoads, expected);
    scene.world.ExpectNoErrors();
}

TEST(TutorialPopup, StopsGameTimeAndGivesBackTheScaleItFound) {
    // A scale of 0.3 tells a restored value from one simply set back to 1.
    for (const float found : {1.0f, 0.3f}) {
        SCOPED_TRACE(found);
        PopupScene scene;
        engine::Time::SetTimeScale(found);
        auto* popup = scene.Push<TutorialPopup>(eUIName::TutorialPopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // The scale is 0 here, so a clip on game time would never lift the click cover.
        scene.Seconds(1.0); // its open clip runs on real time
        EXPECT_FALSE(popup->GetComponent<PopupAnimatorController>()->blockClickObj->activeSelf());
        popup->btnBack->Press();
        EXPECT_EQ(engine::Time::timeScale(), found);
        EXPECT_FALSE(scene.IsShowing(eUIName::TutorialPopup));
        scene.world.ExpectNoErrors();
    }
}

} // namespace
} // namespace popuptest
