/*
 * Plays levels from start to end or to a chosen moment and checks how LevelController, its judge,
 * the rings and the ball act together. A test picks RunOptions and level data, and run.Play starts
 * the level and returns its controller. RunUntil then advances to an absolute song time, so its
 * calls must go upward, while Frames advances by a number of frames. Taps come from run.Tap or an
 * injected key, and results are read from the controller, its judge and what the run recorded,
 * such as HUD score and lost icons. Nodes are counted from 0 and are not step indexes: in normal
 * mode node 0 is step 2.
 */
#include "engine/core/platform.h"
#include "engine/input/input.h"
#include "engine/objects/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/window/clipboard.h"
#include "services/java_bridge/android_stand_in.h"

#include "game/config/game_config.h"
#include "game/level/level_file.h"
#include "game/play/ball_body.h"
#include "game/play/dictionary_controller.h"
#include "game/play/level_controller.h"
#include "game/play/line_controller.h"
#include "game/play/ring_zoom.h"
#include "game/play/step_controller.h"
#include "toolkit/device/vibration_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "play_run.h"

namespace {

using playtest::EvenLevel;
using playtest::PlayRun;
using playtest::RunOptions;

// Steps every 0.5 s from 0 to 6 s. Normal mode makes nodes of the steps at
// 1.0, 2.5, 4.0 and 5.5 s; hard mode of those at 0.5, 1.5, ... 5.5 s.
LevelData TestLevel() {
    // The node times follow from a spacing of 0.8 s in normal mode and 0.3 s in hard mode. Normal:
    // from 0.0 s the first step far enough away is 1.0 s, then the search restarts at 1.5 s and
    // ends at 2.5 s. Hard: 0.5 s, then from 1.0 s to 1.5 s. The step at 6.0 s begins a search that
    // finds nothing.
    return EvenLevel(13, 0.5f);
}

TEST(LevelController, BuildsNodesAndMaximumScoreForTheMode) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "normal");
        PlayRun run(RunOptions{.hardMode = hard});
        LevelController& level = run.Play(TestLevel());
        // These are step indexes, so 2 stands for the step at 1.0 s.
        const std::vector<int> expected =
            hard ? std::vector<int>{1, 3, 5, 7, 9, 11} : std::vector<int>{2, 5, 8, 11};
        std::vector<int> steps;
        for (const NodeInfo& node : level.listNode()) {
            steps.push_back(node.nodeID);
        }
        EXPECT_EQ(steps, expected);
        // The maximum counts 36 per node, giving 144 for four nodes and 216 for six. It is a
        // separate figure from the 40 points that a Perfect scores.
        EXPECT_EQ(run.maxScore, static_cast<int>(expected.size()) * 36);
        run.world.ExpectNoErrors();
    }
}

