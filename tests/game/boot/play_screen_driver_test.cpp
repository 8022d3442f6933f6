/*
 * Starts a song, reads the play screen through json dumps of the UI, then pauses the play with a
 * scripted click and reads the screen again. FindObject picks an entry out of a dump by its path
 * and ExpectOnCanvas checks where it lies. A dump is a snapshot, so the state after the click
 * needs a second one.
 */
#include "engine/driver/script_runner.h"
#include "engine/driver/ui_dump.h"
#include "engine/time/time.h"

#include "game/play/level_controller.h"

#include <gtest/gtest.h>

#include "game_world.h"

namespace {

constexpr int kShortestSong = 2;

// Returns a pointer into the caller's dump, so the dump must outlive it and must not be a
// temporary. The result is nullptr when no canvas lists the path, which the test also uses to show
// that a button is absent.
const nlohmann::ordered_json* FindObject(const nlohmann::ordered_json& dump, const std::string& path) {
    for (const nlohmann::ordered_json& canvas : dump["canvases"]) {
        for (const nlohmann::ordered_json& object : canvas["objects"]) {
            if (object["path"] == path) {
                return &object;
            }
        }
    }
    return nullptr;
}

// The rect lies inside the reference canvas and has a size.
void ExpectOnCanvas(const nlohmann::ordered_json& object) {
    const nlohmann::ordered_json& rect = object["rect"];
    EXPECT_GT(rect["width"].get<double>(), 0.0);
    EXPECT_GT(rect["height"].get<double>(), 0.0);
    EXPECT_GE(rect["x"].get<double>(), 0.0);
    EXPECT_GE(rect["y"].get<double>(), 0.0);
    // The far edges may touch the border of the 1080 by 1920 canvas: a width of 100 passes at x
    // 980 and fails at x 981.
    EXPECT_LE(rect["x"].get<double>() + rect["width"].get<double>(), 1080.0);
    EXPECT_LE(rect["y"].get<double>() + rect["height"].get<double>(), 1920.0);
}

// StepUntil asks this before the first frame, when there may be no controller yet, so the instance
// is checked before it is used.
bool IsPlaying() {
    return LevelController::IsInstanceValid() && LevelController::Instance()->startGame;
}

TEST(PlayScreenDriver, TheDumpListsThePauseButtonScoreAndLivesAndAScriptPausesThePlay) {
    GameWorld game({.song = kShortestSong});
    ASSERT_TRUE(game.StepUntil(IsPlaying, 15 * 60)) << "the play did not start";

    const nlohmann::ordered_json playing = engine::UiInspector::Dump();
    ASSERT_FALSE(playing["screens"].empty());
    EXPECT_EQ(playing["screens"].back()["name"], "GamePlayMenu");
    // The lookups below are built on this path, so the test does not depend on where the screen
    // hangs in the hierarchy.
    const std::string screen = playing["screens"].back()["path"];
    const nlohmann::ordered_json* pause = FindObject(playing, screen + "/PauseBtn");
    ASSERT_NE(pause, nullptr) << playing.dump(1);
    EXPECT_EQ((*pause)["kind"], "button");
    EXPECT_EQ((*pause)["interactable"], true);
    ExpectOnCanvas(*pause);
    // The pause button sits in the top-left corner.
    EXPECT_LT((*pause)["rect"]["x"].get<double>(), 540.0);
    // The limits are half the canvas width and a quarter of its height, with y growing downwards.
    EXPECT_LT((*pause)["rect"]["y"].get<double>(), 480.0);
    const nlohmann::ordered_json* score = FindObject(playing, screen + "/ScorePanel/TextScore");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ((*score)["kind"], "text");
    EXPECT_EQ((*score)["text"], "0");
    ExpectOnCanvas(*score);
    // Starts below zero so that a first life at x 0 would still count as further right.
    double lastLifeX = -1.0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::ordered_json* life =
            FindObject(playing, screen + "/MissResult/Life" + std::to_string(i) + "/On");
        ASSERT_NE(life, nullptr);
        EXPECT_EQ((*life)["kind"], "image");
        ExpectOnCanvas(*life);
        // In a row, left to right, under the score.
        EXPECT_GT((*life)["rect"]["x"].get<double>(), lastLifeX);
        EXPECT_GT((*life)["rect"]["y"].get<double>(), (*score)["rect"]["y"].get<double>());
        lastLifeX = (*life)["rect"]["x"].get<double>();
    }
    EXPECT_EQ(FindObject(playing, screen + "/ContinueBtn"), nullptr);

    engine::ScriptParseResult parsed = engine::ParseInputScript("at +0 click PauseBtn\n");
    ASSERT_EQ(parsed.error, "");
    engine::InputScriptRunner runner(std::move(parsed.actions));
    game.world.Step(5);
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const nlohmann::ordered_json paused = engine::UiInspector::Dump();
    EXPECT_EQ(FindObject(paused, screen + "/PauseBtn"), nullptr);
    const nlohmann::ordered_json* resume = FindObject(paused, screen + "/ContinueBtn");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ((*resume)["text"], "CONTINUE");
    EXPECT_EQ((*resume)["interactable"], true);
    game.world.ExpectNoErrors();
}

} // namespace
