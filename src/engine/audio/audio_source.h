#pragma once

#include "engine/audio/audio_playback.h"
#include "engine/objects/behaviour.h"

#include <memory>

namespace engine {

class AudioClip;
class AudioMixerGroup;

// A sound player on an object: one clip that plays, pauses, seeks and loops, plus any
// number of one-shots over it, routed to a mixer group. It sounds only while enabled and
// active in the hierarchy: disabling it, or its object, stops it (and its one-shots), as
// does destroying it. Main thread only; the mix runs elsewhere and sees each change whole.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    // A copy takes the settings and the clip, not the playing state.
    AudioSource(const AudioSource& other);

    // Putting a clip on the source stops and rewinds it.
    const std::shared_ptr<AudioClip>& clip() const { return playback.clip(); }
    void SetClip(std::shared_ptr<AudioClip> value) { playback.SetClip(std::move(value)); }

    // Starts the clip: a paused source resumes, a position set since the last play is
    // honoured (set `time`, then Play, to start mid-song), otherwise it starts over. A
    // source that is disabled or on an inactive object logs a warning and stays silent.
    void Play();
    void Pause() { playback.Pause(); }
    void UnPause() { playback.UnPause(); }
    void Stop() { playback.Stop(); }
    bool isPlaying() const { return playback.isPlaying(); }

    // Position in the clip, in seconds: reads back exactly what was set, and advances by
    // exactly the frames mixed (times the pitch).
    float time() const { return playback.time(); }
    void SetTime(float seconds) { playback.SetTime(seconds); }
    // Where the listener is in the clip right now: time() less what the sound card holds
    // but has not played yet (equal to time() on the headless device).
    double audibleTime() const { return playback.audibleTime(); }
    // Position in frames of the output rate (48 kHz).
    int timeSamples() const { return playback.timeSamples(); }
    void SetTimeSamples(int frames) { playback.SetTimeSamples(frames); }

    float volume() const { return playback.volume(); }
    void SetVolume(float value) { playback.SetVolume(value); }
    float pitch() const { return playback.pitch(); }
    void SetPitch(float value) { playback.SetPitch(value); }
    bool loop() const { return playback.loop(); }
    void SetLoop(bool value) { playback.SetLoop(value); }
    bool mute() const { return playback.mute(); }
    void SetMute(bool value) { playback.SetMute(value); }
    // 0 is 2D, 1 is fully 3D. Kept for the game's settings; the mix has no positional
    // attenuation, so it does not change what is heard.
    float spatialBlend() const { return spatialBlendValue; }
    void SetSpatialBlend(float value);

    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup() const {
        return playback.outputAudioMixerGroup();
    }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
        playback.SetOutputAudioMixerGroup(std::move(group));
    }

    // Plays the clip once at volume() * volumeScale over whatever plays; overlapping
    // one-shots add. Same rule as Play for a disabled source.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnDisable() override;

private:
    bool CanSound(const char* what) const;

    AudioPlayback playback;
    float spatialBlendValue = 0.0f;
};

} // namespace engine
