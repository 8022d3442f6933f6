/*
 * Exercises two components that move a camera, stepping a test world and reading the camera's
 * transform between steps. The follow camera trails the centre of its targets plus an offset; the
 * cutscene moves the camera along timed keys and raises start and stop notices. Both tests end by
 * checking that the world logged no errors.
 */
#include "engine/camera/cutscene.h"
#include "engine/camera/follow_camera.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(FollowCamera, ClosesOnTheTargetsCentreSmoothlyAndStopsWhenTheyGo) {
    testing::World world;
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* follow = cameraObject->AddComponent<FollowCamera>();
    Camera* camera = cameraObject->AddComponent<Camera>();
    // The Camera is added after FollowCamera, so the lookup must not depend on the order of the
    // components.
    EXPECT_EQ(follow->GameCamera(), camera);
    follow->offset = {0, 2, -10};
    GameObject* ball = GameObject::Create("Ball");
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({4, 0, 0});
    follow->AddCameraTarget(ball->transform());
    follow->AddCameraTarget(other->transform());
    follow->AddCameraTarget(ball->transform()); // once only
    EXPECT_EQ(follow->TargetCount(), 2);

    world.Step(1);
    const float firstStepX = cameraObject->transform()->position().x;
    EXPECT_GT(firstStepX, 0.0f);
    EXPECT_LT(firstStepX, 2.0f); // damped, not a jump
    // The targets stand at x 0 and 4, so the centre is 2; z settles at the offset's -10.
    world.StepSeconds(2.0);
    EXPECT_NEAR(cameraObject->transform()->position().x, 2.0f, 0.01f);
    EXPECT_NEAR(cameraObject->transform()->position().z, -10.0f, 0.01f);

    // With the target at x 4 destroyed, the centre falls back to the ball at 0 and the count drops
    // without a call to remove it.
    Object::Destroy(other);
    world.StepSeconds(2.0);
    EXPECT_NEAR(cameraObject->transform()->position().x, 0.0f, 0.01f);
    EXPECT_EQ(follow->TargetCount(), 1);

    follow->RemoveAllCameraTargets();
    // The ball jumps far away after the targets are cleared, so a camera still following it would
    // leave x 0.
    ball->transform()->SetPosition({50, 50, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(cameraObject->transform()->position().x, 0.0f, 0.01f);
    world.ExpectNoErrors();
}

TEST(Cutscene, DrivesTheCameraAndSendsStartedAndStoppedOnce) {
    testing::World world;
    GameObject* cameraObject = GameObject::Create("MainCamera");
    GameObject* director = GameObject::Create("Director");
    auto* cutscene = director->AddComponent<Cutscene>();
    auto* camera = cameraObject->AddComponent<Camera>();
    cutscene->camera = camera;
    // At 1 s, halfway between the keys, x is 2 and the field of view is 50.
    cutscene->cameraTrack = {{0.0f, {0, 0, -10}, {0, 0, 0}, 60.0f}, {2.0f, {4, 0, -10}, {0, 90, 0}, 40.0f}};
    std::vector<std::string> notices;
    cutscene->CutsceneStarted += [&](Cutscene&) { notices.push_back("started"); };
    cutscene->CutsceneStopped += [&](Cutscene&) { notices.push_back("stopped"); };

    cutscene->Play();
    world.StepSeconds(1.0);
    EXPECT_NEAR(cameraObject->transform()->position().x, 2.0f, 0.05f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 0.5f);
    cutscene->Pause();
    // Keeps the clock running, so that time standing at 1 s can only come from the pause.
    Time::SetTimeScale(1.0f);
    world.StepSeconds(1.0);
    EXPECT_NEAR(cutscene->time(), 1.0f, 0.02f);
    cutscene->Play(); // resumes, no second start
    Time::SetTimeScale(0.0f);
    world.StepSeconds(1.0); // game time stands still
    EXPECT_NEAR(cutscene->time(), 1.0f, 0.02f);
    Time::SetTimeScale(1.0f);
    // Resuming at 1 s and adding 1.2 s passes the last key at 2 s, so the cutscene stops by itself
    // and the camera holds that key's pose.
    world.StepSeconds(1.2);
    EXPECT_FALSE(cutscene->isPlaying());
    EXPECT_NEAR(cameraObject->transform()->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(cameraObject->transform()->eulerAngles().y, 90.0f, 0.01f);
    cutscene->Stop(); // already stopped: no second notice
    EXPECT_EQ(notices, (std::vector<std::string>{"started", "stopped"}));
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine
