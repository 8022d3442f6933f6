/*
 * Checks the audio source component inside a running world, where stepping frames, not the test,
 * makes the device mix. A tap collects each mixed block, and the tests look at its latest left
 * sample or at a captured file. They cover routing through a mixer group, silence after disabling
 * or destroying the object or component, loading clips as resources, and copying an object with
 * its settings.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/testing/world.h"

#include "audio_test_support.h"

namespace engine {
namespace {

using testing_audio::ReadSoundFile;
using testing_audio::WriteSoundFile;

// A headless world whose frame loop pulls a virtual device; the test keeps what is mixed.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = VirtualAudioDevice::Install();
        // The tap writes into this fixture through the captured pointer, so the buffer must still
        // exist for as long as the world can mix.
        AudioSystem::AddTap(
            [this](std::span<const float> block) { mixed.insert(mixed.end(), block.begin(), block.end()); });
    }
    void TearDown() override { world.ExpectNoErrors(); }

    std::shared_ptr<AudioClip> ConstantClip(const std::string& name, int frames, float value) {
        const std::string path = world.dataPath() + "/" + name;
        WriteSoundFile(path, frames, 1, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                       [value](int, int) { return value; });
        return AudioClip::LoadFile(path);
    }

    AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip) {
        GameObject* go = GameObject::Create("Speaker");
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(clip);
        // Looping keeps the source sounding however many frames a test steps, so silence cannot
        // come from the clip running out.
        source->SetLoop(true);
        return source;
    }

    // Samples are interleaved left then right, so the last left one is second from the end.
    float LastLeft() const { return mixed.empty() ? 0.0f : mixed[mixed.size() - 2]; }

    VirtualAudioDevice* device = nullptr;
    std::vector<float> mixed;
    testing::World world; // last, so it is torn down (closing the device) first
};

TEST_F(AudioSourceTest, MusicGroupAtMinusSixDecibelsMixesAtHalfAmplitudeOnTheFrameClock) {
    auto mixer = AudioMixer::Create(
        "MasterMixer",
        {{"Master", "", "Master"}, {"Music", "Master", "Music"}, {"SoundFX", "Master", "SoundFX"}});
    ASSERT_TRUE(mixer->SetFloat("Music", -6.0f));
    AudioSource* song = MakeSource(ConstantClip("song.wav", 48000 * 2, 1.0f));
    song->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Music").at(0));
    song->Play();

    ASSERT_TRUE(device->StartWriting(world.dataPath() + "/capture/mix.wav"));
    // Six steps of 1/60 s mix 800 frames each, 4800 in all, which is 9600 samples in the stereo
    // file.
    world.Step(6); // 0.1 s
    device->StopWriting();

    EXPECT_EQ(song->time(), 0.1f);
    EXPECT_EQ(device->mixedFrames(), 4800);
    const std::vector<float> written = ReadSoundFile(world.dataPath() + "/capture/mix.wav");
    ASSERT_EQ(written.size(), 9600u);
    // Picks the first left and right samples, one in the middle and the very last, so a late start
    // or a cut end would show.
    for (size_t i : {size_t{0}, size_t{1}, size_t{4000}, size_t{9599}})
        EXPECT_NEAR(written[i], 0.501f, 0.0005f);
}

TEST_F(AudioSourceTest, StopsSoundingWhenItsObjectIsDisabledOrDestroyed) {
    auto clip = ConstantClip("tone.wav", 48000, 0.5f);
    AudioSource* source = MakeSource(clip);
    // Unlike the plain source pointer, this reference can still be tested after the object is
    // destroyed.
    Ref<GameObject> speaker(source->gameObject());
    source->Play();
    source->PlayOneShot(clip);
    world.Step();
    // The looping clip and the one-shot add up: 0.5 + 0.5.
    EXPECT_EQ(LastLeft(), 1.0f);

    speaker->SetActive(false);
    world.Step();
    EXPECT_EQ(LastLeft(), 0.0f);
    EXPECT_FALSE(source->isPlaying());

    // Silent while inactive, with a warning; enabling again does not resume by itself.
    source->Play();
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "disabled audio source"), 1);
    speaker->SetActive(true);
    world.Step();
    EXPECT_EQ(LastLeft(), 0.0f);

    source->Play();
    world.Step();
    // Only the clip is back at 0.5; the one-shot cut off by the disabling does not return.
    EXPECT_EQ(LastLeft(), 0.5f);
    Object::Destroy(speaker.Get());
    // LastLeft reads the end of the second step, so anything still mixed in the first does not
    // matter.
    world.Step(2);
    EXPECT_FALSE(speaker);
    EXPECT_EQ(LastLeft(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingTheComponentAloneStopsIt) {
    AudioSource* source = MakeSource(ConstantClip("tone.wav", 48000, 0.5f));
    source->Play();
    world.Step();
    source->SetEnabled(false);
    world.Step();
    EXPECT_EQ(LastLeft(), 0.0f);
    // Disabling also rewinds: the step before it had moved the position on by one frame's worth of
    // audio.
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ResourcesLoadClipsByPathUnderContentResources) {
    const std::string content = world.dataPath() + "/content";
    std::filesystem::create_directories(content + "/Resources/Audio");
    WriteSoundFile(content + "/Resources/Audio/Level3.ogg", 4800, 2, 48000, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                   [](int, int) { return 0.1f; });
    Application::SetContentPath(content);

    // The path is relative to the Resources folder and leaves out the .ogg extension; the clip's
    // name is its last part.
    auto clip = Resources::Load<AudioClip>("Audio/Level3");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Level3");
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);

    // Has to come before the failing load, since TearDown rejects errors that were not announced.
    world.AllowError("Audio/Nowhere");
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/Nowhere"), nullptr);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Audio/Nowhere"), 1);
}

TEST_F(AudioSourceTest, CopiedObjectKeepsItsSourceSettings) {
    auto mixer = AudioMixer::Create("M", {{"Master", "", "Master"}});
    AudioSource* source = MakeSource(ConstantClip("tone.wav", 480, 0.5f));
    source->SetVolume(0.25f);
    source->SetPitch(2.0f);
    source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Master").at(0));
    GameObject* copy = Object::Instantiate(source->gameObject());
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // The copy must point to the same clip and group, not to duplicates, so a later level change
    // on the mixer reaches both sources.
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_EQ(copied->volume(), 0.25f);
    EXPECT_EQ(copied->pitch(), 2.0f);
    EXPECT_TRUE(copied->loop());
    EXPECT_EQ(copied->outputAudioMixerGroup(), source->outputAudioMixerGroup());
}

} // namespace
} // namespace engine
