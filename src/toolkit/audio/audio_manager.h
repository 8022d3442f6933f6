#pragma once

#include "toolkit/audio/audio_asset.h"
#include "toolkit/audio/e_music_name.h"
#include "toolkit/audio/e_sound_name.h"
#include "toolkit/core/singleton_component.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Varnel::Audio {

// The one way the game plays music and interface sounds. Music plays on the
// audio player's music speaker, replacing what played before; sound effects
// are one-shots on its sound speaker and overlap. Clips are found by key; a
// key may have several variants, and a request without an index picks one at
// random. Keys missing from Serializers are loaded from "AudioTable" on first
// use and stay loaded. Volumes are linear (0..1) and saved in the player's
// settings. Main thread only.
class AudioManager : public SingletonComponent<AudioManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // Set before the component is created (on an inactive object or in a
    // template); read once at creation.
    std::shared_ptr<AudioAsset> Serializers;
    std::map<eMusicName, std::vector<Clip>> MusicTracks;
    std::map<eSoundName, std::vector<Clip>> SoundTracks;

    void RegisterInstance() override;

    // id -1 picks a random variant.
    void PlayMusic(eMusicName filename, bool loop = true, int id = -1);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    void ChangePitch(float pitch);
    bool IsSameMusicClip(const Clip& clip);

    // volume scales this one play.
    void Shot(eSoundName filename, float volume = 1.0f);
    void Shot(const Clip& clip, float volume = 1.0f);
    void ShotWithIndex(eSoundName filename, int index = 0, float volume = 1.0f);
    void StopSFX();

    // The key's clip: a random variant when index is below 0. None when the
    // key has no row, its list is empty or index is past its end (logged).
    Clip GetAudioClip(eMusicName s, int index = -1);
    Clip GetAudioClip(eSoundName s, int index = -1);
    // Seconds; 0 when there is no such clip.
    float LengthOfAudioClip(eMusicName s, int index = 0);
    float LengthOfAudioClip(eSoundName s, int index = 0);

    // Store the value in the player's settings, then apply it.
    void SetMasterVolume(float value);
    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    // Apply without storing.
    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSFXVolume(float value);
    // Stores the switch, then sets the master volume to 0 (muted) or 1.
    void Mute(bool value);
    // Store the switch, then set the music or sound volume to 1 (on) or 0.
    void SetMusic(bool value);
    void SetSFX(bool value);
    // Fades the music volume over duration seconds, when music is switched on.
    void Fade(float volume, float duration = 1.0f);

protected:
    // The saved volumes are applied once, here; afterwards each setter
    // applies what it stores.
    void Start() override;

private:
    const std::vector<Clip>* Variants(eMusicName key);
    const std::vector<Clip>* Variants(eSoundName key);
};

} // namespace Varnel::Audio
