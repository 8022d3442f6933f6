#include "authoring/content/midi_notes.h"

#include <gtest/gtest.h>

using namespace authoring;

namespace {

// Builds Standard MIDI Files byte by byte, so each test shows exactly what the reader meets.
struct Track {
    std::string bytes;
    void Delta(unsigned ticks) {
        std::string reversed(1, static_cast<char>(ticks & 0x7F));
        while (ticks >>= 7) {
            reversed.push_back(static_cast<char>(0x80 | (ticks & 0x7F)));
        }
        bytes.append(reversed.rbegin(), reversed.rend());
    }
    void Event(unsigned ticks, std::initializer_list<int> data) {
        Delta(ticks);
        for (int byte : data) {
            bytes.push_back(static_cast<char>(byte));
        }
    }
};

std::string Big(unsigned value, int count) {
    std::string out;
    for (int i = count - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

std::string Smf(const std::vector<Track>& tracks, unsigned division = 480) {
    std::string file =
        "MThd" + Big(6, 4) + Big(1, 2) + Big(static_cast<unsigned>(tracks.size()), 2) + Big(division, 2);
    for (const Track& track : tracks) {
        file += "MTrk" + Big(static_cast<unsigned>(track.bytes.size()), 4) + track.bytes;
    }
    return file;
}

// Tempo 120 for two beats, then 240; a melody on channel 0 using running
// status and note-on with velocity 0 as note-off; a drum on channel 9; a
// program change, a text event and a system-exclusive message to skip over.
std::string TwoTempoSong() {
    Track tempo;
    tempo.Event(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20});   // 500000 us a beat
    tempo.Event(960, {0xFF, 0x51, 3, 0x03, 0xD0, 0x90}); // 250000 us a beat
    tempo.Event(0, {0xFF, 0x2F, 0});
    Track melody;
    melody.Event(0, {0xC0, 73});
    melody.Event(0, {0xFF, 0x01, 2, 'h', 'i'});
    melody.Event(0, {0xF0, 2, 0x7E, 0xF7});
    melody.Event(0, {0x90, 60, 100});
    melody.Event(0, {0x99, 36, 90});
    melody.Event(480, {0x90, 60, 0});
    melody.Event(0, {62, 100}); // running status: another note-on
    melody.Event(480, {64, 100});
    melody.Event(480, {65, 100});
    melody.Event(240, {0x80, 65, 0});
    melody.Event(0, {0xFF, 0x2F, 0});
    return Smf({tempo, melody});
}

} // namespace

TEST(MidiNotes, ResolvesNoteTimesThroughTheTempoMap) {
    std::string error;
    int ticksPerQuarter = 0;
    const std::optional<std::vector<MidiNote>> notes =
        ParseMidiNotes(TwoTempoSong(), &error, &ticksPerQuarter);
    ASSERT_TRUE(notes) << error;
    EXPECT_EQ(ticksPerQuarter, 480);
    const std::vector<MidiNote> melody = MelodyNotes(*notes, 0);
    // 960 ticks at 120 a minute are 1 s; the last 480 ticks run at 240, so 0.25 s.
    struct Expected {
        int key;
        double timeSec;
        std::uint64_t tick;
    };
    const Expected expected[] = {{60, 0.0, 0}, {62, 0.5, 480}, {64, 1.0, 960}, {65, 1.25, 1440}};
    ASSERT_EQ(melody.size(), std::size(expected));
    for (std::size_t i = 0; i < melody.size(); ++i) {
        EXPECT_EQ(melody[i].key, expected[i].key);
        EXPECT_NEAR(melody[i].timeSec, expected[i].timeSec, 1e-9);
        EXPECT_EQ(melody[i].tick, expected[i].tick);
        EXPECT_EQ(melody[i].program, 73) << "the track's program change applies to its channel";
    }
    EXPECT_EQ(notes->size(), 5u); // plus the drum
    EXPECT_EQ(MelodyNotes(*notes, 9).front().program, 0) << "no program was chosen on the drum channel";
}

TEST(MidiNotes, RefusesFilesItCannotRead) {
    std::string song = TwoTempoSong();
    Track orphanData;
    orphanData.Event(0, {60, 100});
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"not MIDI", "RIFF....WAVE", "no MThd"},
        {"SMPTE time", Smf({Track{}}, 0xE728), "SMPTE"},
        {"cut short", song.substr(0, song.size() - 6), "cut short"},
        {"data before any status", Smf({orphanData}), "running status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseMidiNotes(c.bytes, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
