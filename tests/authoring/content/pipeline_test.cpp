#include "authoring/content/audio_master.h"
#include "authoring/content/midi_notes.h"
#include "authoring/content/song_meter.h"
#include "authoring/content/tool_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace authoring;

namespace {

// Melody, chords, bass and drums as the song sources write them; the melody's
// onsets must come out alone, at the score's times.
constexpr const char* kTune = R"(X:1
T:Pipeline
M:4/4
L:1/8
Q:1/4=120
K:C
%%MIDI program 73
%%MIDI gchord fzczfzcz
%%MIDI drum dddd 36 42 38 42 72 42 58 42
%%MIDI drumon
"C"C2 E2 G2 c2|"G"B4 [GBd]2 z2|
)";

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolAvailable("abc2midi")) {
            GTEST_SKIP() << "abc2midi is not installed";
        }
        folder = std::filesystem::temp_directory_path() /
                 (("ringstep-" + std::to_string(::getpid()) + "-pipeline-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "tune.abc") << kTune;
        ASSERT_EQ(RunTool({"abc2midi", (folder / "tune.abc").string(), "-o", Midi()}), 0);
    }
    void TearDown() override {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }
    std::string Midi() const { return (folder / "tune.mid").string(); }
    std::filesystem::path folder;
};

} // namespace

TEST_F(PipelineTest, MelodyOnsetsComeFromTheFirstVoiceOnly) {
    std::string error;
    const std::optional<std::vector<MidiNote>> notes = ReadMidiNotes(Midi(), &error);
    ASSERT_TRUE(notes) << error;
    const std::vector<MidiNote> melody = MelodyNotes(*notes, kMelodyChannel);
    // abc2midi rolls the closing chord [GBd]: its three notes start within a few hundredths.
    const std::vector<double> expected{0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 3.0, 3.0};
    ASSERT_EQ(melody.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(melody[i].timeSec, expected[i], i < 6 ? 0.005 : 0.03) << "note " << i;
    }
    // The accompaniment is there, on other channels.
    EXPECT_GT(notes->size(), expected.size() + 4);
}

// The bar lines are read back from the bar accent abc2midi gives the first
// note of each bar; a pickup note must not move them.
TEST_F(PipelineTest, BarLinesFollowTheScoreAfterAPickup) {
    std::ofstream(folder / "waltz.abc") << R"(X:1
T:Pickup
M:3/4
L:1/8
Q:1/4=120
K:G
%%MIDI beat 127 116 104 1
D2|G4 BG|A6|G2 B2 d2|G4|
)";
    const std::string midi = (folder / "waltz.mid").string();
    ASSERT_EQ(RunTool({"abc2midi", (folder / "waltz.abc").string(), "-o", midi}), 0);
    int ticksPerQuarter = 0;
    const std::optional<std::vector<MidiNote>> notes = ReadMidiNotes(midi, nullptr, &ticksPerQuarter);
    ASSERT_TRUE(notes);
    SongSource source;
    source.meter = "3/4";
    source.tempo = "1/4=120";
    const std::vector<MidiNote> melody = MelodyNotes(*notes, kMelodyChannel);
    const std::optional<SongMeter> meter = ScoreMeter(source, melody, ticksPerQuarter);
    ASSERT_TRUE(meter);
    ASSERT_FALSE(melody.empty());
    // The bar after the one-beat pickup starts a beat after the first note.
    EXPECT_EQ(meter->LevelOf(static_cast<std::int64_t>(melody[1].tick)), 0);
    EXPECT_EQ(meter->LevelOf(static_cast<std::int64_t>(melody[0].tick)), 1) << "the pickup is on a beat";
}

TEST_F(PipelineTest, RenderedClipStartsOnTheFirstBeat) {
    if (!ToolAvailable("fluidsynth") || !std::filesystem::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2")) {
        GTEST_SKIP() << "fluidsynth or its General MIDI sound font is not installed";
    }
    const std::string wav = (folder / "tune.wav").string();
    ASSERT_EQ(RunTool({"fluidsynth", "-ni", "-q", "-r", "48000", "-F", wav,
                       "/usr/share/sounds/sf2/FluidR3_GM.sf2", Midi()}),
              0);
    std::string error;
    const std::optional<AudioStats> stats =
        MasterToOgg(wav, (folder / "tune.ogg").string(), MasterSettings{}, &error);
    ASSERT_TRUE(stats) << error;
    EXPECT_LT(stats->leadingSilenceSec, 0.05);
    EXPECT_GT(stats->lengthSec, 3.5);
    EXPECT_LE(stats->peakDb, -1.5 + 1e-6);
}

TEST(RunTool, ReportsExitStatusAndMissingTools) {
    EXPECT_EQ(RunTool({"true"}), 0);
    EXPECT_EQ(RunTool({"false"}), 1);
    EXPECT_NE(RunTool({"ringstep-no-such-tool"}), 0);
    EXPECT_FALSE(ToolAvailable("ringstep-no-such-tool"));
    // Arguments reach the tool as they are: no shell sees them.
    EXPECT_EQ(RunTool({"test", "a;b", "=", "a;b"}), 0);
}
