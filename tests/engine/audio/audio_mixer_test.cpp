/*
 * Checks how group levels in decibels shape what a playing source sounds like. Tests that listen
 * play a clip of constant 1.0 through a group and mix a single frame, so the mixed sample is the
 * gain itself. Others work on the mixer alone: reading and setting parameters by name, finding
 * groups by path, and building from faulty layout rows. The last one drops the mixer while a
 * source still holds its group.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_playback.h"

#include "audio_test_support.h"

namespace engine {
namespace {

using testing_audio::AudioTest;

std::shared_ptr<AudioMixer> GameLayoutMixer() {
    return AudioMixer::Create(
        "MasterMixer",
        {{"Master", "", "Master"}, {"Music", "Master", "Music"}, {"SoundFX", "Master", "SoundFX"}});
}

class AudioMixerTest : public AudioTest {
protected:
    // A source playing a full-scale constant clip through `group`.
    std::unique_ptr<AudioPlayback> FullScaleSource(std::shared_ptr<AudioMixerGroup> group) {
        auto source = std::make_unique<AudioPlayback>();
        source->SetClip(AudioClip::LoadFile(WriteClipFile("one.wav", 4800, [](int) { return 1.0f; })));
        source->SetLoop(true);
        source->SetOutputAudioMixerGroup(std::move(group));
        source->Play();
        return source;
    }
};

TEST_F(AudioMixerTest, GroupGainIsItsDecibelsTimesItsParents) {
    struct Case {
        float masterDb, musicDb, soundFxDb, expectedMusic, expectedSoundFx;
    };
    // Decibels add along the parent chain and become a factor of 10^(dB/20): Master -6 and Music
    // -6 make -12 dB, or 0.251189, while SoundFX at 0 dB keeps just Master's 0.501187.
    const Case cases[] = {
        {0.0f, -6.0f, 0.0f, 0.501187f, 1.0f},
        {-6.0f, -6.0f, 0.0f, 0.251189f, 0.501187f},
        {0.0f, -80.0f, 0.0f, 0.0001f, 1.0f},
        {-80.0f, 0.0f, 0.0f, 0.0001f, 0.0001f},
    };
    auto mixer = GameLayoutMixer();
    auto music = FullScaleSource(mixer->FindMatchingGroups("Music").at(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.masterDb << " " << c.musicDb);
        ASSERT_TRUE(mixer->SetFloat("Master", c.masterDb));
        ASSERT_TRUE(mixer->SetFloat("Music", c.musicDb));
        ASSERT_TRUE(mixer->SetFloat("SoundFX", c.soundFxDb));
        // One source is rerouted instead of playing two, because two sounding sources would be
        // summed in the mix and neither gain could be read alone.
        music->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Music").at(0));
        // Only one frame is mixed after the change, so a new level has to apply at once, without a
        // ramp.
        EXPECT_NEAR(MixLeft(1)[0], c.expectedMusic, 1e-5f);
        music->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("SoundFX").at(0));
        EXPECT_NEAR(MixLeft(1)[0], c.expectedSoundFx, 1e-5f);
    }
}

TEST_F(AudioMixerTest, SourceWithoutGroupBypassesTheMixer) {
    auto mixer = GameLayoutMixer();
    mixer->SetFloat("Master", -80.0f);
    auto source = FullScaleSource(nullptr);
    EXPECT_EQ(MixLeft(1)[0], 1.0f);
}

TEST_F(AudioMixerTest, ParametersKeepTheirDecibelsAndRefuseUnknownNamesAndNaN) {
    auto mixer = GameLayoutMixer();
    float value = 123.0f;
    EXPECT_TRUE(mixer->GetFloat("Music", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(mixer->SetFloat("Music", -86.0206f)); // below -80 dB is kept, not clamped
    EXPECT_TRUE(mixer->GetFloat("Music", value));
    EXPECT_EQ(value, -86.0206f);

    EXPECT_FALSE(mixer->SetFloat("Music", std::nanf("")));
    EXPECT_TRUE(mixer->GetFloat("Music", value));
    EXPECT_EQ(value, -86.0206f);
    EXPECT_FALSE(mixer->SetFloat("Voices", 0.0f));
    // A value no parameter holds, so a refused read that still wrote to the caller's variable
    // would show.
    value = 7.0f;
    EXPECT_FALSE(mixer->GetFloat("Voices", value));
    EXPECT_EQ(value, 7.0f);
}

TEST_F(AudioMixerTest, FindsGroupsByPathEnding) {
    auto mixer = GameLayoutMixer();
    const auto names = [](const std::vector<std::shared_ptr<AudioMixerGroup>>& groups) {
        std::vector<std::string> result;
        for (const auto& group : groups)
            result.push_back(group->name());
        return result;
    };
    EXPECT_EQ(names(mixer->FindMatchingGroups("Music")), std::vector<std::string>{"Music"});
    EXPECT_EQ(names(mixer->FindMatchingGroups("Master/SoundFX")), std::vector<std::string>{"SoundFX"});
    EXPECT_EQ(names(mixer->FindMatchingGroups("Master")), std::vector<std::string>{"Master"});
    // Names match by whole path segments, so the mere tail of a name finds nothing.
    EXPECT_EQ(names(mixer->FindMatchingGroups("usic")), std::vector<std::string>{});
    EXPECT_EQ(mixer->FindMatchingGroups("").size(), 3u);
    EXPECT_EQ(mixer->FindMatchingGroups("Music").at(0)->audioMixer(), mixer);
}

TEST_F(AudioMixerTest, BadLayoutRowsAreLoggedAndSkipped) {
    // Without this flag the fixture's TearDown would fail the test for the errors it provokes.
    expectErrors = true;
    // Orphan names a parent that is not in the layout, the second Master repeats a name, and
    // Second would be another root. Music comes after them to show that a bad row does not end the
    // build.
    auto mixer = AudioMixer::Create("M", {{"Master", "", "Master"},
                                          {"Orphan", "Nowhere", "Orphan"},
                                          {"Master", "", ""},
                                          {"Second", "", ""},
                                          {"Music", "Master", "Music"}});
    EXPECT_EQ(mixer->FindMatchingGroups("").size(), 2u);
    float value = 0.0f;
    EXPECT_FALSE(mixer->GetFloat("Orphan", value));
    EXPECT_TRUE(mixer->GetFloat("Music", value));
    EXPECT_EQ(log.Count(LogLevel::Error, "skipped"), 3);
}

TEST_F(AudioMixerTest, GroupOutlivingItsMixerStillMixes) {
    auto mixer = GameLayoutMixer();
    mixer->SetFloat("Master", -6.0f);
    auto source = FullScaleSource(mixer->FindMatchingGroups("Music").at(0));
    // The source still holds the Music group. Music is at 0 dB and Master at -6 dB, so hearing
    // 0.501187 afterwards means the parent's gain outlives the mixer object too.
    mixer.reset();
    EXPECT_EQ(source->outputAudioMixerGroup()->audioMixer(), nullptr);
    EXPECT_NEAR(MixLeft(1)[0], 0.501187f, 1e-5f);
}

} // namespace
} // namespace engine
