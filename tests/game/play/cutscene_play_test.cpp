/*
 * Runs a short level with a cut-scene and checks who owns the camera at each point: the follow
 * rig, the opening shot or the render camera lent to the screens. BuildStage makes the
 * surroundings first, Dress returns a function that puts the cut-scene and shot into the level,
 * and PlayRun plays it to chosen song times. The tests cover start and end, loss and revive, a
 * level without a shot, and a stage without screens or follow camera.
 */
#include "engine/camera/follow_camera.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include "game/play/cutscene_game_camera.h"
#include "game/play/level_controller.h"
#include "game/play/level_cutscene.h"
#include "game/play/shot_camera.h"
#include "toolkit/ui/canvas_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "play_run.h"

namespace {

using playtest::EvenLevel;
using playtest::PlayRun;
using playtest::RunOptions;

// The shot sits at (1, 2, 3) under a rig at (10, 0, 0): the opening shot
// takes its local position.
const engine::Vector3 kShotLocal(1.0f, 2.0f, 3.0f);
// Differs from kShotLocal on every axis, so a check of the main camera's position tells plainly
// whether the shot was applied.
const engine::Vector3 kMainCameraStart(0.0f, 5.0f, -10.0f);

// What the play scene holds around a level: the screens' canvas and the
// follow camera rig with the main camera, plus the camera the screens use
// while a cut-scene plays.
struct Stage {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::FollowCamera> follow;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> renderCamera;
};

// Must run before Play, because Dress copies the stage's references into the level. Without
// screens stage.canvas stays empty, so such a case must not read it.
Stage BuildStage(bool withScreens = true) {
    Stage stage;
    if (withScreens) {
        engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        stage.canvas = canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<Varnel::UIManager::CanvasManager>();
    }
    engine::GameObject* rig = engine::GameObject::Create("FollowCamera");
    stage.follow = rig->AddComponent<engine::FollowCamera>();
    engine::GameObject* main = engine::GameObject::Create("Main Camera", rig->transform());
    main->tag = "MainCamera";
    // Sets the world position. The rig above it was just created and not moved.
    main->transform()->SetPosition(kMainCameraStart);
    stage.mainCamera = main->AddComponent<engine::Camera>();
    main->AddComponent<CutsceneGameCamera>();
    engine::GameObject* render = engine::GameObject::Create("CutsceneCamera");
    stage.renderCamera = render->AddComponent<engine::Camera>();
    return stage;
}

// Tests fill this with designated initialisers and name just what differs from a full, one second
// cut-scene. C++ wants those names in the order declared here, so reordering the fields breaks the
// callers.
struct CutsceneOptions {
    float durationSec = 1.0f;
    bool withShot = true;
    bool withCutscene = true;
    // Whether the play scene handed the level its follow camera.
    bool withFollowCamera = true;
};

// Gives the level a cut-scene that moves the render camera for durationSec,
// and a shot camera inside the level.
std::function<void(engine::GameObject&)> Dress(const Stage& stage, CutsceneOptions options) {
    // Captures by value, since the returned function is called after Dress has ended and its
    // parameters are gone.
    return [stage, options](engine::GameObject& root) {
        auto* level = root.GetComponent<LevelController>();
        if (options.withFollowCamera) {
            level->followCamera = stage.follow;
        }
        if (!options.withCutscene) {
            return;
        }
        engine::GameObject* holder = engine::GameObject::Create("Cutscene", root.transform());
        auto* cutscene = holder->AddComponent<LevelCutscene>();
        cutscene->duration = options.durationSec;
        // The track lowers the camera from y = 20 to y = 10 over the whole duration, so the second
        // key's time has to match cutscene->duration.
        engine::CameraKeyframe high;
        high.position = engine::Vector3(0.0f, 20.0f, 0.0f);
        engine::CameraKeyframe low;
        low.time = options.durationSec;
        low.position = engine::Vector3(0.0f, 10.0f, 0.0f);
        cutscene->cameraTrack = {high, low};
        cutscene->camera = stage.renderCamera;
        level->cutScene = cutscene;
        level->renderCamera = stage.renderCamera;
        if (options.withShot) {
            // The rig's offset makes the two spaces differ: the shot is at (1, 2, 3) locally but
            // at (11, 2, 3) in the level. A camera placed by world position would therefore fail
            // the kShotLocal checks.
            engine::GameObject* shotRig = engine::GameObject::Create("ShotRig", root.transform());
            shotRig->transform()->SetLocalPosition(engine::Vector3(10.0f, 0.0f, 0.0f));
            engine::GameObject* shot = engine::GameObject::Create("Shot", shotRig->transform());
            shot->transform()->SetLocalPosition(kShotLocal);
            shot->AddComponent<ShotCamera>();
        }
    };
}

// Steps every 0.5 s from 0 to 6 s (hard mode: nodes from 0.5 s, a second apart).
LevelData TestLevel() {
    return EvenLevel(13, 0.5f);
}

TEST(LevelCutscene, OpensOnTheShotAfterTheSongStartsAndLendsTheScreensItsCamera) {
    PlayRun run;
    const Stage stage = BuildStage();
    LevelController& level = run.Play(TestLevel(), Dress(stage, {.durationSec = 1.0f}));
    LevelCutscene* cutscene = level.cutScene.Get();
    ASSERT_NE(cutscene, nullptr);
    ASSERT_TRUE(cutscene->camshot);
    EXPECT_EQ(cutscene->camshot->name, "Shot");

    // Just short of the 0.2 s start: the cut-scene is stopped, the canvas has no camera and the
    // main camera has not moved.
    run.RunUntil(0.15f);
    EXPECT_EQ(cutscene->state(), engine::Cutscene::State::Stopped);
    EXPECT_FALSE(stage.canvas->worldCamera);
    EXPECT_EQ(stage.mainCamera->transform()->position(), kMainCameraStart);

    run.RunUntil(0.5f);
    ASSERT_TRUE(cutscene->isPlaying());
    // Song time minus cut-scene time gives the moment it started. At 0.5 s of song the cut-scene
    // should be near 0.3 s; the 0.03 s margin allows for whole frames.
    EXPECT_NEAR(level.TimeOnSet() - cutscene->time(), 0.2f, 0.03f) << "starts 0.2 s into the song";
    EXPECT_EQ(stage.canvas->worldCamera.Get(), stage.renderCamera.Get());
    EXPECT_EQ(stage.canvas->sortingLayerName, "Default");
    EXPECT_EQ(stage.canvas->planeDistance, 1.0f);
    EXPECT_EQ(stage.mainCamera->transform()->position(), kShotLocal);
    EXPECT_EQ(stage.mainCamera->fieldOfView, 120.0f);

    // One second long: over at about 1.2 s of song.
    run.RunUntil(1.4f);
    EXPECT_EQ(cutscene->state(), engine::Cutscene::State::Stopped);
    // At the end the screens go to the main camera and the "UI" layer, not back to the empty
    // camera they had before the start.
    EXPECT_EQ(stage.canvas->worldCamera.Get(), stage.mainCamera.Get());
    EXPECT_EQ(stage.canvas->sortingLayerName, "UI");
    EXPECT_EQ(stage.canvas->planeDistance, 1.0f);
    run.world.ExpectNoErrors();
}

TEST(LevelCutscene, BallIsFollowedOnlyWhenNoCutsceneDrivesTheCamera) {
    struct Case {
        const char* name;
        bool withCutscene;
        int targets;
    };
    for (const Case& c : {Case{"no cut-scene", false, 1}, Case{"cut-scene", true, 0}}) {
        SCOPED_TRACE(c.name);
        PlayRun run;
        const Stage stage = BuildStage();
        LevelController& level = run.Play(TestLevel(), Dress(stage, {.withCutscene = c.withCutscene}));
        run.RunUntil(0.5f);
        // With a cut-scene in the level the follow camera gets no target at all, so it cannot pull
        // against the shot. Without one, its single target is the ball.
        ASSERT_EQ(stage.follow->TargetCount(), c.targets);
        if (c.targets > 0) {
            EXPECT_EQ(stage.follow->CameraTargets().front().target.Get(), level.ball.Get());
        }
        run.world.ExpectNoErrors();
    }
}

TEST(LevelCutscene, LossPausesARunningCutsceneAndTheReviveGoesOnFromThere) {
    struct Case {
        const char* name;
        float durationSec;
        bool isRunningAtLoss;
    };
    const Case cases[] = {
        {"still running at the loss", 10.0f, true},
        // Ends at about 1.2 s; the loss comes at 2.65 s.
        {"over before the loss", 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hard mode supplies the nodes that expire, and lives make the loss come at the third miss
        // instead of the first.
        PlayRun run(RunOptions{.hardMode = true, .lives = true});
        const Stage stage = BuildStage();
        LevelController& level = run.Play(TestLevel(), Dress(stage, {.durationSec = c.durationSec}));
        LevelCutscene* cutscene = level.cutScene.Get();
        int starts = 0;
        // Subscribed before the song reaches 0.2 s, so the first start is counted. The final count
        // of 1 then shows that a revive resumes the cut-scene and does not start it over.
        cutscene->CutsceneStarted += [&starts](engine::Cutscene&) { ++starts; };

        // Nodes 0 to 2 expire untapped (0.65, 1.65, 2.65 s): the third costs the last life.
        run.RunUntil(2.66f);
        run.Frames(2);
        ASSERT_FALSE(level.startGame);
        // Taken after the loss and compared ten frames later, so a cut-scene that kept running
        // behind the revive offer would show up as a changed time.
        const float atLoss = cutscene->time();
        run.Frames(10);
        EXPECT_EQ(cutscene->time(), atLoss) << "nothing moves while the revive is offered";
        if (c.isRunningAtLoss) {
            EXPECT_EQ(cutscene->state(), engine::Cutscene::State::Paused);
            // The loss at 2.65 s less the 0.2 s start puts the cut-scene near 2.45 s, hence more
            // than 2.
            EXPECT_GT(atLoss, 2.0f);
            // The level's status keeps the same time at which the cut-scene was paused.
            EXPECT_EQ(level.status.timeCutScene, atLoss);
        } else {
            EXPECT_EQ(cutscene->state(), engine::Cutscene::State::Stopped);
        }

        level.Revive();
        run.Frames(5);
        if (c.isRunningAtLoss) {
            EXPECT_TRUE(cutscene->isPlaying());
            EXPECT_GT(cutscene->time(), atLoss);
            EXPECT_EQ(stage.canvas->worldCamera.Get(), stage.renderCamera.Get());
        } else {
            // A revive must not replay a cut-scene that had finished, as that would take the
            // screens away from the main camera in mid-run.
            EXPECT_EQ(cutscene->state(), engine::Cutscene::State::Stopped)
                << "an ended cut-scene stays ended";
            EXPECT_EQ(stage.canvas->worldCamera.Get(), stage.mainCamera.Get());
        }
        EXPECT_EQ(starts, 1);
        run.world.ExpectNoErrors();
    }
}

TEST(LevelCutscene, WithoutAShotCameraItFailsInAddcamAndPlaysWithoutTheShot) {
    PlayRun run;
    // Allowed up front because the error is logged during Play, and ExpectNoErrors at the end
    // would otherwise count it.
    run.world.AllowError("no shot camera");
    const Stage stage = BuildStage();
    LevelController& level = run.Play(TestLevel(), Dress(stage, {.withShot = false}));
    LevelCutscene* cutscene = level.cutScene.Get();
    EXPECT_FALSE(cutscene->camshot);
    // Checked before addcam is called again below, so the one error belongs to the level's own
    // set-up.
    EXPECT_EQ(run.world.log().Count(engine::LogLevel::Error, "no shot camera"), 1);
    EXPECT_FALSE(cutscene->addcam()) << "a second look finds none either";

    run.RunUntil(0.5f);
    EXPECT_TRUE(cutscene->isPlaying());
    EXPECT_EQ(stage.canvas->worldCamera.Get(), stage.renderCamera.Get());
    // With no shot to copy, the main camera keeps its place and its field of view of 60 instead of
    // 120, while the render camera is still lent to the screens.
    EXPECT_EQ(stage.mainCamera->transform()->position(), kMainCameraStart);
    EXPECT_EQ(stage.mainCamera->fieldOfView, 60.0f);
    run.world.ExpectNoErrors();
}

TEST(LevelCutscene, OutsideAPlayTheScreensAreLeftAsTheyAre) {
    struct Case {
        const char* name;
        bool withScreens;
        bool withFollowCamera;
    };
    const Case cases[] = {
        {"no screen manager", false, true},
        {"no follow camera handed over", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayRun run;
        const Stage stage = BuildStage(c.withScreens);
        LevelController& level = run.Play(
            TestLevel(), Dress(stage, {.durationSec = 0.5f, .withFollowCamera = c.withFollowCamera}));
        // 0.2 s start + 0.5 s length = 0.7 s, so the cut-scene is over by 1.0 s and its end
        // handling has run.
        run.RunUntil(1.0f);
        EXPECT_EQ(level.cutScene->state(), engine::Cutscene::State::Stopped);
        // The shot still reaches the main camera in both cases; it needs neither a screen manager
        // nor the follow camera.
        EXPECT_EQ(stage.mainCamera->transform()->position(), kShotLocal);
        if (c.withScreens) {
            // The hand-back goes through the level's follow camera. With none given, the canvas
            // stays on the render camera even after the cut-scene has stopped.
            EXPECT_EQ(stage.canvas->worldCamera.Get(), stage.renderCamera.Get())
                << "no game camera to go back to";
        }
        run.world.ExpectNoErrors();
    }
}

} // namespace
