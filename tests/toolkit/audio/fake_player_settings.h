/*
 * Stands in for stored player settings by keeping plain public fields behind the interface. Code
 * under test goes through the virtual methods, while a test sets or reads the fields directly on
 * the instance that Install returned.
 */
#pragma once

#include "toolkit/core/player_settings.h"

#include <memory>

namespace toolkit_testing {

// Player settings held in memory, registered for the current test world.
struct FakePlayerSettings : Varnel::PlayerSettings {
    // The defaults are full volume with everything switched on, so a test changes only what it is
    // about.
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float soundFXVolume = 1.0f;
    bool muteAll = false;
    bool music = true;
    bool soundFX = true;
    bool vibrate = true;

    float MasterVolume() const override { return masterVolume; }
    void SetMasterVolume(float value) override { masterVolume = value; }
    float MusicVolume() const override { return musicVolume; }
    void SetMusicVolume(float value) override { musicVolume = value; }
    float SoundFXVolume() const override { return soundFXVolume; }
    void SetSoundFXVolume(float value) override { soundFXVolume = value; }
    bool MuteAll() const override { return muteAll; }
    void SetMuteAll(bool value) override { muteAll = value; }
    bool Music() const override { return music; }
    // Stores the flag alone and leaves musicVolume untouched; a volume of 0 seen after switching
    // off was therefore written by the caller.
    void SetMusic(bool value) override { music = value; }
    bool SoundFX() const override { return soundFX; }
    void SetSoundFX(bool value) override { soundFX = value; }
    bool Vibrate() const override { return vibrate; }

    // Registers a fresh instance and hands it back for the test to read.
    static std::shared_ptr<FakePlayerSettings> Install() {
        // Shared with the registry, so the test can still read it after another registration.
        auto settings = std::make_shared<FakePlayerSettings>();
        Varnel::PlayerSettings::Register(settings);
        return settings;
    }
};

} // namespace toolkit_testing
