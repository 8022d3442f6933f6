#include "authoring/content/step_selector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace authoring;

namespace {

constexpr int kTicksPerQuarter = 480;

// A melody at one tempo, its notes given in beats from the first bar line.
std::vector<MidiNote> Melody(const SongMeter& meter, double bpm, const std::vector<double>& beats) {
    std::vector<MidiNote> notes;
    for (double beat : beats) {
        MidiNote note;
        note.tick = static_cast<std::uint64_t>(std::llround(beat * static_cast<double>(meter.beatTicks)));
        note.timeSec = beat * 60.0 / bpm;
        note.velocity = 100;
        notes.push_back(note);
    }
    return notes;
}

// Beats from..to (not included), step apart.
std::vector<double> Every(double from, double to, double step) {
    std::vector<double> beats;
    for (double beat = from; beat < to - 1e-9; beat += step) {
        beats.push_back(beat);
    }
    return beats;
}

} // namespace

TEST(SelectStepTimes, KeepsStepsOnThePulseAtTheSpacingOfTheDifficulty) {
    struct Case {
        const char* name;
        const char* meter;
        const char* tempo;
        double bpm;
        Difficulty difficulty;
        std::vector<double> melody;   // note starts, in beats
        std::vector<double> expected; // step times, in beats
    };
    const Case cases[] = {
        // 0.125 s sixteenths: every other one lands on the eighths, an even 0.25 s apart.
        {"sixteenths at 120, hard", "4/4", "1/4=120", 120, Difficulty::Hard, Every(0, 4, 0.25),
         Every(0, 4, 0.5)},
        // At 180 the eighths (0.167 s) are too close; the beats (0.333 s) carry the steps.
        {"sixteenths at 180, hard", "4/4", "1/4=180", 180, Difficulty::Hard, Every(0, 4, 0.25),
         Every(0, 4, 1)},
        {"sixteenths at 120, medium", "4/4", "1/4=120", 120, Difficulty::Medium, Every(0, 4, 0.25),
         Every(0, 4, 1)},
        // The short note of each dotted pair falls between the beats and is left out.
        {"dotted rhythm",
         "4/4",
         "1/4=100",
         100,
         Difficulty::Medium,
         {0, 0.75, 1, 1.75, 2, 2.75, 3, 3.75, 4},
         {0, 1, 2, 3, 4}},
        // At 180 a beat is too close for easy: one step a bar, on the downbeat.
        {"fast waltz, easy", "3/4", "1/4=180", 180, Difficulty::Easy, Every(0, 9, 1), {0, 3, 6}},
        // Only the first beat is struck: the gap fills with the off-beat notes that keep the spacing.
        {"syncopated line, easy",
         "4/4",
         "1/4=100",
         100,
         Difficulty::Easy,
         {0, 0.5, 1.5, 2.5, 3.5, 4},
         {0, 1.5, 2.5, 4}},
        // A grace note just before the beat gives way to the note on it.
        {"grace note", "4/4", "1/4=120", 120, Difficulty::Medium, {0, 0.96, 1, 2}, {0, 1, 2}},
        // Rests stay empty; the steps pick up with the melody.
        {"long rests",
         "4/4",
         "1/4=120",
         120,
         Difficulty::Medium,
         {0, 1, 2, 3, 12, 13, 14},
         {0, 1, 2, 3, 12, 13, 14}},
        // Compound time: an eighth is a third of the beat.
        {"jig at 6/8, medium", "6/8", "3/8=60", 60, Difficulty::Medium, Every(0, 4, 1.0 / 3),
         Every(0, 4, 1.0 / 3)},
        {"jig at 6/8, easy", "6/8", "3/8=60", 60, Difficulty::Easy, Every(0, 4, 1.0 / 3), Every(0, 4, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SongMeter> meter = MeterFromAbc(c.meter, c.tempo, kTicksPerQuarter);
        ASSERT_TRUE(meter);
        const std::vector<float> steps =
            SelectStepTimes(Melody(*meter, c.bpm, c.melody), *meter, StepRuleFor(c.difficulty), 0.02);
        ASSERT_EQ(steps.size(), c.expected.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Snapping to the 0.02 s grid moves a step by at most half a step.
            EXPECT_NEAR(steps[i], c.expected[i] * 60.0 / c.bpm, 0.0101) << "step " << i;
            EXPECT_NEAR(steps[i] * 50.0, std::round(steps[i] * 50.0), 1e-3) << "off the fixed-step grid";
        }
    }
}

// A tempo that speeds up halfway (as a dance that accelerates) moves the grid
// with it: eighths while they are far enough apart, beats once they are not.
TEST(SelectStepTimes, FollowsATempoChange) {
    const std::optional<SongMeter> meter = MeterFromAbc("4/4", "1/4=120", kTicksPerQuarter);
    ASSERT_TRUE(meter);
    std::vector<MidiNote> melody;
    double timeSec = 0.0;
    for (int sixteenth = 0; sixteenth < 32; ++sixteenth) {
        MidiNote note;
        note.tick = static_cast<std::uint64_t>(sixteenth * kTicksPerQuarter / 4);
        note.timeSec = timeSec;
        melody.push_back(note);
        timeSec += sixteenth < 16 ? 0.125 : 0.0833333; // 120, then 180 a minute
    }
    const std::vector<float> steps = SelectStepTimes(melody, *meter, StepRuleFor(Difficulty::Hard), 0.02);
    ASSERT_EQ(steps.size(), 8u + 4u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const double gap = steps[i] - steps[i - 1];
        EXPECT_NEAR(gap, i <= 8 ? 0.25 : 0.333, 0.021) << "gap before step " << i;
    }
}

TEST(StepRuleFor, HarderSongsAllowCloserAndFinerSteps) {
    const StepRule easy = StepRuleFor(Difficulty::Easy);
    const StepRule medium = StepRuleFor(Difficulty::Medium);
    const StepRule hard = StepRuleFor(Difficulty::Hard);
    EXPECT_GT(easy.minGapSec, medium.minGapSec);
    EXPECT_GT(medium.minGapSec, hard.minGapSec);
    EXPECT_LT(easy.finestBelowBeat, medium.finestBelowBeat);
    EXPECT_LT(medium.finestBelowBeat, hard.finestBelowBeat);
    for (const char* name : {"Easy", "Medium", "Hard"}) {
        ASSERT_TRUE(ParseDifficulty(name));
        EXPECT_STREQ(DifficultyName(*ParseDifficulty(name)), name);
    }
    EXPECT_FALSE(ParseDifficulty("hard"));
    EXPECT_FALSE(ParseDifficulty(""));
}
