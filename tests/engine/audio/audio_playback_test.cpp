/*
 * Checks a single playback's position, state and sound by mixing a chosen number of frames and
 * looking at the left channel. Nothing moves between mixes, so a position after a mix can be
 * stated to the frame. Ramp clips show which frame was heard, and constant clips show how many
 * sounds were added together. The tests walk through play, pause, seek, stop, looping, pitch,
 * one-shots and mute, and several depend on the exact order of seek, mix and play.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_playback.h"

#include "audio_test_support.h"

namespace engine {
namespace {

using testing_audio::AudioTest;

// Frame i of a ramp holds i / 65536: what is mixed tells which frame played.
constexpr float kRampStep = 1.0f / 65536.0f;

class AudioPlaybackTest : public AudioTest {
protected:
    // Dividing by a power of two keeps these values exact in a float, which is why tests can
    // compare them with EXPECT_EQ. The file name is fixed, so another ramp in the same test
    // overwrites the file.
    std::shared_ptr<AudioClip> Ramp(int frames) {
        return AudioClip::LoadFile(WriteClipFile("ramp.wav", frames, [](int i) { return i * kRampStep; }));
    }
    std::shared_ptr<AudioClip> Constant(const std::string& name, int frames, float value) {
        return AudioClip::LoadFile(WriteClipFile(name, frames, [value](int) { return value; }));
    }
};

TEST_F(AudioPlaybackTest, TimeReadsBackExactlyWhatWasSetAndAdvancesWithMixedFrames) {
    AudioPlayback source;
    source.SetClip(Ramp(48000 * 4));
    // Some of these do not fall on a whole frame: 3.3f is slightly below 3.3, so it lands near
    // frame 158399.998. timeSamples rounds that down to 158399, while time must still return the
    // very float that was set.
    for (float seek : {0.0f, 0.25f, 1.2345f, 3.3f, 1.0f / 3.0f}) {
        SCOPED_TRACE(seek);
        source.Stop();
        source.SetTime(seek);
        EXPECT_EQ(source.time(), seek);
        source.Play();
        EXPECT_EQ(source.time(), seek) << "Play after a seek starts at the seek";
        const double position = static_cast<double>(seek) * kOutputFrequency;
        device->MixFrames(4800);
        EXPECT_EQ(source.time(), static_cast<float>((position + 4800) / kOutputFrequency));
        EXPECT_EQ(source.timeSamples(), static_cast<int>(std::floor(position)) + 4800);
    }
}

TEST_F(AudioPlaybackTest, PauseHoldsThePositionAndUnPauseResumesFromIt) {
    AudioPlayback source;
    source.SetClip(Ramp(48000));
    source.Play();
    MixLeft(1000);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    const std::vector<float> paused = MixLeft(500);
    EXPECT_EQ(source.timeSamples(), 1000);
    EXPECT_EQ(paused, std::vector<float>(500, 0.0f));

    // Play on a paused source resumes, as UnPause does.
    for (bool viaPlay : {false, true}) {
        SCOPED_TRACE(viaPlay);
        // The first pass resumes at frame 1000 and mixes three frames, so the second starts from
        // 1003.
        const int at = source.timeSamples();
        viaPlay ? source.Play() : source.UnPause();
        EXPECT_TRUE(source.isPlaying());
        const std::vector<float> resumed = MixLeft(3);
        EXPECT_EQ(resumed[0], at * kRampStep);
        EXPECT_EQ(resumed[2], (at + 2) * kRampStep);
        source.Pause();
    }
}

TEST_F(AudioPlaybackTest, SeekingWhilePausedThenPlayingPutsTheSongOnTheClock) {
    AudioPlayback source;
    source.SetClip(Ramp(48000));
    source.Play();
    MixLeft(2000);
    source.Pause();
    source.SetTime(0.5f); // frame 24000
    source.Play();
    EXPECT_EQ(MixLeft(1)[0], 24000 * kRampStep);
    // Play on a playing source without a seek restarts it.
    source.Play();
    EXPECT_EQ(MixLeft(1)[0], 0.0f);
    // A seek on a playing source holds even when the mixer runs before the Play.
    source.SetTime(0.25f); // frame 12000
    MixLeft(10);
    // Unlike the Play above, this one must not rewind: the earlier seek still counts after ten
    // mixed frames, so playback goes on at 12000 + 10.
    source.Play();
    EXPECT_EQ(MixLeft(1)[0], 12010 * kRampStep);
}

TEST_F(AudioPlaybackTest, EndOfClipStopsAndRewindsUnlessLooping) {
    AudioPlayback source;
    source.SetClip(Ramp(1000));
    source.Play();
    // The clip ends inside this block, so the remaining 500 frames must be filled with silence.
    std::vector<float> left = MixLeft(1500);
    EXPECT_EQ(left[999], 999 * kRampStep);
    EXPECT_EQ(left[1000], 0.0f);
    EXPECT_EQ(left[1499], 0.0f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);

    source.SetLoop(true);
    source.Play();
    // 2500 frames are two full passes and 500 more, so index 2200 holds frame 200 of the third
    // pass.
    left = MixLeft(2500);
    EXPECT_EQ(left[999], 999 * kRampStep);
    EXPECT_EQ(left[1000], 0.0f) << "wraps to the first frame";
    EXPECT_EQ(left[2200], 200 * kRampStep);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 500);
}

TEST_F(AudioPlaybackTest, PitchScalesSpeedAndLength) {
    struct Case {
        float pitch;
        int expectedEndFrame; // first mixed frame after the 4800-frame clip has ended
    };
    // The clip lasts 4800 / pitch mixed frames: 2400 at double speed, 9600 at half speed and 3200
    // at 1.5. Mixing 10000 frames covers the longest.
    for (const Case& c : {Case{2.0f, 2400}, Case{0.5f, 9600}, Case{1.5f, 3200}}) {
        SCOPED_TRACE(c.pitch);
        AudioPlayback source;
        source.SetClip(Ramp(4800));
        source.SetPitch(c.pitch);
        source.Play();
        const std::vector<float> left = MixLeft(10000);
        // Mixed frame 100 reads clip position 100 * pitch, for example 150 at pitch 1.5.
        EXPECT_EQ(left[100], 100 * c.pitch * kRampStep);
        EXPECT_NE(left[c.expectedEndFrame - 1], 0.0f);
        EXPECT_EQ(left[c.expectedEndFrame], 0.0f);
        EXPECT_FALSE(source.isPlaying());
    }
}

TEST_F(AudioPlaybackTest, OverlappingOneShotsAddAndEachEndsByItself) {
    AudioPlayback source;
    auto shortClip = Constant("short.wav", 100, 0.25f);
    auto longClip = Constant("long.wav", 300, 0.125f);
    source.SetVolume(0.5f);
    source.PlayOneShot(longClip, 1.0f);
    source.PlayOneShot(shortClip, 1.0f);
    source.PlayOneShot(shortClip, 0.5f);
    std::vector<float> left = MixLeft(50);
    EXPECT_FLOAT_EQ(left[0], 0.5f * (0.125f + 0.25f + 0.125f));
    source.PlayOneShot(shortClip, 1.0f); // starts 50 frames later
    // Indices now count from frame 50. The first two short shots end at index 50, the new one at
    // 100 and the long one at 250, so 60, 120 and 260 each fall after one of these ends.
    left = MixLeft(400);
    EXPECT_FLOAT_EQ(left[0], 0.5f * (0.125f + 0.25f + 0.125f + 0.25f));
    EXPECT_FLOAT_EQ(left[60], 0.5f * (0.125f + 0.25f)) << "the first two short ones ended";
    EXPECT_FLOAT_EQ(left[120], 0.5f * 0.125f);
    EXPECT_EQ(left[260], 0.0f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioPlaybackTest, StopEndsOneShotsAndPauseHoldsThem) {
    AudioPlayback source;
    auto clip = Constant("shot.wav", 1000, 0.5f);
    source.PlayOneShot(clip);
    source.Pause();
    EXPECT_EQ(MixLeft(10)[0], 0.0f);
    source.UnPause();
    EXPECT_EQ(MixLeft(10)[0], 0.5f);
    source.Stop();
    // Unlike Pause, Stop drops the one-shot for good.
    EXPECT_EQ(MixLeft(10)[0], 0.0f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioPlaybackTest, MuteSilencesButTimeGoesOn) {
    AudioPlayback source;
    source.SetClip(Constant("tone.wav", 48000, 0.5f));
    source.SetMute(true);
    source.Play();
    source.PlayOneShot(source.clip());
    EXPECT_EQ(MixLeft(480), std::vector<float>(480, 0.0f));
    EXPECT_EQ(source.timeSamples(), 480);
    source.SetMute(false);
    // The clip and the one-shot each give 0.5, so 1.0 shows that both kept running while muted.
    EXPECT_EQ(MixLeft(1)[0], 1.0f);
}

TEST_F(AudioPlaybackTest, SourceWithoutClipOrWithNullOneShotIsSilent) {
    AudioPlayback source;
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(MixLeft(64), std::vector<float>(64, 0.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning, "PlayOneShot"), 1);
}

TEST_F(AudioPlaybackTest, SeeksOutsideTheClipAreClamped) {
    AudioPlayback source;
    source.SetClip(Ramp(4800)); // 0.1 s
    source.SetTime(-1.0f);
    EXPECT_EQ(source.time(), 0.0f);
    source.SetTime(5.0f);
    // The upper limit is the clip's length, one past its last frame 4799. Playing from there has
    // nothing left to sound and stops during the next mix.
    EXPECT_EQ(source.timeSamples(), 4800);
    source.SetTime(std::nanf(""));
    EXPECT_EQ(source.timeSamples(), 4800);
    source.Play();
    EXPECT_EQ(MixLeft(1)[0], 0.0f);
    EXPECT_FALSE(source.isPlaying());
}

} // namespace
} // namespace engine
