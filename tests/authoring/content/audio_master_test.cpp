/*
 * Feeds small generated WAVE files through the mastering step and checks the figures it returns as
 * well as the Ogg clip it writes. The fixture gives each test its own folder and builds the input
 * from silence, a tone and silence, so level and length can be worked out by hand. Written clips
 * are decoded again where the encoder may have changed the signal.
 */
#include "authoring/content/audio_master.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace authoring;

namespace {

class AudioMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs and tests from sharing files.
        folder = std::filesystem::temp_directory_path() /
                 (("ringstep-" + std::to_string(::getpid()) + "-master-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A stereo WAVE: 0.5 s of silence, then a 440 Hz tone of the given peak
    // for toneSec, then 1 s of silence (the synthesiser's tail).
    std::string WriteTone(double peak, double toneSec, double leadSec = 0.5) {
        const std::string path = (folder / "in.wav").string();
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr);
        const int lead = static_cast<int>(leadSec * info.samplerate);
        const int tone = static_cast<int>(toneSec * info.samplerate);
        // Lead, tone and one second of tail, two floats a frame. With the default lead and a 2 s
        // tone that is 11025 + 44100 + 22050 = 77175 frames. Everything starts at zero, so only
        // the tone has to be filled in.
        std::vector<float> frames(static_cast<std::size_t>(lead + tone + info.samplerate) * 2, 0.0f);
        for (int i = 0; i < tone; ++i) {
            const float value =
                static_cast<float>(peak * std::sin(2.0 * 3.14159265358979 * 440.0 * i / info.samplerate));
            frames[static_cast<std::size_t>(lead + i) * 2] = value;
            frames[static_cast<std::size_t>(lead + i) * 2 + 1] = value;
        }
        // This call counts frames, not samples, hence the division by the two channels.
        sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
        // Closing completes the file, which the caller opens by path straight afterwards.
        sf_close(file);
        return path;
    }

    // Peak of a clip after decoding, in dBFS.
    static double DecodedPeakDb(const std::string& path) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        EXPECT_NE(file, nullptr);
        std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        double peak = 0.0;
        for (float sample : samples) {
            peak = std::max(peak, static_cast<double>(std::fabs(sample)));
        }
        // Full scale gives 0 and half scale about -6. An all-zero clip gives minus infinity, which
        // fails the lower bound tests.
        return 20.0 * std::log10(peak);
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(AudioMasterTest, MatchesRmsAndCutsTheSilentTail) {
    const std::string out = (folder / "out.ogg").string();
    std::string error;
    // A 0.05 sine has a mean square of 0.00125. Over the kept 2.5 s, 2 s of it tone, that is 0.001
    // or -30 dB, so reaching -20 takes 10 dB of gain. The peak then lies near -16 dBFS, well under
    // the ceiling, so no cut is expected.
    const std::optional<AudioStats> stats = MasterToOgg(WriteTone(0.05, 2.0), out, MasterSettings{}, &error);
    ASSERT_TRUE(stats) << error;
    // Loudness is matched over what is kept: the lead-in and the tone, not the cut tail.
    EXPECT_NEAR(stats->rmsDb, -20.0, 0.01);
    EXPECT_NEAR(stats->leadingSilenceSec, 0.5, 0.01);
    EXPECT_NEAR(stats->lengthSec, 2.5, 0.01);
    EXPECT_EQ(stats->ceilingCutDb, 0.0);
    const std::optional<double> length = ClipLengthSec(out);
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, 2.5, 0.01);
}

TEST_F(AudioMasterTest, SameInputGivesTheSameFileBytes) {
    // About 11 dB of gain brings this tone's peak to some -15 dBFS, above the -20 the decoded clip
    // must exceed.
    const std::string wav = WriteTone(0.05, 1.0);
    const std::string first = (folder / "first.ogg").string();
    const std::string second = (folder / "second.ogg").string();
    // Ogg pages carry a stream serial number, so equal bytes require that to repeat as well as the
    // audio.
    ASSERT_TRUE(MasterToOgg(wav, first, MasterSettings{}));
    ASSERT_TRUE(MasterToOgg(wav, second, MasterSettings{}));
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(first), read(second));
    // Still a clip every decoder accepts (each page's checksum holds).
    EXPECT_GT(DecodedPeakDb(first), -20.0);
}

TEST_F(AudioMasterTest, PeakCeilingWinsOverTheLoudnessTarget) {
    // A short blip in a long silence: its RMS target would push the peak far over full scale.
    const std::string out = (folder / "out.ogg").string();
    MasterSettings settings;
    // Longer than the 3.02 s of lead and blip, so padding is needed.
    settings.minLengthSec = 4.0;
    const std::optional<AudioStats> stats = MasterToOgg(WriteTone(0.1, 0.02, 3.0), out, settings);
    ASSERT_TRUE(stats);
    EXPECT_NEAR(stats->peakDb, -1.5, 0.01);
    EXPECT_GT(stats->ceilingCutDb, 0.0);
    // The limit is looser than the -1.5 reported above because lossy coding can lift a peak
    // slightly.
    EXPECT_LT(DecodedPeakDb(out), -1.0);
    // Padded with silence up to the length asked for.
    EXPECT_NEAR(*ClipLengthSec(out), 4.0, 0.01);
}

TEST_F(AudioMasterTest, RefusesSilentOrMissingInput) {
    std::string error;
    // A zero peak makes every sample silent, and no gain can bring that to the target loudness.
    EXPECT_FALSE(MasterToOgg(WriteTone(0.0, 1.0), (folder / "out.ogg").string(), MasterSettings{}, &error));
    EXPECT_NE(error.find("silent"), std::string::npos) << error;
    EXPECT_FALSE(
        MasterToOgg((folder / "none.wav").string(), (folder / "out.ogg").string(), MasterSettings{}, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(ClipLengthSec((folder / "none.ogg").string()));
}
