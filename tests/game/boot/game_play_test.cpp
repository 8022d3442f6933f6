/*
 * Plays a short song in a simulated GameWorld, mostly with the autoplay tapping, and checks what
 * follows: popups, saved results, logged events, the written report, revival, audio timing and the
 * first view of the ball. A typical test sets the saved flags first, steps until the play scene is
 * up, then steps until a popup shows or the outcome stops being Running. The waits have frame
 * limits, at 60 frames to the second, so a stuck play fails instead of hanging. One test writes a
 * report from a hand-made outcome without playing.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/platform.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/camera.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "game/boot/play_report.h"
#include "game/boot/play_watcher.h"
#include "game/flow/ball_controller.h"
#include "game/flow/end_screens.h"
#include "game/flow/game_play_controller.h"
#include "game/hud/combo_fx.h"
#include "game/hud/text_status_controller.h"
#include "game/menus/music_tab_bar.h"
#include "game/play/level_controller.h"
#include "game/popups/gameplay_revive_popup.h"
#include "game/popups/win_popup.h"
#include "game/state/game_data.h"
#include "toolkit/device/sc_fps_counter.h"
#include "toolkit/ui/canvas_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "game_world.h"

namespace {

using Varnel::UIManager::CanvasManager;
using Varnel::UIManager::eUIName;

constexpr int kShortestSong = 2;
// Song 2 lasts about 70 s: the countdown, the tutorial's stop and the flight
// to the finish fit well inside two minutes of frames.
constexpr int kPlayFrames = 120 * 60;

bool IsOver() {
    return ReadPlayOutcome().result != PlayOutcome::Result::Running;
}

bool IsShowing(eUIName screen) {
    // The validity check comes first so that this can be polled from the first frame on, before a
    // canvas manager exists.
    return CanvasManager::IsInstanceValid() && CanvasManager::Instance()->IsShowing(screen);
}

TEST(GamePlay, AFinishShowsTheGiftTheFirstTimeAndTheResultWithItsStarsAfter) {
    for (const bool claimedBefore : {false, true}) {
        SCOPED_TRACE(claimedBefore);
        GameWorld game({.song = kShortestSong}, Autoplay::Mode::Perfect);
        game.world.AllowError("BalloonExplosion");
        // Set before the first step, because this flag decides which popup the finish brings up.
        GameData::Instance()->SetClaimedFirstGift(claimedBefore);
        ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
        ASSERT_TRUE(game.StepUntil(IsOver, kPlayFrames)) << "the play did not end";
        const eUIName shown = claimedBefore ? eUIName::WinPopup : eUIName::GiftEndLevelPopup;
        ASSERT_TRUE(game.StepUntil([shown] { return IsShowing(shown); }, 5 * 60));
        EXPECT_FALSE(IsShowing(claimedBefore ? eUIName::GiftEndLevelPopup : eUIName::WinPopup));
        if (claimedBefore) {
            // Gives the popup time to bring in its stars, which are counted below only when almost
            // fully opaque.
            game.world.StepSeconds(2.5);
            WinPopup* result = WinPopup::Instance();
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->textScore->text, std::to_string(ReadPlayOutcome().score));
            // A star counts when it has both the lit sprite and an alpha above 0.99, so an unlit
            // or still fading star fails the check for three.
            int lit = 0;
            for (const auto& star : result->musicTabBar->listStar)
                lit += star->sprite == result->musicTabBar->starSpr && star->color.a > 0.99f ? 1 : 0;
            EXPECT_EQ(lit, 3);
        }
        game.world.ExpectNoErrors();
    }
}

TEST(GamePlay, PerfectAutoplayOfARealSongFinishesOnceInEitherModeAndSavesTheResult) {
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "normal");
        GameWorld game({.song = kShortestSong, .hard = hard}, Autoplay::Mode::Perfect);
        // The burst shown at each tap is not in this build yet.
        game.world.AllowError("BalloonExplosion");

        ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
        ASSERT_TRUE(game.StepUntil(IsOver, kPlayFrames)) << "the play did not end";
        // Taken at the moment the play ends. The events are counted after two more seconds, so a
        // finish that ran twice would show up as a second level_end.
        const PlayOutcome outcome = ReadPlayOutcome();
        // The ball flies on (the finish must not run again) under the first-win gift.
        game.world.StepSeconds(2.0);
        EXPECT_TRUE(IsShowing(eUIName::GiftEndLevelPopup));

        EXPECT_EQ(outcome.result, PlayOutcome::Result::Finished);
        EXPECT_EQ(outcome.song, kShortestSong);
        ASSERT_GT(outcome.nodes, 0);
        EXPECT_EQ(outcome.perfect, outcome.nodes);
        EXPECT_EQ(outcome.great + outcome.miss, 0);
        // A perfect tap scores 40, while maxScore counts 36 a node, so maxScore is no upper bound:
        // ten nodes give 400 against 360.
        EXPECT_EQ(outcome.score, 40 * outcome.nodes);
        EXPECT_EQ(outcome.maxScore, 36 * outcome.nodes);
        EXPECT_EQ(outcome.stars, 3);

        const std::vector<nlohmann::ordered_json> ends = GameWorld::Events("level_end");
        // Fatal, because the checks below read the first element.
        ASSERT_EQ(ends.size(), 1u);
        // The success flag is logged as the text True or False, whereas the star count is a
        // number.
        EXPECT_EQ(Param(ends[0], "success"), "True");
        EXPECT_EQ(Param(ends[0], "reason"), "Win");
        EXPECT_EQ(Param(ends[0], "star"), 3);

        GameData* data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->listScoreLevel()[kShortestSong], outcome.score);
        EXPECT_EQ(data->listStarLevel()[kShortestSong], 3);
        EXPECT_TRUE(data->isShowTut()) << "the first tap ends the tutorial";
        EXPECT_EQ(data->ClaimedFirstGift(),
                  EndScreens::IsBuilt(Varnel::UIManager::eUIName::GiftEndLevelPopup))
            << "a first finish ever claims the gift once its popup can show";
        const auto& stats = data->GetLevelPlayInfoData(kShortestSong);
        // Expected to be one in the hard round as well, so the saves of the normal round must not
        // reach it.
        EXPECT_EQ(stats.playCount, 1);
        EXPECT_EQ(stats.victoryCount, 1);
        EXPECT_EQ(outcome.hard, hard);
        EXPECT_EQ(data->isHardMode(), hard);
        game.world.ExpectNoErrors();
    }
}

TEST(GamePlay, MissAutoplayWithLivesLosesThePlayOnceAndReportsTheLoss) {
    GameWorld game({.song = kShortestSong}, Autoplay::Mode::Miss);
    // Without this the play would count as the tutorial's, whose popup revives the player by
    // itself, and the loss would not come.
    GameData::Instance()->SetIsShowTut(true); // a returning player: no tutorial stop
    engine::GameObject* tools = engine::GameObject::Create("CommandLinePlay");
    // The watcher has to outlive the scene change, both to see the play end and because the test
    // reads its report path afterwards.
    engine::Object::DontDestroyOnLoad(tools);
    auto* watcher = tools->AddComponent<PlayWatcher>();
    watcher->reportPath = game.world.dataPath() + "/report.json";
    watcher->quitWhenOver = true;
    // Nobody answers the revive popup: its countdown runs out into the loss.

    ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
    ASSERT_TRUE(game.StepUntil([] { return IsShowing(eUIName::RevivePopup); }, kPlayFrames));
    EXPECT_EQ(ReadPlayOutcome().result, PlayOutcome::Result::Running) << "the offer comes before the loss";
    // The countdown gets six seconds, and it has to lead to the loss with no button pressed.
    ASSERT_TRUE(game.StepUntil(IsOver, 6 * 60)) << "the countdown did not end the play";
    EXPECT_TRUE(
        engine::FindFirstActive<GamePlayController>()->IsGamePlayStatus(GameManager::GamePlayState::lose));
    // Kept from the moment of the loss, before the ad and the result popup take up more frames.
    const PlayOutcome outcome = ReadPlayOutcome();
    // The loss shows an interstitial, then the result popup; the run ends once the ad has closed.
    ASSERT_TRUE(game.StepUntil([] { return IsShowing(eUIName::WinPopup); }, 20 * 60));
    EXPECT_FALSE(IsShowing(eUIName::RevivePopup));
    // The quit request is the last event of the lose path, so the ad's events and the report are
    // looked at after it.
    ASSERT_TRUE(game.StepUntil([] { return engine::PlayerLoop::isQuitRequested(); }, 20 * 60));

    EXPECT_EQ(outcome.result, PlayOutcome::Result::Lost);
    std::vector<std::string> adStates;
    // Other ad formats may log events too, so the interstitial's are picked out. They have to form
    // one complete show in order: requested, shown, closed.
    for (const nlohmann::ordered_json& ad : GameWorld::Events("ads")) {
        if (Param(ad, "ad_format") == "interstitial") {
            adStates.push_back(Param(ad, "ad_state").get<std::string>());
        }
    }
    EXPECT_EQ(adStates, (std::vector<std::string>{"RequestShow", "ShowSuccess", "Close"}));
    const std::vector<nlohmann::ordered_json> impressions = GameWorld::Events("ad_impression");
    // One showing must be counted as one impression, whatever other formats have logged.
    EXPECT_EQ(std::count_if(impressions.begin(), impressions.end(),
                            [](const auto& e) { return Param(e, "ad_format") == "interstitial"; }),
              1);
    EXPECT_EQ(outcome.miss, 3) << "the third expired ring ends the play";
    EXPECT_EQ(outcome.perfect + outcome.great, 0);

    const std::vector<nlohmann::ordered_json> ends = GameWorld::Events("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(Param(ends[0], "success"), "False");
    EXPECT_EQ(Param(ends[0], "reason"), "Lose");
    EXPECT_EQ(Param(ends[0], "miss_count"), 3);

    const auto& stats = GameData::Instance()->GetLevelPlayInfoData(kShortestSong);
    EXPECT_EQ(stats.loseCount, 1);
    EXPECT_EQ(stats.victoryCount, 0);

    // The watcher wrote the report at the end of the lose path and asked the run to end.
    EXPECT_TRUE(engine::PlayerLoop::isQuitRequested());
    std::ifstream file(watcher->reportPath);
    // Parsing throws on a file that is missing or cut short, so this also proves that the report
    // was written completely.
    const nlohmann::json report = nlohmann::json::parse(file);
    EXPECT_EQ(report["result"], "lost");
    EXPECT_EQ(report["song"], kShortestSong);
    EXPECT_EQ(report["miss"], 3);
    EXPECT_EQ(report["nodes"], outcome.nodes);
    // The exact time depends on when the third ring expired, so it just has to be past zero.
    EXPECT_GT(report["songSeconds"].get<double>(), 0.0);
    game.world.ExpectNoErrors();
}

TEST(GamePlay, TheTutorialPlayRevivesByItselfThreeSecondsAfterTheLoss) {
    GameWorld game({.song = kShortestSong}, Autoplay::Mode::Miss); // a first run: the tutorial's play
    ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
    ASSERT_TRUE(game.StepUntil([] { return IsShowing(eUIName::RevivePopup); }, kPlayFrames));
    GameplayRevivePopup* popup = GameplayRevivePopup::Instance();
    // The free revival leaves the player nothing to choose: the notice is shown and the three
    // buttons are hidden.
    EXPECT_TRUE(popup->freeRevive());
    EXPECT_TRUE(popup->textNotiAutoRevive->gameObject()->activeSelf());
    for (const auto* button : {&popup->_reviveButton, &popup->_reviveTicketButton, &popup->_noThanksButton})
        EXPECT_FALSE((*button)->gameObject()->activeSelf());
    // This wait is meant to run out: the popup must still be up after 2.8 seconds. The next wait
    // allows one second more, so together they place the closing between 2.8 and 3.8 seconds.
    EXPECT_FALSE(game.StepUntil([] { return !IsShowing(eUIName::RevivePopup); }, static_cast<int>(2.8 * 60)));
    ASSERT_TRUE(game.StepUntil([] { return !IsShowing(eUIName::RevivePopup); }, 60));
    game.world.StepSeconds(2.0);
    EXPECT_EQ(ReadPlayOutcome().result, PlayOutcome::Result::Running) << "revived, not lost";
    // Reviving does not wipe the misses that led to the loss.
    EXPECT_EQ(LevelController::Instance()->missCount(), 3);
    game.world.ExpectNoErrors();
}

TEST(GamePlay, ARevivedPlayGoesOnFromWhereItWasLost) {
    GameWorld game({.song = kShortestSong}, Autoplay::Mode::Miss);
    GameData::Instance()->SetIsShowTut(true);
    int adsShown = 0;
    // Takes the place of a rewarded ad and reports at once that the reward was earned. The counter
    // shows that one press asks for one ad.
    API::rewardStandIn = [&adsShown](std::function<void(bool)> onClosed, API::ButtonName) {
        ++adsShown;
        onClosed(true);
    };
    ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
    ASSERT_TRUE(game.StepUntil([] { return IsShowing(eUIName::RevivePopup); }, kPlayFrames));
    LevelController* level = LevelController::Instance();
    const float lostAtSec = level->TimeOnSet();
    // The loss must lie well into the song; close to zero, going on from there could not be told
    // from starting over.
    ASSERT_GT(lostAtSec, 1.0f);
    GameplayRevivePopup::Instance()->_reviveButton->Press();
    EXPECT_EQ(adsShown, 1);
    ASSERT_TRUE(game.StepUntil([] { return !IsShowing(eUIName::RevivePopup); }, 60));
    // The autoplay presses continue; the song goes on from the loss, not from the start.
    ASSERT_TRUE(game.StepUntil([&] { return level->TimeOnSet() > lostAtSec + 0.5f; }, 10 * 60));
    // The wait stops at the first frame more than half a second past the loss, so a clock found
    // two seconds past it would have jumped ahead.
    EXPECT_LT(level->TimeOnSet(), lostAtSec + 2.0f);
    EXPECT_EQ(ReadPlayOutcome().result, PlayOutcome::Result::Running);
    EXPECT_TRUE(GamePlayController::Instance()->IsGamePlayStatus(GameManager::GamePlayState::playing));
    game.world.ExpectNoErrors();
}

// Sound cards keep their own time; SDL's dummy output runs several percent
// off. The song must still sound where the clock lights the steps, through
// the first-run tutorial's stop and resume too.
TEST(GamePlay, TheSongStaysOnTheLevelClockOnADeviceThatRunsFastOrSlow) {
    // One device runs five percent fast, the other three percent slow. Uncorrected, five percent
    // over a song of about 70 seconds would add up to 3.5 seconds, against the 10 milliseconds
    // allowed below.
    for (const double rate : {1.05, 0.97}) {
        SCOPED_TRACE(rate);
        GameWorld game({.song = kShortestSong}, Autoplay::Mode::Perfect);
        // Installed before the first step, so that the song plays at the altered rate from its
        // beginning.
        engine::VirtualAudioDevice::Install()->SetClockRate(rate);
        engine::GameObject* tools = engine::GameObject::Create("CommandLinePlay");
        engine::Object::DontDestroyOnLoad(tools);
        // Used here just to measure the drift, so it gets no report path and no order to quit.
        auto* watcher = tools->AddComponent<PlayWatcher>();
        game.world.AllowError("BalloonExplosion");

        ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
        ASSERT_TRUE(game.StepUntil(IsOver, kPlayFrames)) << "the play did not end";

        const PlayOutcome outcome = ReadPlayOutcome();
        EXPECT_EQ(outcome.result, PlayOutcome::Result::Finished);
        EXPECT_EQ(outcome.perfect, outcome.nodes);
        EXPECT_LT(watcher->maxAudioDriftSec(), 0.010);
        EXPECT_EQ(game.world.log().Count(engine::LogLevel::Warning, "off the clock"), 0)
            << "steered, never seeking";
        game.world.ExpectNoErrors();
    }
}

TEST(PlayReport, WritesEveryFieldOfTheOutcomeAsOneJsonObject) {
    // A bare engine world is enough, as the report needs nothing but a folder to write to.
    engine::testing::World world;
    PlayOutcome outcome;
    outcome.song = 7;
    outcome.hard = true;
    outcome.result = PlayOutcome::Result::Lost;
    outcome.score = 130;
    outcome.maxScore = 360;
    outcome.stars = 1;
    outcome.perfect = 3;
    outcome.great = 1;
    outcome.miss = 3;
    outcome.nodes = 10;
    outcome.frames = 900;
    outcome.songSeconds = 9.5;
    outcome.wallSeconds = 0.25;
    const std::string path = world.dataPath() + "/report.json";
    ASSERT_TRUE(WritePlayReport(path, outcome));

    std::ifstream file(path);
    // The ordered type keeps the keys as they stand in the file. The plain json type would sort
    // them, and the comparison could not show the written order.
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(file);
    EXPECT_EQ(report.dump(), R"({"song":7,"hard":true,"result":"lost","score":130,"maxScore":360,"stars":1,)"
                             R"("perfect":3,"great":1,"miss":3,"nodes":10,"frames":900,"songSeconds":9.5,)"
                             R"("wallSeconds":0.25})");

    // The parent folders do not exist, so the write has to return false and log an error instead
    // of creating them.
    EXPECT_FALSE(WritePlayReport(world.dataPath() + "/no/such/folder/report.json", outcome));
    // Allowing the error after it was logged is early enough, because ExpectNoErrors is what
    // weighs the log.
    world.AllowError("Report: cannot write");
    world.ExpectNoErrors();
}

} // namespace

namespace {

TEST(GamePlay, TheCountdownShowsTheBallOnItsTrackFromItsFirstFrame) {
    GameWorld game({.song = kShortestSong});
    using Varnel::UIManager::CanvasManager;
    using Varnel::UIManager::eUIName;
    ASSERT_TRUE(game.StepUntil(
        [] {
            return LevelController::IsInstanceValid() && CanvasManager::IsInstanceValid() &&
                   CanvasManager::Instance()->IsShowing(eUIName::CountDownPopup);
        },
        20 * 60));
    // One step more, so that the scene has run a frame with the countdown up before the ball and
    // camera are read.
    game.world.Step();
    LevelController* level = LevelController::Instance();
    // Fatal, since the positions below are meant to be those from before the start.
    ASSERT_FALSE(level->startGame) << "still counting down";
    EXPECT_NE(engine::FindObjectOfType<SC_FPSCounter>(), nullptr) << "the play scene sets the render scale";
    EXPECT_EQ(engine::Application::targetFrameRate(), SC_FPSCounter::kTargetFrameRate);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 ball = level->ball->position();
    // Viewport coordinates run from 0 to 1 across the screen, and z is the distance in front of
    // the camera. The tolerances accept x from 0.25 to 0.75 and y from 0.15 to 0.85.
    const engine::Vector3 onScreen = camera->WorldToViewportPoint(ball);
    EXPECT_GT(onScreen.z, 0.0f) << "in front of the camera";
    EXPECT_NEAR(onScreen.x, 0.5f, 0.25f);
    EXPECT_NEAR(onScreen.y, 0.5f, 0.35f);
    // A ball can be centred on screen and still be far off, which the viewport check does not
    // notice, so the distance is limited too.
    EXPECT_LT((camera->transform()->position() - ball).magnitude(), 20.0f);
}

// The level is built with its song's clip and its start puts the song on again: one stream
// of the file must serve, not a second one opened in the countdown's first frame.
TEST(GamePlay, TheLevelStartOpensOneStreamOfItsSong) {
    GameWorld game({.song = kShortestSong});
    ASSERT_TRUE(game.StepUntil(
        [] {
            return LevelController::IsInstanceValid() && CanvasManager::IsInstanceValid() &&
                   CanvasManager::Instance()->IsShowing(eUIName::CountDownPopup);
        },
        20 * 60));
    game.world.Step();
    // Read after the countdown has come up, by which time both the building of the level and its
    // start have had their chance to open the file.
    const engine::AudioSource* music = LevelController::Instance()->audioSource.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip(), nullptr);
    // Fatal, because the number of streams says something only about a clip that is streamed.
    ASSERT_TRUE(music->clip()->isStreamed());
    EXPECT_EQ(music->clip()->streamsOpened(), 1);
}

} // namespace

namespace {

// Whether the screen point lies in the rectangle, grown by margin pixels.
bool IsInside(engine::Vector3 point, const engine::Vector3 (&corners)[4], float margin) {
    // Corner 0 is the lower left and corner 2 the upper right, which is enough for an upright
    // rectangle. A point exactly on the grown edge counts as outside.
    return point.x > corners[0].x - margin && point.x < corners[2].x + margin &&
           point.y > corners[0].y - margin && point.y < corners[2].y + margin;
}

TEST(GamePlay, TapLabelsNeverShowUnderTheComboCounter) {
    using Corvantis::Scripts::GamePlay::ComboFxScripts::ComboFx;
    GameWorld game({.song = kShortestSong}, Autoplay::Mode::Perfect);
    int labelsSeen = 0;
    // The condition serves as a probe that runs each frame. Its result is ignored, because
    // reaching the frame limit is no failure in itself; the count after the loop decides.
    game.StepUntil(
        [&] {
            const engine::Camera* camera = engine::Camera::main();
            ComboFx* fx = ComboFx::IsInstanceValid() ? ComboFx::Instance() : nullptr;
            if (camera == nullptr || fx == nullptr || !fx->_rectTransform ||
                fx->_canvasGroup->alpha <= 0.0f) {
                // Returning false skips this frame and goes on stepping: without a camera or a
                // visible counter there is nothing to compare.
                return false;
            }
            engine::Vector3 counter[4];
            // The corners are used as screen pixels, the same space into which each label's world
            // position is converted below.
            fx->_rectCountCombo->GetWorldCorners(counter);
            for (const TextStatusController* label : engine::FindObjectsOfType<TextStatusController>()) {
                // Counts sightings and not labels: one label that stays for 30 frames adds 30.
                ++labelsSeen;
                const engine::Vector3 at = camera->WorldToScreenPoint(label->transform()->position());
                // The margin widens the counter by 40 pixels on each side, because a label is
                // tested by its position alone and its text reaches beyond that point.
                EXPECT_FALSE(IsInside(at, counter, 40.0f))
                    << "label at " << at.x << ", " << at.y << " under the counter " << counter[0].x << ", "
                    << counter[0].y << " to " << counter[2].x << ", " << counter[2].y;
            }
            // Stops once there are enough sightings, or at the first failure, so that one
            // overlapping label does not repeat its message frame after frame.
            return labelsSeen > 200 || ::testing::Test::HasFailure();
        },
        40 * 60);
    // Guards against passing with nothing checked, as would happen if the counter or the labels
    // did not appear.
    EXPECT_GT(labelsSeen, 50) << "the play showed its labels while the counter was up";
}

} // namespace
