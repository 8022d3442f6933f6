/*
 * Plays one song to its end with the autoplay in a chosen mode and compares the counts of the
 * outcome. Play builds a new GameWorld per run, so two runs with the same seed can be compared
 * directly.
 */
#include "game/state/game_data.h"

#include <gtest/gtest.h>

#include "game_world.h"

namespace {

constexpr int kSong = 2;

bool IsOver() {
    return ReadPlayOutcome().result != PlayOutcome::Result::Running;
}

// Plays song 2 to its end with the autoplay in mode, seeded.
PlayOutcome Play(Autoplay::Mode mode, std::uint32_t seed) {
    GameWorld game({.song = kSong});
    game.world.AllowError("BalloonExplosion"); // the tap burst's template is not in this build yet
    engine::GameObject* driver = engine::GameObject::Create("Autoplay");
    // The autoplay has to survive the change into the play scene, where its taps are needed.
    engine::Object::DontDestroyOnLoad(driver);
    auto* autoplay = driver->AddComponent<Autoplay>();
    autoplay->mode = mode;
    autoplay->seed = seed;
    // Allows 150 seconds at 60 frames each. A fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(game.StepUntil(IsOver, 150 * 60)) << "the play did not end";
    game.world.ExpectNoErrors();
    return ReadPlayOutcome();
}

TEST(Autoplay, GreatTapsWhileTheRingIsPinkAfterTheTutorialsPerfect) {
    const PlayOutcome outcome = Play(Autoplay::Mode::Great, 0);
    EXPECT_EQ(outcome.result, PlayOutcome::Result::Finished);
    EXPECT_EQ(outcome.perfect, 1) << "the tutorial's tap lands on its green ring";
    EXPECT_EQ(outcome.great, outcome.nodes - 1);
    EXPECT_EQ(outcome.miss, 0);
}

TEST(Autoplay, RandomTapsMixTheResultsAndRepeatWithTheSeed) {
    const PlayOutcome first = Play(Autoplay::Mode::Random, 11);
    // A random play may finish or be lost, so the test requires just that it ended.
    EXPECT_NE(first.result, PlayOutcome::Result::Running);
    EXPECT_GT(first.great, 0);
    EXPECT_GT(first.miss, 0);
    const PlayOutcome again = Play(Autoplay::Mode::Random, 11);
    EXPECT_EQ(again.result, first.result);
    EXPECT_EQ(again.perfect, first.perfect);
    EXPECT_EQ(again.great, first.great);
    EXPECT_EQ(again.miss, first.miss);
    EXPECT_EQ(again.score, first.score);
}

} // namespace
