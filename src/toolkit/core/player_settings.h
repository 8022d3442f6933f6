#pragma once

#include <memory>

namespace Varnel {

// The player's saved sound and vibration settings, as the toolkit's services
// read and store them. The game implements it over its player state (each
// setter saves at once) and registers it at start-up; the toolkit never sees
// the game itself. Volumes are linear, 0 to 1. Main thread only.
class PlayerSettings {
public:
    virtual ~PlayerSettings() = default;

    virtual float MasterVolume() const = 0;
    virtual void SetMasterVolume(float value) = 0;
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float value) = 0;
    virtual float SoundFXVolume() const = 0;
    virtual void SetSoundFXVolume(float value) = 0;
    virtual bool MuteAll() const = 0;
    virtual void SetMuteAll(bool value) = 0;
    virtual bool Music() const = 0;
    virtual void SetMusic(bool value) = 0;
    virtual bool SoundFX() const = 0;
    virtual void SetSoundFX(bool value) = 0;
    virtual bool Vibrate() const = 0;

    // Replaces the registered settings (none unregisters). Cleared whenever
    // the object world is reset, so each test world registers its own.
    static void Register(std::shared_ptr<PlayerSettings> settings);
    // The registered settings, or nullptr: callers then go on with volumes
    // of 1 and every switch on (a warning says so once per world).
    static PlayerSettings* Current();
};

} // namespace Varnel
