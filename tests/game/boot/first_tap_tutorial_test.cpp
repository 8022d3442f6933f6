#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

#include "game/play/dictionary_controller.h"
#include "game/play/level_controller.h"
#include "game/play/ring_zoom.h"
#include "game/state/game_data.h"

#include <gtest/gtest.h>

#include "game_world.h"

namespace {

void Tap(GameWorld& game) {
    engine::Input::InjectKeyDown(engine::KeyCode::Z);
    game.world.Step();
    engine::Input::InjectKeyUp(engine::KeyCode::Z);
    game.world.Step();
}

// A first play ever, tapped by hand: the song fades from the first ring's
// opening, the game stops just before the first node with its ring green,
// and the first tap after the stop is a Perfect that brings the game back.
TEST(FirstTapTutorial, FirstPlayStopsBeforeTheFirstNodeAndTheFirstTapResumesIt) {
    GameWorld game({.song = 2});
    game.world.AllowError("BalloonExplosion"); // the tap burst's template is not in this build yet
    ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
    LevelController* level = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            level = engine::FindFirstActive<LevelController>();
            return level != nullptr && level->judge.indexNode >= 1;
        },
        20 * 60));
    const float firstNodeSec = level->judge.NodeTime(0);
    EXPECT_FALSE(level->canTap) << "taps wait for the stop";
    Tap(game);
    EXPECT_EQ(level->perfectCount() + level->greatCount() + level->missCount(), 0);

    ASSERT_TRUE(game.StepUntil([] { return engine::Time::timeScale() == 0.0f; }, 10 * 60));
    game.world.StepSeconds(0.5);
    EXPECT_TRUE(level->LevelTutorial());
    EXPECT_TRUE(level->canTap);
    EXPECT_GE(level->TimeOnSet(), firstNodeSec - 0.15f);
    EXPECT_LT(level->TimeOnSet(), firstNodeSec);
    RingZoom* ring = level->dictionaryController->GetRingZoomScript(level->judge.listNode[0].nodeID);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->color(), engine::Color::green());
    EXPECT_FALSE(level->audioSource->isPlaying()) << "the song has faded out and paused";

    Tap(game);
    game.world.Step(3);
    EXPECT_EQ(level->perfectCount(), 1);
    EXPECT_TRUE(GameData::Instance()->isShowTut());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(level->audioSource->isPlaying());
    EXPECT_NEAR(level->audioSource->time(), level->TimeOnSet(), 0.1f) << "the song is back on the clock";
    game.world.ExpectNoErrors();
}

} // namespace
