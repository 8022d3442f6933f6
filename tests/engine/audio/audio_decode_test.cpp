/*
 * Checks the two ways of decoding a sound file, whole through DecodeSoundFile and piecewise
 * through SoundFileStream, and that they agree frame for frame. Both give interleaved stereo at
 * the output rate, with the length taken from the file's header. The tests write files with known
 * content, some cut short afterwards, and compare the decoded samples with the generator or with
 * the other decoder. A file whose audio ends early is filled up with silence, but one whose length
 * cannot be found is refused.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "audio_test_support.h"

namespace engine {
namespace {

using testing_audio::AudioTest;
using testing_audio::Marker;
using testing_audio::WriteSoundFile;

constexpr double kPi = 3.14159265358979323846;

class AudioDecodeTest : public AudioTest {};

// A 100 Hz tone at 0.5 at time `sec`, the second channel inverted.
float Tone(double sec, int channel) {
    const float s = 0.5f * static_cast<float>(std::sin(2 * kPi * 100 * sec));
    return channel == 1 ? -s : s;
}

TEST_F(AudioDecodeTest, LongFileDecodesChunkByChunkToTheHeadersLength) {
    struct Case {
        const char* file;
        int channels;
        int frequency;
    };
    // Several read chunks long, and not a whole number of them.
    constexpr int kFrames = 150001;
    // Covers each channel layout at the output rate, where samples can be compared exactly, and
    // two at 44100 Hz, where resampling allows only a close match.
    const Case cases[] = {
        {"stereo48.wav", 2, 48000}, {"mono48.wav", 1, 48000}, {"three48.wav", 3, 48000},
        {"stereo44.wav", 2, 44100}, {"mono44.wav", 1, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Picks both the signal and the check: Marker values must survive unchanged, but would not
        // survive a resampling filter, so a smooth tone is used there.
        const bool resampled = c.frequency != kOutputFrequency;
        WriteSoundFile(PathOf(c.file), kFrames, c.channels, c.frequency, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                       [&](int i, int channel) {
                           return resampled ? Tone(static_cast<double>(i) / c.frequency, channel)
                                            : Marker(i, channel);
                       });
        std::string error;
        const auto out = DecodeSoundFile(PathOf(c.file), &error);
        ASSERT_TRUE(out) << error;
        // The length after conversion: at 48000 Hz it stays 150001, while 44100 Hz stretches it to
        // about 163266 frames.
        const int64_t frames = OutputFrameCount(kFrames, c.frequency);
        ASSERT_EQ(out->size(), static_cast<size_t>(frames) * 2);

        // Mismatches are counted and checked once at the end, since an expectation for each sample
        // could print hundreds of thousands of failures.
        int wrong = 0;
        for (int64_t i = 0; i < frames; ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                const float got = (*out)[static_cast<size_t>(2 * i + channel)];
                // A mono file feeds both output channels from its channel 0. With three channels
                // the first two are expected and the third is dropped.
                const int source = c.channels == 1 ? 0 : channel;
                if (!resampled) {
                    wrong += got != Marker(static_cast<int>(i), source);
                } else if (i > 100 && i < frames - 100) {
                    // The resampler's filter needs a few frames at either end.
                    wrong += std::abs(got - Tone(static_cast<double>(i) / kOutputFrequency, source)) > 0.01f;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Reads the stream from `from` up to `to` in pieces of `piece` frames.
std::vector<float> ReadStream(SoundFileStream& stream, int64_t from, int64_t to, int64_t piece) {
    std::string error;
    EXPECT_TRUE(stream.Seek(from, &error)) << error;
    std::vector<float> out;
    std::vector<float> buffer(static_cast<size_t>(piece) * 2);
    while (stream.position() < to) {
        // Trims the last piece so that the read stops exactly at `to`: with 7001 frames a piece
        // and 150000 wanted, the 22nd asks for only 2979.
        const int64_t want = std::min(piece, to - stream.position());
        const int64_t got =
            stream.Read(std::span<float>(buffer).first(static_cast<size_t>(want) * 2), &error);
        EXPECT_GT(got, 0) << error;
        // EXPECT_GT does not leave the function, so without this a stream that gives nothing would
        // keep the loop running forever.
        if (got <= 0)
            break;
        // Takes only the frames really read; a short read leaves old data in the rest of the
        // buffer.
        out.insert(out.end(), buffer.begin(), buffer.begin() + got * 2);
    }
    return out;
}

TEST_F(AudioDecodeTest, StreamGivesTheWholeDecodesFramesAcrossSeeks) {
    struct Case {
        const char* file;
        int channels;
        int frequency;
        int format;
        bool truncated;
    };
    const Case cases[] = {
        {"stereo48.wav", 2, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
        {"mono44.wav", 1, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
        {"song.ogg", 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
        {"cut22.flac", 1, 22050, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int frames = 200001;
        const std::string path = PathOf(c.file);
        // The tone alone repeats every 480 frames at 48000 Hz, so a seek that missed by a whole
        // period could pass unseen. The added Marker term depends on the frame and the channel.
        WriteSoundFile(path, frames, c.channels, c.frequency, c.format, [&](int i, int channel) {
            return 0.8f * Tone(static_cast<double>(i) / c.frequency, channel) + 0.1f * Marker(i, channel);
        });
        if (c.truncated)
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        std::string error;
        const auto whole = DecodeSoundFile(path, &error);
        ASSERT_TRUE(whole) << error;
        auto stream = SoundFileStream::Open(path, &error);
        ASSERT_NE(stream, nullptr) << error;
        const int64_t length = stream->frames();
        // Must hold before any slice is taken, since the slices index the whole decode by the
        // stream's length.
        ASSERT_EQ(static_cast<size_t>(length) * 2, whole->size());
        auto slice = [&](int64_t from, int64_t to) {
            return std::vector<float>(whole->begin() + from * 2, whole->begin() + to * 2);
        };

        // Forward in uneven pieces, then back into the middle, then on past the end.
        const int64_t middle = length / 2 + 123;
        // The three reads share one stream, so each seek starts from where the last read stopped.
        // For the 48000 Hz file they cover 0 to 150000, then jump back to 100123 and run to
        // 200001, then go back to 17. In the cut file the second read also reaches the silent
        // padding.
        EXPECT_TRUE(ReadStream(*stream, 0, length * 3 / 4, 7001) == slice(0, length * 3 / 4));
        EXPECT_TRUE(ReadStream(*stream, middle, length, 65536) == slice(middle, length));
        EXPECT_TRUE(ReadStream(*stream, 17, 40000, 333) == slice(17, 40000));
        std::vector<float> past(16);
        // Seeking past the end succeeds but stops at the length, and a read there returns 0
        // without being an error.
        EXPECT_TRUE(stream->Seek(length + 50, &error));
        EXPECT_EQ(stream->position(), length);
        EXPECT_EQ(stream->Read(past, &error), 0);
    }
}

TEST_F(AudioDecodeTest, TruncatedFileIsPaddedWithSilenceToTheHeadersLength) {
    struct Case {
        const char* file;
        int channels;
        int frequency;
    };
    const Case cases[] = {{"cut48.flac", 2, 48000}, {"cut22.flac", 1, 22050}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Four seconds at the source rate, so both files must give 4 * 48000 = 192000 output
        // frames although half of their bytes are removed.
        const int frames = 4 * c.frequency;
        const std::string path = PathOf(c.file);
        WriteSoundFile(
            path, frames, c.channels, c.frequency, SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
            [&](int i, int channel) { return Tone(static_cast<double>(i) / c.frequency, channel); });
        // Loses the second half of the audio; the header still tells the whole length.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);

        std::string error;
        const auto out = DecodeSoundFile(path, &error);
        ASSERT_TRUE(out) << error;
        ASSERT_EQ(out->size(), static_cast<size_t>(4 * kOutputFrequency) * 2);
        // The first second is there, the last is silence.
        float firstPeak = 0.0f;
        float lastPeak = 0.0f;
        // One loop walks 96000 floats, a second of stereo, from the front and at the same time
        // from the back. One second at each end stays well clear of the point where the audio
        // breaks off, which compressed size does not fix exactly.
        for (size_t i = 0; i < static_cast<size_t>(kOutputFrequency) * 2; ++i) {
            firstPeak = std::max(firstPeak, std::abs((*out)[i]));
            lastPeak = std::max(lastPeak, std::abs((*out)[out->size() - 1 - i]));
        }
        EXPECT_NEAR(firstPeak, 0.5f, 0.02f);
        // Exactly zero, not just quiet: the padding is plain silence and no leftover of the buffer
        // or the decoder.
        EXPECT_EQ(lastPeak, 0.0f);
    }
}

TEST_F(AudioDecodeTest, FileOfUnknownLengthIsRefusedRatherThanPaddedWithoutEnd) {
    // An OGG cut off part way: libsndfile cannot find its length, though it decodes a while.
    const std::string path = PathOf("cut.ogg");
    WriteSoundFile(path, 4 * 48000, 2, 48000, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                   [](int i, int channel) { return Tone(i / 48000.0, channel); });
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 8 / 10);

    // Probing and decoding both have to refuse the file; the text is checked after the first call,
    // before the second can write to the same string.
    std::string error;
    EXPECT_FALSE(ProbeSoundFile(path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DecodeSoundFile(path, &error));

    expectErrors = true;
    // The clip loader turns the refusal into null and one log entry naming the file.
    EXPECT_EQ(AudioClip::LoadFile(path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "cut.ogg"), 1);
}

} // namespace
} // namespace engine
