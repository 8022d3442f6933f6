#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/audio/e_music_name.h"
#include "toolkit/audio/e_sound_name.h"

#include <functional>
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Varnel::Audio {

// Wraps an audio source on any object: it pauses and resumes with the game
// (PauseGame, ContinueGame) and mutes on request (Mute, Unmute). The source
// is set by whoever builds the object, or found on the same object on the
// first frame. Every operation on a missing source logs "AudioSource is
// Null" and does nothing (reads give false or 0); playing also needs the
// source active and enabled, else "AudioSource is Disable". Main thread only.
class AudioObjectController : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // The source, or nullptr (logged).
    engine::AudioSource* AudioSource();
    void SetAudioSource(engine::AudioSource* source);
    bool HaveAudioSource() const;

    void Pause();
    void UnPause();
    bool Mute();
    void SetMute(bool value);
    bool IsPlaying();
    bool Loop();
    void SetLoop(bool value);
    float Volume();
    void SetVolume(float value);
    float SpatialBlend();
    // Clamped to 0..1.
    void SetSpatialBlend(float value);

    // Puts the clip on the source at volume and plays it (index -1: a random
    // variant).
    void ShotAudioClip(eSoundName name, int index = -1, float volume = 1.0f);
    void ShotAudioClip(eMusicName name, int index = -1, float volume = 1.0f);
    void ShotAudioClip(const Clip& clip, float volume = 1.0f);
    // Plays the clip once over whatever the source plays.
    void ShotAudioClipNoAdd(eSoundName name, int index = -1);
    void ShotAudioClipNoAdd(eMusicName name, int index = -1);
    void ShotAudioClipNoAdd(const Clip& clip);
    void ClearAudioClip();
    void StopAudioClip();
    void Play();
    // Replaces any running fade: the volume moves to volume (clamped to 0..1)
    // over fadeSpeed seconds, then callback runs. Without a source nothing
    // happens and callback is not called.
    void FadeVolume(float volume, float fadeSpeed = 1.0f, std::function<void()> callback = {});
    float LengthOfClip(eSoundName name, int index = 0);
    float LengthOfClip(eMusicName name, int index = 0);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::AudioSource* Checked();
    engine::AudioSource* CheckedForPlay();
    void OnPauseGame();
    void OnContinueGame();
    void OnMute();
    void OnUnmute();

    engine::Ref<engine::AudioSource> audioSource;
    bool isListening = false;
};

} // namespace Varnel::Audio