TEST(LevelController, JudgesEachTapByTheRingsTiming) {
    // One row is one play: taps at ascending song times, then the totals expected at the time in
    // until. The field missOn is the number of lives left, starting from 3, whereas miss is the
    // number of misses so far.
    struct Case {
        const char* name;
        bool hard;
        std::vector<float> taps; // song times
        float until;
        int perfect, great, miss, score, combo, missOn;
    };
    // A Perfect gives 40 points and a Great 10, so two Perfects and a Great make 90. The combo
    // counts Perfects and falls to 0 on a Great or a miss. In the row with a tap at 1.22 s that
    // tap costs nothing: the single miss is the ring expiring at 1.25 s.
    const Case cases[] = {
        // Normal mode, first node at 1.0 s.
        {"pink ring half a second early is a Great", false, {0.5f}, 0.6f, 0, 1, 0, 10, 0, 3},
        {"green ring just before the beat is a Perfect", false, {0.9f}, 0.95f, 1, 0, 0, 40, 1, 3},
        {"a late tap inside the window is still a Perfect", false, {1.18f}, 1.19f, 1, 0, 0, 40, 1, 3},
        {"past +0.2 s the node is gone and the ring expires once", false, {1.22f}, 1.3f, 0, 0, 1, 0, 0, 2},
        // Second node at 2.5 s: taps before 1.75 s are not for it.
        {"a tap before the midpoint changes nothing", false, {0.9f, 1.7f, 2.4f}, 2.45f, 2, 0, 0, 80, 2, 3},
        {"a Great breaks the combo", false, {0.9f, 2.4f, 3.5f}, 3.55f, 2, 1, 0, 90, 0, 3},
        // Hard mode, first node at 0.5 s, ring expiring at 0.65 s.
        {"hard mode: the ring expires at +0.15 s", true, {}, 0.67f, 0, 0, 1, 0, 0, 2},
        {"hard mode: a tap on the red ring is a second miss", true, {0.68f}, 0.69f, 0, 0, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives must be on for missOn to fall with the misses.
        PlayRun run(RunOptions{.hardMode = c.hard, .lives = true});
        // The vibrator record and the manager are set up before the level starts. The size check
        // below needs the record to hold this play's calls and no others.
        services::AndroidStandIn::Install();
        engine::GameObject::Create("Vibration")->AddComponent<Varnel::VibrationManager>();
        LevelController& level = run.Play(TestLevel());
        // Only the growth of this counter is checked, so a total carried in from before the play
        // does not matter.
        const int perfectBefore = run.data->countPerfect();
        for (float t : c.taps) {
            run.RunUntil(t);
            run.Tap();
        }
        run.RunUntil(c.until);
        EXPECT_EQ(level.perfectCount(), c.perfect);
        EXPECT_EQ(level.greatCount(), c.great);
        EXPECT_EQ(level.missCount(), c.miss);
        // The score is read twice, as the HUD was given it and as the judge holds it, so a change
        // that never reaches the HUD fails here.
        EXPECT_EQ(run.hudScore, c.score);
        EXPECT_EQ(level.judge.score, c.score);
        EXPECT_EQ(level.ComboCount(), c.combo);
        EXPECT_EQ(level.missOn(), c.missOn);
        EXPECT_EQ(run.data->countPerfect() - perfectBefore, c.perfect);
        // A Perfect buzzes hard (150 ms), a Great lightly (50 ms), a miss not at all.
        std::vector<std::int64_t> buzzes;
        for (const services::VibratorCall& call : services::AndroidStandIn::vibratorCalls()) {
            buzzes.push_back(call.durationMs);
        }
        EXPECT_EQ(std::count(buzzes.begin(), buzzes.end(), 150), c.perfect);
        EXPECT_EQ(std::count(buzzes.begin(), buzzes.end(), 50), c.great);
        // Together with the two counts above, the total rules out a buzz of any other length.
        EXPECT_EQ(buzzes.size(), static_cast<std::size_t>(c.perfect + c.great));
        run.world.ExpectNoErrors();
    }
}

TEST(LevelController, AuthoringCopiesStepTimesAndTapMarksToTheClipboard) {
    PlayRun run;
    LevelData data = EvenLevel(4, 0.5f);
    data.steps[1].circlePoint = true;
    data.steps[3].circlePoint = true;
    LevelController& level = run.Play(data);
    // Both calls end each entry with a comma, the last one included, and the second replaces the
    // clipboard text. GetCurrentTap writes "tap" for a step with circlePoint set, here steps 1 and
    // 3, and "x" for the others.
    level.CopyListToClipBoard();
    EXPECT_EQ(engine::Clipboard::GetText(), "0,0.5,1,1.5,");
    level.GetCurrentTap();
    EXPECT_EQ(engine::Clipboard::GetText(), "x,tap,x,tap,");
    run.world.ExpectNoErrors();
}

TEST(LevelController, IgnoredEarlyTapLeavesTheNodePendingAndItsRingShown) {
    PlayRun run;
    LevelController& level = run.Play(TestLevel());
    run.RunUntil(0.9f);
    run.Tap();
    run.RunUntil(1.7f);
    run.Tap();
    // The list numbers nodes from 1, so 2 is the second node, the one whose ring is RingOfNode(1).
    // The 40 points below come from the tap at 0.9 s alone.
    EXPECT_EQ(level.judge.listTempNodeId, std::vector<int>{2});
    EXPECT_TRUE(run.RingOfNode(1)->gameObject()->activeSelf());
    EXPECT_EQ(level.judge.score, 40);
}

// The sample times sit close around each limit of the node at 2.5 s: 1.48 and 1.52 s around the
// opening at 1.5 s, 2.68 and 2.72 s around the node's removal at 2.7 s, and 2.76 s just after the
// ring expires at 2.75 s. A window moved by more than a few hundredths of a second breaks one of
// them.
TEST(LevelController, OpensEachRingASecondAheadAndDropsItsNodeAfterTheBeat) {
    PlayRun run;
    LevelController& level = run.Play(TestLevel());
    // Second node at 2.5 s.
    run.RunUntil(1.48f);
    EXPECT_FALSE(run.RingOfNode(1)->gameObject()->activeSelf());
    run.RunUntil(1.52f);
    EXPECT_TRUE(run.RingOfNode(1)->gameObject()->activeSelf());
    EXPECT_EQ(run.RingOfNode(1)->color(), RingZoom::PinkColor());
    run.RunUntil(2.35f);
    EXPECT_EQ(run.RingOfNode(1)->color(), engine::Color::green());
    run.RunUntil(2.68f);
    EXPECT_EQ(level.judge.listTempNodeId, std::vector<int>{2});
    run.RunUntil(2.72f);
    EXPECT_TRUE(level.judge.listTempNodeId.empty());
    EXPECT_TRUE(run.RingOfNode(1)->gameObject()->activeSelf()) << "the ring outlives the node by 0.05 s";
    run.RunUntil(2.76f);
    EXPECT_FALSE(run.RingOfNode(1)->gameObject()->activeSelf());
    // Red is set on expiry and can still be read from the ring after it has been hidden.
    EXPECT_EQ(run.RingOfNode(1)->color(), engine::Color::red());
}

TEST(LevelController, ThirdMissLosesThePlayOnceOnTheNextFrame) {
    PlayRun run(RunOptions{.hardMode = true, .lives = true});
    LevelController& level = run.Play(TestLevel());
    // Node 0 expires (0.65 s) and its red ring is tapped: two misses. Node 1
    // expires at 1.65 s, the last life; a tap in that same frame hits its red
    // ring again before the loss has run.
    run.RunUntil(0.68f);
    run.Tap();
    run.RunUntil(1.66f);
    // The third miss has used up the lives, but the loss has not run yet, so the tap below still
    // goes through judging.
    ASSERT_EQ(level.missOn(), 0);
    EXPECT_TRUE(level.startGame) << "the loss waits for the next frame";
    run.Tap();
    // Misses go on being counted after the lives have reached 0. The lost icons further down show
    // the same from the other side: 2, 1, 0 and again 0, never below.
    EXPECT_EQ(level.missCount(), 4);
    run.Frames(3);

    EXPECT_FALSE(level.startGame);
    EXPECT_FALSE(level.canTap);
    // Two misses happened with no life left, yet the popup may open only once.
    EXPECT_EQ(run.revivePopups, 1);
    EXPECT_EQ(level._reviveCount, 1);
    // Two of six nodes passed: the second quarter.
    EXPECT_EQ(level._listRevive, "2");
    // A node is listed once however many misses it caused: four misses, two entries.
    EXPECT_EQ(level.judge._listMissNode, "0,1");
    EXPECT_EQ(run.lostIcons, (std::vector<int>{2, 1, 0, 0}));
    // The song clock has to stand still after the loss, whatever number of frames goes by.
    const float frozen = level.TimeOnSet();
    run.Frames(10);
    EXPECT_EQ(level.TimeOnSet(), frozen);
    EXPECT_TRUE(level.rgb->isKinematic);
    run.world.ExpectNoErrors();
}

TEST(LevelController, ReviveRestoresBallAndLivesAndHidesTheOpenRings) {
    PlayRun run(RunOptions{.hardMode = true, .lives = true});
    LevelController& level = run.Play(TestLevel());
    // Nodes 0 to 2 expire untapped (0.65, 1.65, 2.65 s); node 3's ring
    // (3.5 s) opened at 2.5 s and is showing at the loss.
    run.RunUntil(2.66f);
    // The loss runs a frame after the third miss, so the level is still going when RunUntil
    // returns.
    run.Frames(2);
    ASSERT_FALSE(level.startGame);
    ASSERT_TRUE(run.RingOfNode(3)->gameObject()->activeSelf());
    // Position and stored velocity are taken at the loss. Revive must bring back exactly these,
    // wherever the ball has gone in the meantime.
    const engine::Vector3 lostAt = level.ball->localPosition();
    const engine::Vector3 velocity = level.status.veloBall;
    // The ball travels at 4 units per second and the loss adds a push of 5, so the speed should be
    // about 9; 0.01 is left for rounding.
    EXPECT_GT(velocity.magnitude(), 4.0f + 5.0f - 0.01f) << "pushed on along its travel";

    level.ball->SetLocalPosition(engine::Vector3(0.0f, -50.0f, 0.0f)); // fell meanwhile
    level.Revive();
    EXPECT_TRUE(level.startGame);
    EXPECT_TRUE(level.isRevive);
    EXPECT_EQ(level.missOn(), 3);
    EXPECT_EQ(run.iconResets, 1);
    // One entry means one pause call, made with true, during the whole loss and revival.
    EXPECT_EQ(run.pauses, std::vector<bool>{true});
    EXPECT_EQ(level.ball->localPosition(), lostAt);
    EXPECT_EQ(level.rgb->velocity, velocity);
    EXPECT_FALSE(level.rgb->isKinematic);
    EXPECT_FALSE(run.RingOfNode(3)->gameObject()->activeSelf());

    // The hidden ring is neither scored nor missed; the next one plays as usual.
    run.RunUntil(3.45f);
    // With its ring showing, a tap 0.05 s before node 3 would be a Perfect, and an untapped ring
    // would expire at 3.65 s. At 3.7 s neither has happened: the score is still 0 and the misses
    // are still 3.
    run.Tap();
    run.RunUntil(3.7f);
    EXPECT_EQ(level.missCount(), 3);
    EXPECT_EQ(level.judge.score, 0);
    // Node 4 is at 4.5 s and its ring opened at 3.5 s, after the revival, so it is green by now
    // and the tap counts.
    run.RunUntil(4.42f);
    run.Tap();
    EXPECT_EQ(level.perfectCount(), 1);
    EXPECT_EQ(level.missOn(), 3);
    run.world.ExpectNoErrors();
}

TEST(LevelController, LastRingStillExpiresAfterTheLastStepIsLit) {
    // The last node is the last step: every step is lit at 5.5 s, its ring
    // expires at 5.75 s.
    PlayRun run;
    LevelController& level = run.Play(EvenLevel(12, 0.5f));
    ASSERT_EQ(level.listNode().back().nodeID, 11);
    run.RunUntil(5.8f);
    // The index is one past the last step once all 12 are lit. The rings are settled separately,
    // which is why the judge is asked as well.
    EXPECT_EQ(level.indexStep, 12);
    EXPECT_EQ(level.missCount(), 4);
    EXPECT_TRUE(level.judge.IsAllResolved());
    EXPECT_FALSE(level.rgb->isPathDriven) << "the ball flies on its own after the last step";
}

TEST(LevelController, LivesOffOnlyCountMisses) {
    PlayRun run(RunOptions{.lives = false});
    LevelController& level = run.Play(TestLevel());
    // The last of the four rings expires at 5.75 s, so by 6.0 s all have been missed. With lives
    // on, the third would have ended the play.
    run.RunUntil(6.0f);
    EXPECT_EQ(level.missCount(), 4);
    EXPECT_EQ(level.missOn(), 3);
    EXPECT_TRUE(run.lostIcons.empty());
    EXPECT_EQ(run.revivePopups, 0);
    EXPECT_TRUE(level.startGame);
}

TEST(LevelController, BallFollowsThePathWithItsTravelAsVelocity) {
    PlayRun run;
    LevelController& level = run.Play(TestLevel());
    run.RunUntil(1.0f);
    const float t = level.TimeOnSet();
    // Path points are 0.02 s apart and the ball moves 4 units per second, 0.08 per point. The cast
    // drops the part between points, as the ball sits on whole points at normal speed: 1.01 s
    // gives point 50 and x = 4.0.
    EXPECT_NEAR(level.ball->localPosition().x, 4.0f * 0.02f * static_cast<float>(static_cast<int>(t / 0.02f)),
                1e-3f);
    EXPECT_NEAR(level.rgb->velocity.x, 4.0f, 1e-2f);
    EXPECT_TRUE(level.rgb->isPathDriven);
}

TEST(LevelController, FirstTapOfTheTutorialIsJudgedOnceTapsAreLetIn) {
    PlayRun run;
    // The flag is cleared before Play so that the level starts with its tutorial still to be
    // shown.
    run.data->SetIsShowTut(false);
    int tutorialTaps = 0;
    LevelController& level = run.Play(TestLevel());
    level.links.onTutorialTap = [&tutorialTaps] { ++tutorialTaps; };
    run.RunUntil(0.9f);
    ASSERT_FALSE(level.canTap) << "rings opened during the tutorial keep taps out";
    run.Tap();
    EXPECT_FALSE(run.data->isShowTut());
    EXPECT_EQ(tutorialTaps, 0);

    level.canTap = true; // the tutorial's stop lets taps in
    // No time passes between the refused tap and this one, so canTap is the only difference. The
    // ring is green at 0.9 s, which makes this tap a Perfect as well as the end of the tutorial.
    run.Tap();
    EXPECT_TRUE(run.data->isShowTut());
    EXPECT_EQ(tutorialTaps, 1);
    EXPECT_EQ(level.perfectCount(), 1);
    run.world.ExpectNoErrors();
}

TEST(LevelController, ClockNeedsStepsAndRingsNeedThePath) {
    {
        PlayRun run;
        LevelController& level = run.Play(EvenLevel(0, 0.5f));
        // Without steps the clock must stay at 0 even though frames go by.
        run.Frames(30);
        EXPECT_EQ(level.TimeOnSet(), 0.0f);
    }
    {
        // The path ends at 1.2 s: the first ring opened, the second (1.5 s) never does.
        LevelData short_ = TestLevel();
        // 61 points at 0.02 s reach from 0 to 1.2 s. That covers the first ring's opening but not
        // the second's at 1.5 s, so indexNode stops at 1.
        short_.line.resize(61);
        PlayRun run;
        LevelController& level = run.Play(short_);
        run.RunUntil(3.0f);
        EXPECT_EQ(level.judge.indexNode, 1);
        EXPECT_FALSE(run.RingOfNode(1)->gameObject()->activeSelf());
        EXPECT_FALSE(level.rgb->isPathDriven);
    }
}

TEST(LevelController, HomeDemoLightsStepsFromTheModesPaletteAndStartsOver) {
    // The content path has to be set before the level resource is loaded.
    engine::Application::SetContentPath(RINGSTEP_CONTENT_DIR);
    const std::optional<LevelData> home = LoadLevelResource("Levels/LevelHome");
    ASSERT_TRUE(home.has_value());
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "normal");
        PlayRun run(RunOptions{.hardMode = hard});
        LevelController& level = run.Play(*home);
        // The demo has no nodes, so there are no rings to judge and only the steps' lighting is at
        // work.
        EXPECT_EQ(level.judge.nodeCount(), 0);
        const int steps = static_cast<int>(home->listTimeStep.size());
        // Every step lit once, then the clock jumps back to 0.
        float last = 0.0f;
        bool isRestarted = false;
        // The frame limit turns a clock that never restarts into a failed assertion instead of an
        // endless loop.
        for (int frame = 0; frame < 3000 && !isRestarted; ++frame) {
            run.Frames(1);
            // The comparison comes before last is updated. A time lower than the previous frame's
            // is the sign of the restart.
            isRestarted = level.TimeOnSet() < last;
            last = level.TimeOnSet();
        }
        ASSERT_TRUE(isRestarted);
        EXPECT_LT(level.indexStep, 2);
        const std::vector<engine::Color>& palette =
            hard ? LevelController::listColorHot : LevelController::listColorCold;
        // The steps keep the colour they were lit with across the restart, so all of them can be
        // checked afterwards.
        for (int i = 0; i < steps; ++i) {
            const engine::Color lit =
                level.dictionaryController->GetStepControllerScript(i)->meshModel->material()->color();
            EXPECT_NE(std::find(palette.begin(), palette.end(), lit), palette.end()) << "step " << i;
        }
        run.world.ExpectNoErrors();
    }
}

