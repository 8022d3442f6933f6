/*
 * Checks the devices that pull sound out of AudioSystem, and the wave files that can be written
 * from it. The virtual device mixes as many frames as the time passed to AudioSystem::Update calls
 * for, so its results are exact; the SDL device mixes from its own thread. Between what is mixed
 * and what is heard there may be a queue, and the tests hold the source's audibleTime against
 * that. Setting a device hands it over to AudioSystem, so raw pointers to it are good only until
 * the next SetDevice or Reset.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/audio/virtual_audio_device.h"
#include "engine/audio/wave_writer.h"

#include <SDL.h>

#include <chrono>

#include "audio_test_support.h"

namespace engine {
namespace {

using testing_audio::AudioTest;
using testing_audio::ReadSoundFile;

class AudioDeviceTest : public AudioTest {};

TEST_F(AudioDeviceTest, VirtualDeviceMixesExactlyTheFramesOfElapsedTime) {
    struct Case {
        double frameSec;
        int frames;
        int64_t expectedFrames;
    };
    // The frame times are chosen not to fit whole samples: 1/144 s is 333.33 frames, so pulls must
    // vary between 333 and 334 to reach 144000. Three pulls of 0.0333 s make 4795.2 frames, of
    // which 4795 are due.
    for (const Case& c : {Case{1.0 / 60, 60, 48000}, Case{1.0 / 144, 144 * 3, 144000},
                          Case{0.001, 1000, 48000}, Case{1.0 / 7, 7, 48000}, Case{0.0333, 3, 4795}}) {
        SCOPED_TRACE(c.frameSec);
        AudioSystem::SetDevice(std::make_unique<VirtualAudioDevice>());
        auto* virtualDevice = static_cast<VirtualAudioDevice*>(AudioSystem::device());
        int64_t previous = 0;
        for (int i = 0; i < c.frames; ++i) {
            AudioSystem::Update(c.frameSec);
            const int64_t step = virtualDevice->mixedFrames() - previous;
            // Remembers the running total, so a failure message can show the size of the single
            // pull that went wrong.
            previous = virtualDevice->mixedFrames();
            // Never a frame early or late: each pull is the floor of the time so far.
            EXPECT_EQ(virtualDevice->mixedFrames(),
                      static_cast<int64_t>(std::floor((i + 1) * c.frameSec * 48000 + 1e-6)))
                << "pull " << i << " mixed " << step;
        }
        EXPECT_EQ(virtualDevice->mixedFrames(), c.expectedFrames);
    }
}

TEST_F(AudioDeviceTest, SourceTimeFollowsTheVirtualClock) {
    AudioPlayback source;
    source.SetClip(AudioClip::LoadFile(WriteClipFile("song.wav", 48000 * 3, [](int) { return 0.1f; })));
    source.Play();
    for (int i = 0; i < 90; ++i)
        AudioSystem::Update(1.0 / 60);
    // 90 updates of 1/60 s are 1.5 s, which is 72000 frames at 48000 Hz.
    EXPECT_EQ(source.timeSamples(), 72000);
    EXPECT_EQ(source.time(), 1.5f);
}

TEST_F(AudioDeviceTest, VirtualDeviceWithAClockRateMixesThatMuchMoreOrLess) {
    for (const double rate : {1.05, 0.97}) {
        SCOPED_TRACE(rate);
        AudioSystem::SetDevice(std::make_unique<VirtualAudioDevice>());
        auto* virtualDevice = static_cast<VirtualAudioDevice*>(AudioSystem::device());
        virtualDevice->SetClockRate(rate);
        AudioPlayback source;
        source.SetClip(AudioClip::LoadFile(WriteClipFile("song.wav", 48000 * 2, [](int) { return 0.1f; })));
        source.Play();
        for (int i = 0; i < 60; ++i)
            AudioSystem::Update(1.0 / 60);
        // One second of updates gives 50400 frames at a rate of 1.05 and 46560 at 0.97. The source
        // moves by the mixed frames, so it runs faster or slower too.
        EXPECT_EQ(virtualDevice->mixedFrames(), static_cast<int64_t>(std::llround(48000 * rate)));
        EXPECT_NEAR(source.audibleTime(), source.time(), 1e-6) << "what the virtual device mixed is heard";
    }
}

// A sound card's blocks are mixed ahead of the listener: the heard position
// trails the mixed one by what the card still holds.
TEST_F(AudioDeviceTest, AudibleTimeTrailsTheMixByWhatACardStillHolds) {
    // Opens nothing and never asks for sound, so the test decides when a block is mixed. Returning
    // true from mixesAhead is what makes AudioSystem count mixed blocks as not yet heard.
    struct CardDevice : AudioDevice {
        bool Open() override { return true; }
        void Close() override {}
        bool isOpen() const override { return true; }
        bool mixesAhead() const override { return true; }
    };
    AudioSystem::SetDevice(std::make_unique<CardDevice>());
    AudioPlayback source;
    source.SetClip(AudioClip::LoadFile(WriteClipFile("song.wav", 48000 * 2, [](int) { return 0.1f; })));
    source.Play();
    // Nothing has been mixed yet, so there is no queue to subtract and the position is not
    // negative.
    EXPECT_EQ(source.audibleTime(), 0.0);

    using Clock = std::chrono::steady_clock;
    float block[kMaxMixFrames * kOutputChannels];
    for (const int blocks : {1, 3}) {
        SCOPED_TRACE(blocks);
        // Taken before the first block is mixed, so `since` can only be longer than the time the
        // card has had to play.
        const Clock::time_point before = Clock::now();
        // Passes true for the blocks that follow the first in one round. These add to the queue,
        // so three blocks put the listener three blocks behind.
        for (int i = 0; i < blocks; ++i)
            AudioSystem::Mix(block, kMaxMixFrames, i > 0);
        const double heard = source.audibleTime();
        const double since = std::chrono::duration<double>(Clock::now() - before).count();
        const double queued = blocks * static_cast<double>(kMaxMixFrames) / kOutputFrequency;
        // At the earliest none of the queue has been played; at the latest, as much as the real
        // time that has gone by. The exact point depends on how fast the test runs, so only the
        // two bounds are checked.
        EXPECT_GE(heard, source.time() - queued - 1e-9);
        EXPECT_LE(heard, source.time() - queued + since + 1e-9);
        // Let the card play what it holds before the next round.
        while (source.audibleTime() < source.time() - 1e-6 &&
               Clock::now() - before < std::chrono::seconds(1)) {
        }
        EXPECT_NEAR(source.audibleTime(), source.time(), 1e-6);
    }
    // A card whose clock runs fast asks again before its last block is played
    // out: that block counts as heard, it does not pile up.
    AudioSystem::Mix(block, kMaxMixFrames);
    // Without the flag used in the loop above, this block replaces the one before it: the listener
    // may trail by one block, not by two.
    AudioSystem::Mix(block, kMaxMixFrames);
    const double queued = static_cast<double>(kMaxMixFrames) / kOutputFrequency;
    EXPECT_GE(source.audibleTime(), source.time() - queued - 1e-9);

    // Mixing right before SetTime, and again before Pause, leaves a block queued, so both checks
    // show that the queue no longer holds the heard position back.
    AudioSystem::Mix(block, kMaxMixFrames);
    source.SetTime(1.5f);
    EXPECT_EQ(source.audibleTime(), 1.5) << "a position just set is where the listener is";
    AudioSystem::Mix(block, kMaxMixFrames);
    source.Pause();
    EXPECT_NEAR(source.audibleTime(), source.time(), 1e-6) << "a paused clip stands still";
}

TEST_F(AudioDeviceTest, WritesWhatItMixesToAWaveFileAndToTaps) {
    AudioPlayback source;
    source.SetClip(AudioClip::LoadFile(WriteClipFile("ramp.wav", 2000, [](int i) { return i / 4096.0f; })));
    source.Play();
    ASSERT_TRUE(device->StartWriting(PathOf("out/mix.wav")));
    // Only these 1500 frames fall between start and stop; the 100 mixed afterwards must reach the
    // tap but not the file.
    device->MixFrames(1500);
    device->StopWriting();
    device->MixFrames(100);

    SF_INFO info{};
    const std::vector<float> written = ReadSoundFile(PathOf("out/mix.wav"), &info);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);
    // 1500 stereo frames are 3000 floats, while the tap has (1500 + 100) * 2 = 3200.
    ASSERT_EQ(written.size(), 3000u);
    EXPECT_EQ(written, std::vector<float>(mixed.begin(), mixed.begin() + 3000));
    // Dividing by 4096, a power of two, is exact in a float, so the last written frame can be
    // compared without a tolerance.
    EXPECT_EQ(written[2 * 1499], 1499 / 4096.0f);
    EXPECT_EQ(mixed.size(), 3200u) << "the tap hears everything, written or not";
}

TEST_F(AudioDeviceTest, ClipSavesAsSixteenBitWave) {
    // Even frames hold 1.5, above full scale, and odd ones 0.5. In stereo, data[0] is frame 0 on
    // the left and data[2] is frame 1 on the left.
    auto clip =
        AudioClip::LoadFile(WriteClipFile("tone.wav", 4800, [](int i) { return i % 2 ? 0.5f : 1.5f; }));
    ASSERT_TRUE(WaveWriter::Save(PathOf("Music/tone.wav"), *clip));
    SF_INFO info{};
    const std::vector<float> data = ReadSoundFile(PathOf("Music/tone.wav"), &info);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.frames, 4800);
    ASSERT_EQ(data.size(), 9600u);
    EXPECT_NEAR(data[0], 1.0f, 1e-4f) << "clipped, not wrapped";
    EXPECT_NEAR(data[2], 0.5f, 1e-4f);
}

TEST_F(AudioDeviceTest, WritingWhereNoFileCanBeMadeFailsLogged) {
    expectErrors = true;
    // An ordinary file stands where the path below needs a directory, so the output cannot be
    // created.
    const std::string blocker = WriteClipFile("file.wav", 10, [](int) { return 0.0f; });
    EXPECT_FALSE(device->StartWriting(blocker + "/inside.wav"));
    EXPECT_EQ(log.Count(LogLevel::Error, "inside.wav"), 1);
    device->MixFrames(10); // still mixes
    EXPECT_EQ(device->mixedFrames(), 10);
}

TEST_F(AudioDeviceTest, SdlDeviceOpensWithSmallBufferAndClosesCleanly) {
    // SDL's dummy driver needs no sound card. The hint has to be set before the device opens.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioPlayback source;
    source.SetClip(AudioClip::LoadFile(WriteClipFile("tone.wav", 48000, [](int) { return 0.1f; })));
    // Looping keeps the clip sounding however long the test takes, and makes its position wrap
    // below 48000.
    source.SetLoop(true);
    source.Play();
    auto sdl = std::make_unique<SdlAudioDevice>();
    // Kept because the unique_ptr is empty after the move; AudioSystem owns the device from then
    // on.
    SdlAudioDevice* raw = sdl.get();
    ASSERT_TRUE(AudioSystem::SetDevice(std::move(sdl))) << SDL_GetError();
    EXPECT_GT(raw->bufferFrames(), 0);
    // At 48000 Hz, 512 frames are about 10.7 ms, which bounds the delay added by one buffer.
    EXPECT_LE(raw->bufferFrames(), 512);
    // Reads from this thread while the card's thread mixes stay consistent.
    for (int i = 0; i < 1000; ++i) {
        const int frame = source.timeSamples();
        EXPECT_GE(frame, 0);
        EXPECT_LT(frame, 48000);
    }
    // Drops the SDL device while the source still exists, so its mixing ends before the source is
    // destroyed.
    AudioSystem::Reset();
    EXPECT_EQ(AudioSystem::device(), nullptr);
}

} // namespace
} // namespace engine
