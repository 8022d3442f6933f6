/*
 * Tests the musical grid that steps are placed on. MeterFromAbc turns the meter and tempo fields
 * into ticks per beat, beats per bar and parts per beat. LevelOf ranks a tick on that grid once
 * phaseTicks says where the first bar line falls, BarPhaseTicks finds such a phase from note
 * velocities, and DistinctBarShare uses the meter to cut a song into bars and compare them.
 */
#include "authoring/content/song_meter.h"

#include <gtest/gtest.h>

using namespace authoring;

TEST(MeterFromAbc, TakesTheBeatFromTheTempoMark) {
    struct Case {
        const char* meter;
        const char* tempo;
        std::int64_t beatTicks;
        int beatsPerBar;
        int beatDivision;
    };
    // With 480 ticks to a quarter, a 3/8 beat is 720 ticks and a 6/8 bar is 1440, hence 2 beats of
    // 3 parts. When the tempo names no beat, the meter supplies it: 720 ticks for 6/8, 480 for
    // 3/4.
    const Case cases[] = {
        {"4/4", "1/4=120", 480, 4, 2}, {"3/4", "1/4=84", 480, 3, 2}, {"2/4", "1/4=150", 480, 2, 2},
        {"6/8", "3/8=58", 720, 2, 3},  {"3/8", "3/8=48", 720, 1, 3}, {"C", "1/4=100", 480, 4, 2},
        {"C|", "1/2=80", 960, 2, 2},   {"6/8", "100", 720, 2, 3},    {"3/4", "", 480, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.meter) + " " + c.tempo);
        const std::optional<SongMeter> meter = MeterFromAbc(c.meter, c.tempo, 480);
        ASSERT_TRUE(meter);
        EXPECT_EQ(meter->beatTicks, c.beatTicks);
        EXPECT_EQ(meter->beatsPerBar, c.beatsPerBar);
        EXPECT_EQ(meter->beatDivision, c.beatDivision);
    }
}

TEST(MeterFromAbc, RefusesWhatItCannotCount) {
    // A 3/8 beat would go into a 4/4 bar 1920 / 720 = 2.67 times. The long number is the largest
    // signed 64-bit value, so it can be parsed but overflows as soon as it is doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"4/x", "1/4=120"},
        {"none", "1/4=120"},
        {"4/4", "x=120"},
        {"4/4", "3/8=120"}, // a beat that splits a bar
        {"9223372036854775807/4", "1/4=120"},
        {"4/4", "1/9223372036854775807=120"},
    };
    for (const auto& [meter, tempo] : cases) {
        SCOPED_TRACE(std::string(meter) + " " + tempo);
        std::string error;
        EXPECT_FALSE(MeterFromAbc(meter, tempo, 480, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SongMeter, RanksTicksFromTheBarLineDown) {
    SongMeter meter = *MeterFromAbc("4/4", "1/4=120", 480);
    meter.phaseTicks = 480; // one beat of pickup before the first bar line
    // Counted from the phase, 1440 is 960 ticks in, half of the 1920-tick bar, so it ranks 1,
    // above the other beats. Tick 720 is half a beat in (3) and 600 a quarter of a beat (4). Tick
    // 0 lies before the first bar line and still ranks as a beat.
    const std::pair<std::int64_t, int> cases[] = {
        {480, 0}, {2400, 0}, {1440, 1}, {960, 2}, {0, 2}, {720, 3}, {600, 4}, {500, 5}, // 5: on no grid
    };
    for (const auto& [tick, level] : cases) {
        EXPECT_EQ(meter.LevelOf(tick), level) << "tick " << tick;
    }
}

TEST(BarPhaseTicks, FollowsTheBarAccentPastAPickup) {
    std::vector<MidiNote> melody;
    const auto add = [&](std::uint64_t tick, int velocity) {
        MidiNote note;
        note.tick = tick;
        note.velocity = velocity;
        melody.push_back(note);
    };
    add(1, 127); // the pickup gets the accent too
    for (std::uint64_t bar = 0; bar < 3; ++bar) {
        add(481 + bar * 1440, 127);
        add(961 + bar * 1440, 116);
        add(1441 + bar * 1440, 104);
    }
    // Accents at 481, 1921 and 3361 all leave 481 when divided by 1440, three against the pickup's
    // one at 1.
    EXPECT_EQ(BarPhaseTicks(melody, 1440), 481);
    EXPECT_EQ(BarPhaseTicks({}, 1440), 0);
}

TEST(DistinctBarShare, CountsARepeatOnlyWhenItSoundsTheSame) {
    const SongMeter meter = *MeterFromAbc("2/4", "1/4=120", 480);
    std::vector<MidiNote> notes;
    const auto bar = [&](std::uint64_t index, int program, int transpose) {
        for (int i = 0; i < 4; ++i) {
            MidiNote note;
            note.tick = index * 960 + static_cast<std::uint64_t>(i) * 240;
            note.key = 60 + i + transpose;
            note.program = program;
            notes.push_back(note);
        }
    };
    bar(0, 0, 0);
    bar(1, 0, 0);  // a plain repeat
    bar(2, 11, 0); // another instrument
    bar(3, 0, 12); // an octave up
    bar(4, 0, 0);  // the first bar again
    // Bar 5 is a rest (nothing starts), like bar 6; only the first of them is new.
    bar(7, 0, 2); // a key change
    // Of bars 0 to 7, the new ones are 0, 2, 3, 5 and 7; bars 1 and 4 repeat bar 0, and 6 repeats
    // the rest.
    EXPECT_DOUBLE_EQ(DistinctBarShare(notes, meter), 5.0 / 8.0);
}