// Plays a whole song by the Z key, 0.1 s before every node or, for a node
// whose ring is not green yet by then (one less than a second into the song),
// as soon as it turns green; and checks that it ends with every node Perfect.
void ExpectAutoplayAllPerfect(const LevelData& song, RunOptions options) {
    PlayRun run(options);
    LevelController& level = run.Play(song);
    const int nodes = level.judge.nodeCount();
    // A song without nodes would meet every check below with zeros. A failed assertion leaves this
    // function only, and the caller goes on with its next song.
    ASSERT_GT(nodes, 0);

    int tapped = 0;
    bool isKeyDown = false;
    const int stepCount = static_cast<int>(song.listTimeStep.size());
    // Both conditions are needed because the last ring can still be open when the last step is
    // lit. The frame limit ends a run that never gets there.
    for (int frame = 0; frame < 100000 && !(level.indexStep >= stepCount && level.judge.IsAllResolved());
         ++frame) {
        // The key is released one frame after it went down, so the next press is a new one. Two
        // presses are therefore at least two frames apart.
        if (isKeyDown) {
            engine::Input::InjectKeyUp(engine::KeyCode::Z);
            isKeyDown = false;
        } else if (tapped < nodes && level.TimeOnSet() + 0.02f >= level.judge.NodeTime(tapped) - 0.1f &&
                   run.RingOfNode(tapped)->color() == engine::Color::green()) {
            // For a node at 2.5 s the press comes from 2.38 s on: 0.02 s is added to the clock
            // because the key is acted on in the frame that runs next. The test for green holds
            // the press back when the ring opened late, since a tap on pink would be a Great.
            engine::Input::InjectKeyDown(engine::KeyCode::Z);
            isKeyDown = true;
            ++tapped;
        }
        run.Frames(1);
    }
    run.Frames(1);
    EXPECT_EQ(level.indexStep, stepCount);
    EXPECT_EQ(level.perfectCount(), nodes);
    EXPECT_EQ(level.greatCount(), 0);
    EXPECT_EQ(level.missCount(), 0);
    EXPECT_EQ(level.judge.score, 40 * nodes);
    EXPECT_EQ(run.hudScore, 40 * nodes);
    // A combo equal to the number of nodes shows that no Great or miss came in between, which the
    // score alone would not tell.
    EXPECT_EQ(level.ComboCount(), nodes);
    EXPECT_FALSE(level.rgb->isPathDriven) << "the ball flies on after the last step";
    run.world.ExpectNoErrors();
}

