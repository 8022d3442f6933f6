/*
 * Builds a small sound project on disk and lets tests judge playback by the numbers that come out
 * of the mix. SetUp writes the clips and the table, points the application at them, then installs
 * the device, a tap, the settings, the player and a manager that stays inactive. StartManager
 * activates it, so a test changes settings or the asset before that call. From then on MixLastLeft
 * pulls frames through the device, the tap appends them to a shared buffer, and the last value
 * there is compared with the clip levels.
 */
#pragma once

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_test_support.h"
#include "engine/audio/virtual_audio_device.h"
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "toolkit/audio/audio_manager.h"
#include "toolkit/audio/audio_player.h"
#include "toolkit/audio/fake_player_settings.h"
#include "toolkit/audio/mixer_audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace toolkit_testing {

// A content folder of its own: an "AudioTable" naming two song variants, a
// key with an empty list, the menu music and two click variants, with
// constant-valued clips so the mix tells which clip sounds and how loud.
// Then an audio player, an audio manager and settings at full volume.
class AudioManagerTest : public ::testing::Test {
protected:
    static constexpr float kSongA = 0.1f;
    static constexpr float kSongB = 0.2f;
    static constexpr float kMenu = 0.3f;
    // Both click variants share this level, so a randomly picked one gives the same mix.
    static constexpr float kClick = 0.25f;

    void SetUp() override {
        const std::filesystem::path content = std::filesystem::path(world.dataPath()) / "content";
        std::filesystem::create_directories(content / "Resources" / "Audio");
        WriteClip(content, "song_a", kSongA, 1.0f);
        WriteClip(content, "song_b", kSongB, 1.0f);
        WriteClip(content, "menu", kMenu, 1.0f);
        WriteClip(content, "click_a", kClick, 0.2f);
        WriteClip(content, "click_b", kClick, 0.2f);
        std::ofstream(content / "Resources" / "AudioTable.json") << R"({
            "musicTracksSerializers": [
                {"key": "Level0", "track": {"resourcePaths": ["Audio/song_a", "Audio/song_b"]}},
                {"key": "Level1", "track": {"resourcePaths": []}},
                {"key": "BGUI", "track": {"resourcePaths": ["Audio/menu"]}}
            ],
            "soundTracksSerializers": [
                {"key": "ButtonClick", "track": {"resourcePaths": ["Audio/click_a", "Audio/click_b"]},
                 "isFrequently": true}
            ]})";
        engine::Application::SetContentPath(content.string());

        device = engine::VirtualAudioDevice::Install();
        tapId = engine::AudioSystem::AddTap(
            [this](std::span<const float> block) { mixed.insert(mixed.end(), block.begin(), block.end()); });
        settings = FakePlayerSettings::Install();
        player = Varnel::Audio::AudioPlayer::Create();
        managerObject = engine::GameObject::Create("AudioManager");
        // Inactive before the component is added, so the manager does not start until
        // StartManager.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<Varnel::Audio::AudioManager>();
    }

    // The tap writes into this fixture, so it has to go before the fixture does.
    void TearDown() override { engine::AudioSystem::RemoveTap(tapId); }

    // Creates the manager (with asset, when given) and runs its first frame.
    void StartManager(std::shared_ptr<Varnel::Audio::AudioAsset> asset = nullptr) {
        // Set while the object is still inactive, so the asset is in place for the first frame.
        manager->Serializers = std::move(asset);
        managerObject->SetActive(true);
        world.Step();
    }

    static void WriteClip(const std::filesystem::path& content, const std::string& name, float value,
                          float seconds) {
        // One channel of float samples, so the levels are not rounded to 16-bit steps.
        engine::testing_audio::WriteSoundFile((content / "Resources" / "Audio" / (name + ".wav")).string(),
                                              static_cast<int>(seconds * engine::kOutputFrequency), 1,
                                              engine::kOutputFrequency, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                                              [value](int, int) { return value; });
    }

    // Mixes frames now and gives the last frame's left channel.
    float MixLastLeft(int frames = 32) {
        device->MixFrames(frames);
        // Samples are interleaved left and right, so the last left one is second from the end: 32
        // stereo frames give 64 samples, index 62. The buffer grows with further mixing, hence
        // counting from the end.
        return mixed.empty() ? 0.0f : mixed[mixed.size() - 2];
    }

    float ParameterDb(const char* name) const {
        // Above the results the tests expect, which are 0 dB or lower, so a value left unset does
        // not look like a real one.
        float db = 1.0f;
        EXPECT_TRUE(player->mixerAudioManager->masterMixer->GetFloat(name, db)) << name;
        return db;
    }

    engine::AudioSource& music() const { return *player->musicSpeaker; }

    // Declared first, so it exists before the other members and outlives them; SetUp takes the
    // data path from it.
    engine::testing::World world;
    engine::VirtualAudioDevice* device = nullptr;
    int tapId = 0;
    std::vector<float> mixed;
    std::shared_ptr<FakePlayerSettings> settings;
    Varnel::Audio::AudioPlayer* player = nullptr;
    engine::GameObject* managerObject = nullptr;
    Varnel::Audio::AudioManager* manager = nullptr;
};

} // namespace toolkit_testing
