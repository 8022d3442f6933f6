#pragma once

#include "engine/objects/component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioMixer;
}

namespace Varnel::Audio {

// Sets the mixer's exposed volumes from linear values. The mixer works in
// decibels and the game's sliders are linear: the conversion happens here,
// once. Main thread only.
class MixerAudioManager : public engine::Component {
public:
    std::shared_ptr<engine::AudioMixer> masterMixer;
    std::string masterMixerGroupName = "Master";
    std::string musicMixerGroupName = "Music";
    std::string soundFXMixerGroupName = "SoundFX";

    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSFXVolume(float value);

    // Moves the parameter from its current decibels to those of value over
    // durationSec (scaled time, linear), then calls callback.
    void FadeMasterVolume(float value, float duration = 1.0f, std::function<void()> callback = {});
    void FadeMusicVolume(float value, float duration = 1.0f, std::function<void()> callback = {});

    // The parameter's current level on the 0..1 scale of Remap (logged).
    float GetMusicVolumn();
    float GetSoundFXVolumn();

    // Decibels (-80..0) onto 0..1.
    static float Remap(float value) { return (value + 80.0f) / 80.0f; }
    // A linear volume in decibels: at or below 0 counts as 0.0001 (-80 dB),
    // at or above 1 as 1 (0 dB).
    static float ToDecibels(float linear);

private:
    void Apply(const std::string& parameter, float linear);
    void Fade(const std::string& parameter, float value, float duration, std::function<void()> callback);
    float Read(const std::string& parameter);
};

} // namespace Varnel::Audio
