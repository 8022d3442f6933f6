#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioMixerGroup;
class ClipStream;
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

    // Putting a clip on the source stops it and rewinds it. A short clip's samples are
    // decoded now when no one holds them yet; a streamed one (music) opens a stream of
    // its own, decoded ahead on a worker when the device mixes ahead of the listener
    // (a sound card), else where the mix needs it. Both are let go with the clip.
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
    // With decodeHere a streamed clip decodes what it misses on the spot; without (a
    // sound card's thread, which must not wait on a file) the missing frames play as
    // silence while the position goes on, and the worker is asked for them.
    void MixLocked(float* out, int frames, bool decodeHere = true);
    // Moves the samples of finished one-shots into graveyard, so they are freed on the
    // calling (main) thread rather than the mixing one.
    void CollectFinishedLocked(std::vector<std::shared_ptr<const AudioSamples>>& graveyard);
    // The first time this clip's stream fell behind the mix, a line saying so for the
    // main thread to log; empty otherwise.
    std::string TakeUnderrunNoticeLocked();

    struct Voice {
        std::shared_ptr<const AudioSamples> samples; // none plays silence of the clip's length
        std::shared_ptr<ClipStream> stream;          // a streamed clip's frames, in place of samples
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
    // Mixes the streamed main voice; true when it has played to its end.
    bool MixStreamedLocked(double step, float gain, float* out, int frames, bool decodeHere);
    void StopLocked(std::vector<std::shared_ptr<const AudioSamples>>& graveyard);

    std::shared_ptr<AudioClip> currentClip; // main thread only
    Voice main;
    std::vector<float> window; // a streamed block's frames, made in SetClip so mixing never allocates
    int64_t missedFrames = 0;  // of the streamed clip, played as silence since the last report
    bool isUnderrunLogged = false;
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
