#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioMixerGroup;
struct AudioSamples;

// What one audio source plays: its clip from a position, plus any one-shots laid over it.
// AudioSource wraps it as a component; the mixer reads it under the audio lock.
//
// Positions are whole frames plus a fraction, so a position set in seconds reads back as
// exactly the same number, and at pitch 1 advances by exactly the frames mixed.
//
// Public calls are main-thread calls that take the audio lock themselves; *Locked calls
// are the mixer's, made with the lock held.
class AudioPlayback {
public:
    AudioPlayback();
    ~AudioPlayback();
    AudioPlayback(const AudioPlayback&) = delete;
    AudioPlayback& operator=(const AudioPlayback&) = delete;

    // Putting a clip on the source stops it and rewinds it, and decodes the clip's samples
    // when no one holds them yet: a music clip on a worker thread, waited for at the first
    // Play if it is not done by then. They are let go with the clip.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return currentClip; }

    // Starts the clip. A paused source resumes where it paused, and a source whose
    // position was set (SetTime/SetTimeSamples) since the last Play goes on from there,
    // however much was mixed meanwhile: "set time, then play" never races the mixer.
    // Otherwise (playing, or stopped) it starts from the beginning. Without a clip it
    // does nothing.
    void Play();
    // Pauses the clip and the sounding one-shots where they are; UnPause resumes them.
    // A one-shot started while paused plays.
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot; the position goes back to 0.
    void Stop();
    // The clip or a one-shot is sounding (not paused, not stopped).
    bool isPlaying() const;

    // Position of the clip in seconds. Writes are clamped to the clip (0 without one);
    // a value that is not finite is ignored.
    float time() const;
    void SetTime(float seconds);
    // Position of the clip in frames of the output format.
    // Where the listener is in the clip at this instant: time() less what a sound card has
    // been given but not played yet. The same as time() on the virtual device, and while
    // the clip is not playing or has not been mixed since its position was set.
    double audibleTime() const;
    int timeSamples() const;
    void SetTimeSamples(int frames);

    float volume() const;
    void SetVolume(float value); // clamped to 0..1
    // Playback speed (2 plays twice as fast and an octave up). Clamped to 0..3; 0 holds
    // the position and is silent.
    float pitch() const;
    void SetPitch(float value);
    bool loop() const;
    void SetLoop(bool value);
    // Silences the source without stopping it: positions still advance.
    bool mute() const;
    void SetMute(bool value);

    // Where the source's sound goes; none sends it straight to the output, past any mixer.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Plays the clip once from its start at volume() * volumeScale, over whatever plays.
    // Any number may overlap; each ends by itself. None logs a warning and plays nothing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    // Adds this source's next `frames` frames to out (interleaved stereo) and advances.
    void MixLocked(float* out, int frames);
    // Moves the samples of finished one-shots into graveyard, so they are freed on the
    // calling (main) thread rather than the mixing one.
    void CollectFinishedLocked(std::vector<std::shared_ptr<const AudioSamples>>& graveyard);

    struct Voice {
        std::shared_ptr<const AudioSamples> samples; // none plays silence of the clip's length
        int64_t lengthFrames = 0;
        int64_t frame = 0;
        double fraction = 0.0; // 0 <= fraction < 1, of the next frame
        float volumeScale = 1.0f;
        bool paused = false;
        bool finished = false;
    };

private:
    enum class State { Stopped, Playing, Paused };

    void SeekLocked(int64_t frame, double fraction);
    void StopLocked(std::vector<std::shared_ptr<const AudioSamples>>& graveyard);

    std::shared_ptr<AudioClip> currentClip; // main thread only
    std::shared_future<void> decodeAhead;   // main thread only; valid until the samples are in
    Voice main;
    State state = State::Stopped;
    bool seekPending = false;
    bool mixedSinceSeek = false; // the clip advanced in a mix since its position was last set
    std::vector<Voice> oneShots;
    float sourceVolume = 1.0f;
    float sourcePitch = 1.0f;
    bool isLooping = false;
    bool isMuted = false;
    std::shared_ptr<AudioMixerGroup> group;
};

} // namespace engine