TEST(LevelController, AutoplayedSongsEndWithEveryNodePerfect) {
    // Input must be installed before any key is injected, since these songs are played by key and
    // not by run.Tap.
    engine::Input::Install();
    engine::Application::SetContentPath(RINGSTEP_CONTENT_DIR);
    for (int id = 0; id < 33; ++id) {
        const std::string path = "Levels/MusicSong_" + std::to_string(id);
        SCOPED_TRACE(path);
        const std::optional<LevelData> song = LoadLevelResource(path);
        ASSERT_TRUE(song.has_value());
        // With lives on, a third miss would stop the song, so a badly judged run cannot reach the
        // end unnoticed. Song 0 is played a second time in hard mode.
        ExpectAutoplayAllPerfect(*song, RunOptions{.lives = true});
        if (id == 0) {
            ExpectAutoplayAllPerfect(*song, RunOptions{.hardMode = true, .lives = true});
        }
    }
}

} // namespace

namespace {

TEST(LevelController, SetUpShowsTheSelectedStepSkinsModelAndTubeSkin) {
    // The test level gets one short tube of two points, so that there is exactly one line
    // controller to look at.
    const LevelData base = [] {
        LevelData level = TestLevel();
        level.tubes.push_back(LevelTube{.points = {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 2)}});
        return level;
    }();
    struct Case {
        int stepSkin;
        int tubeSkin;
    };
    // This is kept across the cases and filled by the one with step skin 0, which therefore has to
    // come first.
    std::shared_ptr<engine::Mesh> plainPad;
    for (const Case& c : {Case{0, 1}, Case{4, 3}, Case{8, 6}}) {
        SCOPED_TRACE(c.stepSkin);
        PlayRun run;
        run.world.AllowError("Set Skin ống");
        // The configuration and both selections are in place before Play, because the level picks
        // its skins while it is being set up.
        GameConfig* config = engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        run.data->SetStepSelectedID(c.stepSkin);
        run.data->SetTubeSelectedID(c.tubeSkin);
        LevelController& level = run.Play(base);

        // Each child of parentBac must be a step, as the component is used without a null check.
        for (int i = 0; i < level.parentBac->childCount(); ++i) {
            const StepController* step = level.parentBac->GetChild(i)->GetComponent<StepController>();
            ASSERT_GT(step->listMeshModel.size(), static_cast<std::size_t>(c.stepSkin));
            EXPECT_EQ(step->meshModel.Get(), step->listMeshModel[static_cast<std::size_t>(c.stepSkin)].Get());
            int shown = 0;
            for (const auto& model : step->listMeshModel) {
                shown += model->gameObject()->activeSelf() ? 1 : 0;
            }
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(step->meshModel->sharedMaterial(), config->GetStepMaterial(c.stepSkin));
            // The chosen model is moved to the front of the children. Burst must keep index 4
            // whichever model that is.
            EXPECT_EQ(step->transform()->GetChild(4)->name(), "Burst")
                << "a tap's burst stays the fifth child";
        }
        const std::shared_ptr<engine::Mesh> pad = level.parentBac->GetChild(0)
                                                      ->GetComponent<StepController>()
                                                      ->meshModel->GetComponent<engine::MeshFilter>()
                                                      ->sharedMesh;
        if (c.stepSkin == 0) {
            plainPad = pad;
        } else {
            EXPECT_NE(pad, plainPad) << "a skin above 0 has a model of its own";
        }

        // The size is asserted first because front() on an empty list is undefined.
        ASSERT_EQ(level.listLineController.size(), 1u);
        const SplineSkinData::SkinData& skin =
            config->SplineSkinData->skinData[static_cast<std::size_t>(c.tubeSkin)];
        const engine::Transform* tube = level.listLineController.front()->transform();
        // The skin's material is looked for on child 1, the place of the first cap in a tube with
        // its body at 0.
        EXPECT_EQ(tube->GetChild(1)->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
                  skin.skinMaterial.Get());
        run.world.ExpectNoErrors();
    }
}

} // namespace
