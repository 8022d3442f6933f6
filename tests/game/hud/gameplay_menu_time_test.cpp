/*
 * Checks that pausing, resuming and the tutorial's slow motion keep the game's time scale, the
 * level's clock and the song in step. The fixture brings a play to half a second into the song,
 * and each test then stops time in its own way and compares the song's position with the clock. A
 * resume to full speed sets the song back on the clock; a resume into slow motion leaves the song
 * where it is.
 */
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"

#include <chrono>
#include <memory>

#include "hud_fixture.h"

namespace hudtest {
namespace {

bool IsShown(const engine::Ref<engine::Button>& button) {
    return button->gameObject()->activeSelf();
}

// Playing the song, well into it.
class GameplayMenuTime : public ::testing::Test {
protected:
    // A separate call and not SetUp, because the tutorial tests pass their own setup. The
    // countdown's three seconds must run out first: RunUntil waits on the level's clock, and the
    // song belongs to a started level.
    void Start(PlaySetup setup = {}) {
        play = std::make_unique<HudPlay>(setup);
        play->Frames(1);
        play->Seconds(3.1);
        ASSERT_TRUE(play->level->startGame);
        play->RunUntil(0.5f);
        song = play->level->audioSource.Get();
    }
    std::unique_ptr<HudPlay> play;
    // Borrowed from the level, which owns it through its scene object; null until Start has run to
    // its end, so a test calls Start before using it.
    engine::AudioSource* song = nullptr;
};

TEST_F(GameplayMenuTime, PauseStopsTimeAndSongAndResumePutsTheSongBackOnTheClock) {
    Start();
    ASSERT_TRUE(song->isPlaying());
    play->menu->PauseGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(song->isPlaying());
    EXPECT_FALSE(IsShown(play->menu->pauseBtn));
    EXPECT_TRUE(IsShown(play->menu->continueBtn));
    EXPECT_TRUE(play->menu->dim->activeSelf());
    EXPECT_TRUE(IsShown(play->menu->homeBtn));
    const float clock = play->level->TimeOnSet();
    play->Seconds(2.0);
    EXPECT_EQ(play->level->TimeOnSet(), clock) << "no fixed step at time scale 0";

    song->SetTime(7.0f); // wherever the audio drifted to
    play->menu->continueBtn->Press();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(song->isPlaying());
    EXPECT_NEAR(song->time(), clock, 0.03f);
    EXPECT_TRUE(IsShown(play->menu->pauseBtn));
    EXPECT_FALSE(IsShown(play->menu->continueBtn));
    EXPECT_FALSE(IsShown(play->menu->homeBtn));
    EXPECT_FALSE(play->menu->dim->activeSelf());
    play->world.ExpectNoErrors();
}

// The clock stands a part of a fixed step past its last step; the song must
// go on from there, not from the step, or it starts up to a step behind.
TEST_F(GameplayMenuTime, ContinueSetsTheSongToTheClockBetweenItsSteps) {
    Start();
    // A frame of 0.008 s is shorter than the fixed step of 0.02 s, so it leaves part of a step
    // pending when the pause comes.
    play->world.Step(1, 0.008);
    play->menu->PauseGame(true);
    ASSERT_GT(engine::Time::pendingFixedTime(), 0.001) << "the fixture pauses between steps";
    play->menu->ResumeGame();
    EXPECT_NEAR(song->time(), play->level->ClockNow(), 1e-5);
    // TimeOnSet stands at the last whole step, so a song set to it would fail here.
    EXPECT_GT(song->time(), play->level->TimeOnSet() + 0.001f);
    play->world.ExpectNoErrors();
}

// A sound card plays what it is given from its next block on: the song is set
// where the clock will be by then.
TEST_F(GameplayMenuTime, ContinueOnACardSetsTheSongWhereTheClockWillBeAtItsNextBlock) {
    // Makes no sound and only answers for itself: mixesAhead marks it as a device whose blocks are
    // heard later than they are mixed. The test calls Mix itself, which fixes the moment the block
    // was made.
    struct Card : engine::AudioDevice {
        bool Open() override { return true; }
        void Close() override {}
        bool isOpen() const override { return true; }
        bool mixesAhead() const override { return true; }
    };
    Start();
    play->menu->PauseGame(true);
    engine::AudioSystem::SetDevice(std::make_unique<Card>());
    using Clock = std::chrono::steady_clock;
    float block[engine::kMaxMixFrames * engine::kOutputChannels];
    // Taken before Mix and read again after ResumeGame, so since can only overstate the time
    // between the two. That keeps blockSec - since a true lower bound: with a block of, say, 20 ms
    // and 3 ms measured, the lead must lie between 17 and 20 ms.
    const Clock::time_point before = Clock::now();
    engine::AudioSystem::Mix(block, engine::kMaxMixFrames);
    play->menu->ResumeGame();
    const double since = std::chrono::duration<double>(Clock::now() - before).count();
    const double blockSec = static_cast<double>(engine::kMaxMixFrames) / engine::kOutputFrequency;
    const double lead = song->time() - play->level->ClockNow();
    EXPECT_LE(lead, blockSec + 1e-6);
    EXPECT_GE(lead, blockSec - since - 1e-6);
    EXPECT_TRUE(play->level->IsSongSetAheadThisFrame()) << "not heard yet, so not steered this frame";
    play->world.ExpectNoErrors();
}

TEST_F(GameplayMenuTime, ResumeFromSlowMotionRestoresItsScaleWithoutResync) {
    Start();
    engine::Time::SetTimeScale(0.3f);
    play->menu->PauseGame(false);
    EXPECT_FALSE(IsShown(play->menu->continueBtn)) << "no button when not asked for";
    EXPECT_FALSE(play->menu->dim->activeSelf());
    // A position far from the clock, so that any resync on resume would show.
    song->SetTime(7.0f);
    play->menu->ResumeGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    EXPECT_FLOAT_EQ(song->time(), 7.0f) << "the song is not put back on the clock";
    play->world.ExpectNoErrors();
}

TEST_F(GameplayMenuTime, HomeButtonStaysHiddenDuringTheFirstRunTutorial) {
    Start({.isShowTut = false});
    play->menu->PauseGame(true);
    EXPECT_FALSE(IsShown(play->menu->homeBtn));
    EXPECT_TRUE(IsShown(play->menu->continueBtn));
    play->world.ExpectNoErrors();
}

// The tutorial: slow to a stop in real time, taps open, then back to speed.
TEST_F(GameplayMenuTime, SlowMotionStopsInRealTimeThenEndSlowMotionComesBack) {
    Start({.isShowTut = false});
    // Closed by hand, so that the last case can see the slow motion open it.
    play->level->canTap = false;
    play->menu->SlowMotion(false);
    struct Case {
        double atSec;
        float timeScale;
        bool canTap;
    };
    double elapsed = 0.0;
    // Times count from the call to SlowMotion, and elapsed turns them into steps. They are real
    // seconds: a slowdown timed in scaled seconds would fall further behind as the scale drops and
    // miss the stop at 1.2 s.
    for (const Case& c : {Case{0.15, 0.3f, false}, Case{0.65, 0.15f, false}, Case{1.2, 0.0f, true}}) {
        SCOPED_TRACE(c.atSec);
        play->Seconds(c.atSec - elapsed);
        elapsed = c.atSec;
        EXPECT_NEAR(engine::Time::timeScale(), c.timeScale, 0.03f);
        EXPECT_EQ(play->level->canTap, c.canTap);
    }
    EXPECT_FALSE(IsShown(play->menu->continueBtn));
    EXPECT_FALSE(play->menu->dim->activeSelf());

    play->menu->FadeVolume();
    // The time scale is 0 here, so the fade can end only if it runs in real time.
    play->Seconds(1.4);
    EXPECT_NEAR(song->volume(), play->level->volume1 * 0.25f, 0.01f);
    EXPECT_FALSE(song->isPlaying()) << "the fade ends with the song paused";

    const float clock = play->level->TimeOnSet();
    play->menu->EndSlowMotion();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(song->isPlaying());
    EXPECT_NEAR(song->time(), clock, 0.03f);
    play->Seconds(1.25);
    // 0.25 + 0.75 * 0.5 = 0.625 of volume1. Half the rise after 1.25 s means 2.5 s for all of it,
    // which the next 1.3 s completes.
    EXPECT_NEAR(song->volume(), play->level->volume1 * (0.25f + 0.75f * 0.5f), 0.03f) << "halfway back up";
    play->Seconds(1.3);
    EXPECT_NEAR(song->volume(), play->level->volume1, 0.01f);
    play->world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest
