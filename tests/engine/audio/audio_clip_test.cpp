/*
 * Checks how sound files and raw samples become clips in the output format of stereo at 48000 Hz,
 * and how long the decoded samples stay in memory. The tests write small files, load them with
 * AudioClip::LoadFile, and then read the samples directly or play them through AudioPlayback and
 * the mixing device. Loading and decoding are separate steps: a clip can load well and still fail
 * when its samples are needed. Short clips keep their decoded samples, while long ones are
 * streamed and decoded whole only for as long as something holds the result.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_playback.h"

#include <fstream>

#include "audio_test_support.h"

namespace engine {
namespace {

using testing_audio::AudioTest;
using testing_audio::WriteSoundFile;

constexpr double kPi = 3.14159265358979323846;

class AudioClipTest : public AudioTest {};

TEST_F(AudioClipTest, DecodesEachFormatToStereoAtTheOutputRate) {
    struct Case {
        const char* file;
        int format;
        int channels;
        int frequency;
    };
    // The cases vary container, sample type, channel count and rate, yet all must come out alike.
    // The four-channel file covers channels that have no place in stereo.
    const Case cases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000},
        {"b.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100},
        {"c.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000},
        {"d.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050},
        {"e.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Half a second of a 440 Hz tone at 0.5, the right channel inverted.
        const int frames = c.frequency / 2;
        WriteSoundFile(PathOf(c.file), frames, c.channels, c.frequency, c.format, [&](int i, int channel) {
            const float s = 0.5f * static_cast<float>(std::sin(2 * kPi * 440 * i / c.frequency));
            return channel == 1 ? -s : s;
        });
        auto clip = AudioClip::LoadFile(PathOf(c.file));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), std::filesystem::path(c.file).stem().string());
        // Half a second at 48000 Hz whatever the source rate: the 22050 Hz file has 11025 frames,
        // and 11025 * 48000 / 22050 = 24000. The count is in frames, so the buffer below needs two
        // floats for each.
        EXPECT_EQ(clip->samples(), 24000);
        EXPECT_FLOAT_EQ(clip->length(), 0.5f);
        EXPECT_EQ(clip->frequency(), 48000);
        EXPECT_EQ(clip->channels(), 2);

        std::vector<float> data(static_cast<size_t>(clip->samples()) * 2);
        ASSERT_TRUE(clip->GetData(data, 0));
        float peakLeft = 0.0f;
        double sumRightTimesLeft = 0.0;
        // Leaves out 2000 frames at each end, so edge effects of resampling or lossy coding do not
        // disturb the peak.
        for (size_t i = 2000; i < 22000; ++i) {
            peakLeft = std::max(peakLeft, std::abs(data[2 * i]));
            // Equal channels add squares, which gives a positive sum; an inverted right channel
            // makes each product negative. The sign alone tells the two layouts apart, without
            // exact samples.
            sumRightTimesLeft += data[2 * i] * data[2 * i + 1];
        }
        EXPECT_NEAR(peakLeft, 0.5f, 0.02f);
        // Mono doubles its channel; more channels keep the first two.
        if (c.channels == 1)
            EXPECT_GT(sumRightTimesLeft, 0.0);
        else
            EXPECT_LT(sumRightTimesLeft, 0.0);
    }
}

TEST_F(AudioClipTest, MissingOrCorruptFileLogsOneLineNamingItAndIsSilent) {
    expectErrors = true;
    EXPECT_EQ(AudioClip::LoadFile(PathOf("nowhere.ogg")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "nowhere.ogg"), 1);
    std::ofstream(PathOf("garbage.wav")) << "RIFF this is not a sound file at all";
    EXPECT_EQ(AudioClip::LoadFile(PathOf("garbage.wav")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "garbage.wav"), 1);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);

    // A clip whose file breaks after loading plays silence of its length, logged once.
    const std::string path = WriteClipFile("later.wav", 4800, [](int) { return 0.5f; });
    auto clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    // The load above has already succeeded; overwriting the file now makes the later read of its
    // samples fail.
    std::ofstream(path, std::ios::trunc) << "gone";
    AudioPlayback source;
    source.SetClip(clip);
    source.Play();
    // A second use of the same clip, so that two readers meet the broken file and the single log
    // entry below means something.
    source.PlayOneShot(clip);
    EXPECT_EQ(MixLeft(100), std::vector<float>(100, 0.0f));
    // The position moves on through the silence, so a broken clip keeps its timing.
    EXPECT_EQ(source.timeSamples(), 100);
    EXPECT_EQ(log.Count(LogLevel::Error, "later.wav"), 1);
}

TEST_F(AudioClipTest, MusicIsStreamedAndDecodedWholeOnlyWhileSomethingHoldsIt) {
    // 11 s: long enough to count as music.
    const std::string path = WriteClipFile("song.wav", 11 * 48000, [](int i) { return (i % 100) * 0.001f; });
    auto clip = AudioClip::LoadFile(path);
    auto sameFile = AudioClip::LoadFile(path);
    ASSERT_TRUE(clip && sameFile);
    EXPECT_TRUE(clip->isStreamed());

    auto first = std::make_unique<AudioPlayback>();
    first->SetClip(clip);
    first->Play();
    device->MixFrames(48000);
    EXPECT_FALSE(clip->isDecoded()) << "a playing source holds a window, not the song";
    // Both results are temporaries that live only until the comparison is done. Two clips loaded
    // from one path get the same samples, and the next check finds them freed again.
    EXPECT_EQ(clip->AcquireSamples(), sameFile->AcquireSamples()) << "one whole decode shared by both";
    EXPECT_FALSE(clip->isDecoded()) << "freed with its last holder";

    // A one-shot holds it only while it sounds.
    first->PlayOneShot(clip);
    EXPECT_TRUE(clip->isDecoded());
    // Mixes all 528000 frames of the song, so the one-shot has ended before the update and the
    // check.
    device->MixFrames(11 * 48000);
    AudioSystem::Update(0.0);
    EXPECT_FALSE(clip->isDecoded());
}

TEST_F(AudioClipTest, ShortClipKeepsItsSamplesOnceDecoded) {
    auto clip = AudioClip::LoadFile(WriteClipFile("click.wav", 4800, [](int) { return 0.5f; }));
    ASSERT_NE(clip, nullptr);
    {
        // The inner scope destroys the source, so nothing but the clip itself can be keeping the
        // samples.
        AudioPlayback source;
        source.PlayOneShot(clip);
    }
    EXPECT_TRUE(clip->isDecoded());
}

TEST_F(AudioClipTest, ClipMadeInMemoryIsConvertedToTheOutputFormat) {
    const std::vector<float> mono(24000, 0.25f); // 1 s at 24 kHz
    auto clip = AudioClip::Create("generated", mono, 1, 24000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 48000);
    std::vector<float> data(4);
    // The offset is in output frames, so 24000 is the middle of the clip, and the four floats take
    // two stereo frames. An offset of 48001 lies past the 48000 frames and is refused.
    ASSERT_TRUE(clip->GetData(data, 24000));
    EXPECT_NEAR(data[0], 0.25f, 1e-3f);
    EXPECT_NEAR(data[1], 0.25f, 1e-3f);
    EXPECT_FALSE(clip->GetData(data, 48001));

    expectErrors = true;
    // Zero channels cannot be split into frames, so creation gives null and one error naming the
    // clip.
    EXPECT_EQ(AudioClip::Create("bad", mono, 0, 24000), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "'bad'"), 1);
}

} // namespace
} // namespace engine
