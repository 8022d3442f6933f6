/*
 * Moves a ball into trigger boxes under the real physics system and checks what BallController
 * does on contact. A finish goes from the controller into the song's record and the gift flag in
 * GameData, and the popup it opens is read back from the analytics records. Each scene is built in
 * the same order: world, allowed errors, physics, then the objects, and contacts are found only
 * when the world is stepped. The errors let through come from managers and levels that these small
 * scenes leave out.
 */
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/testing/world.h"
#include "services/analytics/analytics_service.h"

#include "game/flow/ball_controller.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/load_level_manager.h"
#include "game/state/game_data.h"
#include "sdk/core/firebase_instance.h"

#include <gtest/gtest.h>

namespace {

// The screens opened by the ball, as reported to analytics.
std::vector<std::string> OpenedScreens() {
    // Keeps the order of the records and any repeats, so a popup opened twice appears twice in the
    // result.
    std::vector<std::string> screens;
    for (const nlohmann::ordered_json& record : services::AnalyticsService::ReadRecords()) {
        if (record.value("name", "") != "game_screen") {
            continue;
        }
        // The parameters are a list of [key, value] pairs, so ["screen_open", "PopupResult"] adds
        // "PopupResult". Each game_screen record has to carry "params", because indexing a const
        // object with an absent key is undefined.
        for (const nlohmann::ordered_json& pair : record["params"]) {
            if (pair[0] == "screen_open") {
                screens.push_back(pair[1].get<std::string>());
            }
        }
    }
    return screens;
}

// The tag doubles as the object's name. As a trigger the box reports contact without blocking the
// ball.
engine::GameObject* TriggerBox(const char* tag, float x) {
    engine::GameObject* box = engine::GameObject::Create(tag);
    box->tag = tag;
    box->transform()->SetPosition(engine::Vector3(x, 0.0f, 0.0f));
    box->AddComponent<engine::BoxCollider>()->isTrigger = true;
    return box;
}

// A ball flying along x through two finish triggers (as when a level's ball
// passes the finish and falls on through a second one), in a play scene
// whose own level could not be placed.
TEST(BallController, FinishRunsOncePerPlayAndOpensTheGiftOnlyOnTheFirstFinishEver) {
    // With an unclaimed gift and its popup built, the gift opens and is marked as claimed. With
    // the gift already claimed, the plain result opens. With the popup not built, the result opens
    // too and the flag stays false, leaving the gift for a later finish.
    struct Case {
        bool claimedBefore;
        bool isGiftBuilt;
        const char* screen;
        bool expectClaimed;
    };
    // While the gift popup is not built, the first finish does not spend the gift.
    for (const Case& c : {Case{false, true, "PopupGiftEndLevel", true}, Case{true, true, "PopupResult", true},
                          Case{false, false, "PopupResult", false}}) {
        SCOPED_TRACE(c.screen);
        // A new world for each case, since the exact comparison of opened screens at the end
        // allows none left over from the case before.
        engine::testing::World world;
        if (c.isGiftBuilt)
            engine::Resources::RegisterTemplate("UI/GiftEndLevelPopup",
                                                [] { return engine::GameObject::CreateDetached("Gift"); });
        world.AllowError("CanvasManageris Null");
        world.AllowError("SceneLoadManageris Null");
        world.AllowError("has no level");
        world.AllowError("has no playable level");
        engine::PhysicsSystem::Install();
        VarnelSDK::Runtime::Core::FirebaseInstance::TryCall([] {});
        auto* data = engine::GameObject::Create("Services")->AddComponent<GameData>();
        data->SetCurrentLevel(5);
        // The flag is set before the play objects exist, so they start with the state of this
        // case.
        data->SetClaimedFirstGift(c.claimedBefore);
        engine::GameObject* play = engine::GameObject::Create("GamePlay");
        // No level matches this path, which is what the two level errors allowed above are for.
        play->AddComponent<LoadLevelManager>()->levelPath = "Levels/NoSuchSong_";
        play->AddComponent<GamePlayController>();

        engine::GameObject* ball = engine::GameObject::Create("Ball");
        auto* body = ball->AddComponent<engine::Rigidbody>();
        // Kinematic, so only the positions set below move the ball and gravity does not pull it
        // off the line.
        body->isKinematic = true;
        ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        auto* controller = ball->AddComponent<BallController>();
        TriggerBox("Finish", 2.0f);
        TriggerBox("Finish", 4.0f);
        world.Step();

        for (int frame = 0; frame < 30; ++frame) {
            // Moves 0.2 a frame, from 0 to 5.8. The ball is centred on the first box at frame 10
            // and on the second at frame 20, and a step is shorter than its 0.6 diameter, so it
            // cannot jump over either.
            ball->transform()->SetPosition(engine::Vector3(0.2f * static_cast<float>(frame), 0.0f, 0.0f));
            world.Step();
        }
        // Gives anything delayed by the second contact time to happen before the counts are read.
        world.StepSeconds(0.5);

        EXPECT_TRUE(controller->isFinished());
        // Two finish boxes were crossed, yet song 5 gains one victory.
        EXPECT_EQ(data->GetLevelPlayInfoData(5).victoryCount, 1);
        EXPECT_EQ(data->ClaimedFirstGift(), c.expectClaimed);
        // The whole list is compared, so a second popup fails as surely as a wrong one.
        EXPECT_EQ(OpenedScreens(), std::vector<std::string>{c.screen});
        world.ExpectNoErrors();
    }
}

TEST(BallController, QuestionTriggerIsHiddenOnContact) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->AddComponent<engine::Rigidbody>()->isKinematic = true;
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<BallController>();
    // Placed at the origin, where the ball also stands, so they overlap from the first step
    // without any movement.
    engine::GameObject* question = TriggerBox("Question", 0.0f);
    world.AllowError("CanvasManageris Null"); // the timing demo popup has no screen manager here
    world.Step(3);
    // The object is still read here, so the controller has to deactivate it and not destroy it.
    EXPECT_FALSE(question->activeSelf()) << "a question trigger goes once the ball meets it";
    world.ExpectNoErrors();
}

} // namespace
