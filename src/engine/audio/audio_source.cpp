/*
 * Forwards an object's sound calls to its AudioPlayback, refusing Play and PlayOneShot with a
 * warning while the source is inactive and stopping everything when it is disabled.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), spatialBlendValue(other.spatialBlendValue) {
    // Goes through the setters because AudioPlayback cannot be copied; position, pause state and
    // one-shots stay behind.
    playback.SetClip(other.clip());
    playback.SetVolume(other.volume());
    playback.SetPitch(other.pitch());
    playback.SetLoop(other.loop());
    playback.SetMute(other.mute());
    playback.SetOutputAudioMixerGroup(other.outputAudioMixerGroup());
}

bool AudioSource::CanSound(const char* what) const {
    if (isActiveAndEnabled())
        return true;
    Debug::LogWarning(fmt::format("Audio: {} on a disabled audio source (object '{}'); nothing played", what,
                                  gameObject() != nullptr ? gameObject()->name : std::string("none")));
    return false;
}

void AudioSource::Play() {
    if (CanSound("Play"))
        playback.Play();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (CanSound("PlayOneShot"))
        playback.PlayOneShot(clip, volumeScale);
}

void AudioSource::SetSpatialBlend(float value) {
    // NaN keeps the old value, since clamp would let it through; 1.5 becomes 1 and -2 becomes 0.
    if (!std::isnan(value))
        spatialBlendValue = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::OnDisable() {
    playback.Stop();
}

} // namespace engine
