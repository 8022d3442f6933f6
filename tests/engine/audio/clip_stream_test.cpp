#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/clip_stream.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>

#include "audio_test_support.h"

namespace engine {
namespace {

using testing_audio::AudioTest;
using testing_audio::Marker;
using testing_audio::WriteSoundFile;

constexpr double kPi = 3.14159265358979323846;
// Just over the length from which clips are streamed.
constexpr int kSongSec = 11;

// A tone with a different value on every frame and channel, so a frame taken from the
// wrong place shows up.
float SongSample(int frame, int channel, int frequency) {
    const double sec = static_cast<double>(frame) / frequency;
    return 0.6f * static_cast<float>(std::sin(2 * kPi * 220 * sec + channel)) + 0.2f * Marker(frame, channel);
}

// The index of the first value that differs, or -1.
ptrdiff_t FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size())
        return static_cast<ptrdiff_t>(std::min(a.size(), b.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<ptrdiff_t>(i);
    return -1;
}

// A sound card as far as the mix can tell: it mixes ahead of the listener, so a stream
// on it is fed by the worker and never decoded in the mix.
struct CardDevice : AudioDevice {
    bool Open() override { return true; }
    void Close() override {}
    bool isOpen() const override { return true; }
    bool mixesAhead() const override { return true; }
};

// Lets the stream worker go again however a test ends.
struct HeldWorker {
    HeldWorker() { ClipStream::HoldWorker(true); }
    ~HeldWorker() { ClipStream::HoldWorker(false); }
};

// Polls until done() holds, for at most a few seconds of wall time (the worker is a
// real thread).
template <class Done> bool WaitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class ClipStreamTest : public AudioTest {
protected:
    std::string WriteSong(const char* name, int channels, int frequency, int format) {
        const std::string path = PathOf(name);
        WriteSoundFile(path, kSongSec * frequency + 1234, channels, frequency, format,
                       [frequency](int i, int channel) { return SongSample(i, channel, frequency); });
        return path;
    }

    std::vector<float> DecodeWhole(const std::string& path) {
        std::string error;
        auto whole = DecodeSoundFile(path, &error);
        EXPECT_TRUE(whole) << error;
        return whole ? *whole : std::vector<float>();
    }

    // Mixes `frames` frames and returns all of them.
    std::vector<float> Mix(int frames) {
        const size_t start = mixed.size();
        device->MixFrames(frames);
        return std::vector<float>(mixed.begin() + static_cast<ptrdiff_t>(start), mixed.end());
    }
};

TEST_F(ClipStreamTest, StreamedClipPlaysTheWholeDecodesSamplesAcrossSeeksLoopsAndPitch) {
    struct Case {
        const char* file;
        int channels;
        int frequency;
        int format;
    };
    // The songs' own format, and one resampled on the way.
    const Case cases[] = {
        {"song.ogg", 1, 48000, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"song44.wav", 2, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = WriteSong(c.file, c.channels, c.frequency, c.format);
        auto streamed = AudioClip::LoadFile(path);
        ASSERT_NE(streamed, nullptr);
        ASSERT_TRUE(streamed->isStreamed());
        const std::vector<float> frames = DecodeWhole(path);
        auto whole = AudioClip::Create("whole", frames, 2, kOutputFrequency);
        ASSERT_NE(whole, nullptr);
        ASSERT_FALSE(whole->isStreamed());
        const float end = streamed->length();

        // The same play of either clip: on from the start, interpolated, across the loop's
        // wrap both interpolated and copied straight, back to an earlier place (a fresh
        // decode), and to the end of a clip that no longer loops.
        auto play = [&](const std::shared_ptr<AudioClip>& clip) {
            const size_t start = mixed.size();
            AudioPlayback source;
            source.SetClip(clip);
            source.SetLoop(true);
            source.Play();
            Mix(20000);
            source.SetPitch(1.37f);
            Mix(30011);
            source.SetTime(end - 0.1f);
            Mix(48000);
            source.SetPitch(1.0f);
            source.SetTime(end - 0.05f);
            Mix(24000);
            source.SetTime(2.5f);
            Mix(10000);
            source.SetPitch(0.61f);
            source.SetTime(1.2345f);
            Mix(7000);
            source.SetLoop(false);
            source.SetPitch(1.0f);
            source.SetTime(end - 0.05f);
            Mix(4800);
            EXPECT_FALSE(source.isPlaying()) << "played to the end";
            return std::vector<float>(mixed.begin() + static_cast<ptrdiff_t>(start), mixed.end());
        };
        const std::vector<float> fromStream = play(streamed);
        const std::vector<float> fromWhole = play(whole);
        EXPECT_EQ(FirstDifference(fromStream, fromWhole), -1);
        EXPECT_GT(*std::max_element(fromWhole.begin(), fromWhole.end()), 0.5f) << "something was heard";
        EXPECT_FALSE(streamed->isDecoded()) << "streaming never decoded the clip whole";
    }
}

TEST_F(ClipStreamTest, WorkerKeepsAStreamAheadWithTheWholeDecodesFrames) {
    const std::string path = WriteSong("song.ogg", 1, 48000, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const std::vector<float> whole = DecodeWhole(path);
    const int64_t length = static_cast<int64_t>(whole.size() / 2);
    std::string error;
    auto stream = ClipStream::Open(path, length, true, &error);
    ASSERT_NE(stream, nullptr) << error;

    struct Case {
        int64_t from;
        bool looping;
    };
    // The start, far on, back before the window, and through the end of a looping clip.
    const Case cases[] = {{0, false}, {6 * 48000 + 17, false}, {48000 + 5, false}, {length - 300, true}};
    std::vector<float> out(2 * 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        stream->Seek(c.from);
        ASSERT_TRUE(WaitFor([&] { return stream->Read(c.from, 2000, c.looping, false, out.data()); }));
        std::vector<float> expected;
        for (int64_t i = 0; i < 2000; ++i) {
            const int64_t frame = (c.from + i) % length;
            expected.push_back(whole[static_cast<size_t>(frame) * 2]);
            expected.push_back(whole[static_cast<size_t>(frame) * 2 + 1]);
        }
        EXPECT_EQ(FirstDifference(out, expected), -1);
        // It goes on ahead of the read by itself, by seconds.
        EXPECT_TRUE(WaitFor([&] { return stream->heldFrames() >= 2 * 48000 || c.looping; }));
    }
    EXPECT_LE(stream->mostHeldFrames(), ClipStream::kWindowFrames) << "never more than a few seconds";
}

TEST_F(ClipStreamTest, LateWorkerPlaysSilenceWhileTheSongKeepsItsTime) {
    AudioSystem::SetDevice(std::make_unique<CardDevice>());
    const std::string path = WriteSong("song.ogg", 1, 48000, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const std::vector<float> whole = DecodeWhole(path);
    auto clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    AudioPlayback source;
    float block[kMaxMixFrames * kOutputChannels];
    {
        HeldWorker held;
        source.SetClip(clip);
        source.SetTime(3.0f);
        source.Play();
        for (int i = 0; i < 20; ++i) {
            AudioSystem::Mix(block, kMaxMixFrames);
            AudioSystem::Update(0.0);
            EXPECT_EQ(*std::max_element(std::begin(block), std::end(block)), 0.0f) << "block " << i;
        }
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.timeSamples(), 3 * 48000 + 20 * kMaxMixFrames) << "the song went on in time";
        EXPECT_EQ(log.Count(LogLevel::Warning, "fell behind"), 1) << "said once";
    }
    // Once the worker catches up the song sounds again, where it should be by then: a
    // block is either all there or all silent. The blocks come a few times faster than a
    // card's, not so fast the decode cannot keep up.
    int at = 0;
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        at = source.timeSamples();
        AudioSystem::Mix(block, kMaxMixFrames);
        return *std::max_element(std::begin(block), std::end(block)) > 0.0f;
    }));
    const std::vector<float> heard(std::begin(block), std::end(block));
    const std::vector<float> expected(whole.begin() + static_cast<ptrdiff_t>(at) * 2,
                                      whole.begin() + static_cast<ptrdiff_t>(at + kMaxMixFrames) * 2);
    EXPECT_EQ(FirstDifference(heard, expected), -1);
    AudioSystem::Update(0.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "fell behind"), 1);
}

TEST_F(ClipStreamTest, StreamedClipWhoseFileBrokeIsSilentAndLoggedOnce) {
    expectErrors = true;
    const std::string path = WriteSong("song.wav", 1, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    auto clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    std::ofstream(path, std::ios::trunc) << "gone";
    for (int i = 0; i < 2; ++i) {
        AudioPlayback source;
        source.SetClip(clip);
        source.Play();
        const std::vector<float> heard = Mix(1000);
        EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 0.0f);
        EXPECT_EQ(source.timeSamples(), 1000);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "song.wav"), 1);
}

} // namespace
} // namespace engine
