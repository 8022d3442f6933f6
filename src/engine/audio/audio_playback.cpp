/*
 * Mixes a source's main voice and its one-shots into a stereo block, all at one pitch and under
 * one gain. Other calls change this state under the audio lock, and the mixing entry runs with
 * that lock held. Clips held whole are read straight from their samples, streamed ones through a
 * window filled block by block, and the same mixing loop serves both. Sample buffers to be dropped
 * are moved to a list that outlives the lock, so their memory is not freed while the mixer waits.
 */
#include "engine/audio/audio_playback.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_lock.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_stream.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kMaxPitch = 3.0f;

using Graveyard = std::vector<std::shared_ptr<const AudioSamples>>;

// Keeps the fraction in [0, 1) by carrying whole frames over: 0.75 plus a step of 1.5 moves two
// frames and leaves 0.25.
void Advance(AudioPlayback::Voice& voice, double step) {
    voice.fraction += step;
    const int64_t whole = static_cast<int64_t>(voice.fraction);
    voice.frame += whole;
    voice.fraction -= static_cast<double>(whole);
}

// Adds one voice into out and advances it. Returns true when a voice that does not loop
// has reached its end (its position is then at the end).
// `data` holds the voice's frames from frame 0 on; none plays silence.
bool MixVoice(AudioPlayback::Voice& voice, const float* data, bool looping, double step, float gain,
              float* out, int frames) {
    const int64_t length = voice.lengthFrames;
    // An empty voice has ended at once; this also keeps the modulo below from dividing by zero.
    if (length <= 0)
        return true;
    // With zero gain no sample is read, but the voice still advances, so silence keeps time.
    if (data == nullptr)
        gain = 0.0f;
    int done = 0;

    // Exact comparison is right here: from a whole frame, steps of 1 stay on whole frames. At
    // pitch 1 with a fraction left from a seek, the interpolating branch runs.
    if (step == 1.0 && voice.fraction == 0.0) {
        // Straight copy: the common case, kept free of interpolation.
        while (done < frames) {
            if (voice.frame >= length) {
                if (!looping)
                    return true;
                voice.frame %= length;
            }
            const int count = static_cast<int>(std::min<int64_t>(frames - done, length - voice.frame));
            if (gain != 0.0f) {
                const float* src = data + voice.frame * 2;
                float* dst = out + static_cast<ptrdiff_t>(done) * 2;
                for (int i = 0; i < count * 2; ++i)
                    dst[i] += gain * src[i];
            }
            voice.frame += count;
            done += count;
        }
    } else {
        while (done < frames) {
            if (voice.frame >= length) {
                if (!looping)
                    return true;
                // A step can overshoot the end, even by several rounds of a tiny clip, and the
                // modulo keeps the overshoot: length 2, frame 1, step 3 lands on 4, which wraps to
                // 0.
                voice.frame %= length;
            }
            // Frames that can be made before the next frame to read would leave the clip;
            // those need no bounds checks. One frame of margin absorbs the rounding of the
            // running fraction.
            const double room = static_cast<double>(length - 2 - voice.frame) - voice.fraction;
            // With length 100, frame 90, fraction 0.5 and step 2, room is 7.5 and safe is 4. The
            // reads start at 90.5, 92.5, 94.5 and 96.5, so the last touches frames 96 and 97. The
            // step is never 0 here, as MixLocked returns before that.
            const int64_t safe = room > 0.0 ? static_cast<int64_t>(std::ceil(room / step)) : 0;
            const int count = static_cast<int>(std::min<int64_t>(frames - done, std::max<int64_t>(safe, 1)));
            if (safe == 0) {
                // Near the end, checked frame by frame: the last frame blends into the start
                // when looping, else into silence.
                if (gain != 0.0f) {
                    // At frame 99 of 100 with fraction 0.25, the partner is frame 0 when looping;
                    // otherwise -1 stands for silence and the output is 0.75 of the last frame.
                    const int64_t next = voice.frame + 1 < length ? voice.frame + 1 : (looping ? 0 : -1);
                    const float f = static_cast<float>(voice.fraction);
                    const float* a = data + voice.frame * 2;
                    const float nextLeft = next >= 0 ? data[next * 2] : 0.0f;
                    const float nextRight = next >= 0 ? data[next * 2 + 1] : 0.0f;
                    out[done * 2] += gain * (a[0] + (nextLeft - a[0]) * f);
                    out[done * 2 + 1] += gain * (a[1] + (nextRight - a[1]) * f);
                }
                Advance(voice, step);
                ++done;
                continue;
            }
            float* dst = out + static_cast<ptrdiff_t>(done) * 2;
            int64_t frame = voice.frame;
            double fraction = voice.fraction;
            for (int k = 0; k < count; ++k) {
                if (gain != 0.0f) {
                    const float f = static_cast<float>(fraction);
                    // a[2] and a[3] are the next frame's left and right; the count was cut so that
                    // they exist.
                    const float* a = data + frame * 2;
                    dst[2 * k] += gain * (a[0] + (a[2] - a[0]) * f);
                    dst[2 * k + 1] += gain * (a[1] + (a[3] - a[1]) * f);
                }
                fraction += step;
                const int64_t whole = static_cast<int64_t>(fraction);
                frame += whole;
                fraction -= static_cast<double>(whole);
            }
            voice.frame = frame;
            voice.fraction = fraction;
            done += count;
        }
    }
    // Checked after the block too, so a clip ending exactly on its edge is reported now, not one
    // block later, and a looping position is left inside the clip.
    if (voice.frame >= length) {
        if (!looping)
            return true;
        voice.frame %= length;
    }
    return false;
}

const float* DataOf(const AudioPlayback::Voice& voice) {
    return voice.samples ? voice.samples->data.data() : nullptr;
}

} // namespace

// AudioSystem is given a raw pointer, withdrawn in the destructor, so the object must stay at one
// address in between.
AudioPlayback::AudioPlayback() {
    AudioSystem::Register(this);
}

AudioPlayback::~AudioPlayback() {
    AudioSystem::Unregister(this);
}

// Gets the new stream or samples before locking and swaps them in under the lock, so the mixer
// meets either the old clip or the new one complete. Volume, pitch, loop and routing carry over. A
// null clip leaves a voice of length zero.
void AudioPlayback::SetClip(std::shared_ptr<AudioClip> clip) {
    std::shared_ptr<ClipStream> stream;
    std::shared_ptr<const AudioSamples> samples;
    if (clip && clip->isStreamed()) {
        const AudioDevice* device = AudioSystem::device();
        stream = clip->OpenStream(device != nullptr && device->mixesAhead());
        // At top pitch a block reaches at most 1537 + 3 = 1540 frames, and the window holds 512 *
        // 3 + 8 = 1544. An empty window means no stream was ever set, so the mixer cannot be using
        // it during the resize. Later streams reuse it.
        if (window.empty())
            window.resize(static_cast<size_t>(kMaxMixFrames * kMaxPitch + 8) * kOutputChannels);
    } else if (clip) {
        samples = clip->AcquireSamples();
    }
    Graveyard graveyard;
    std::shared_ptr<ClipStream> previousStream;
    {
        std::lock_guard lock(AudioLock());
        // Must come before main is replaced: its rewind is meant for the old stream. It also drops
        // the one-shots.
        StopLocked(graveyard);
        graveyard.push_back(std::move(main.samples));
        previousStream = std::move(main.stream);
        main = Voice{};
        main.samples = std::move(samples);
        main.stream = std::move(stream);
        main.lengthFrames = clip ? clip->samples() : 0;
        missedFrames = 0;
        isUnderrunLogged = false;
    }
    // The previous clip's samples or stream may be the last holder: free them here, unlocked.
    graveyard.clear();
    previousStream.reset();
    currentClip = std::move(clip);
}

void AudioPlayback::Play() {
    if (!currentClip)
        return;
    std::lock_guard lock(AudioLock());
    // Play while already playing starts over, unless a seek came since the last Play: SetTime(2)
    // then Play goes on from 2 s. From paused or stopped the position is kept.
    if (state == State::Playing && !seekPending)
        SeekLocked(0, 0.0);
    state = State::Playing;
    seekPending = false;
}

void AudioPlayback::Pause() {
    std::lock_guard lock(AudioLock());
    // Only a playing main voice becomes paused, so UnPause cannot start a stopped one. One-shots
    // have flags of their own because they sound whatever this state is.
    if (state == State::Playing)
        state = State::Paused;
    for (Voice& voice : oneShots)
        voice.paused = true;
}

void AudioPlayback::UnPause() {
    std::lock_guard lock(AudioLock());
    if (state == State::Paused)
        state = State::Playing;
    for (Voice& voice : oneShots)
        voice.paused = false;
}

void AudioPlayback::Stop() {
    // Declared before the lock and so destroyed after it, which frees the samples unlocked.
    Graveyard graveyard;
    std::lock_guard lock(AudioLock());
    StopLocked(graveyard);
}

// Keeps the clip, rewound to frame 0, and hands the one-shots' samples to the caller to free after
// unlocking.
void AudioPlayback::StopLocked(Graveyard& graveyard) {
    state = State::Stopped;
    seekPending = false;
    SeekLocked(0, 0.0);
    for (Voice& voice : oneShots)
        graveyard.push_back(std::move(voice.samples));
    oneShots.clear();
}

bool AudioPlayback::isPlaying() const {
    std::lock_guard lock(AudioLock());
    // Counts as playing even when pitch 0 holds the position still. Finished one-shots may stay in
    // the list until collected, so they are filtered out below.
    if (state == State::Playing)
        return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [](const Voice& voice) { return !voice.finished && !voice.paused; });
}

// Every jump must go through here: it moves the stream along and tells audibleTime that nothing
// from the new position has been mixed yet. The stream gets the whole frame only; the fraction
// stays with the voice.
void AudioPlayback::SeekLocked(int64_t frame, double fraction) {
    main.frame = frame;
    main.fraction = fraction;
    mixedSinceSeek = false;
    if (main.stream)
        main.stream->Seek(frame);
}

float AudioPlayback::time() const {
    std::lock_guard lock(AudioLock());
    return static_cast<float>((static_cast<double>(main.frame) + main.fraction) / kOutputFrequency);
}

double AudioPlayback::audibleTime() const {
    std::lock_guard lock(AudioLock());
    const double mixed = (static_cast<double>(main.frame) + main.fraction) / kOutputFrequency;
    // Until a block is mixed from here, the sound still unheard comes from before the seek and
    // must not be subtracted.
    if (state != State::Playing || !mixedSinceSeek)
        return mixed;
    // Unheard output covers pitch times as much of the clip: mixed to 2 s at pitch 1.5 with 0.02 s
    // unheard gives 1.97 s. Just after a loop wraps, the difference can fall below zero and is
    // held at 0.
    return std::max(0.0, mixed - sourcePitch * AudioSystem::UnheardSecondsLocked());
}

void AudioPlayback::SetTime(float seconds) {
    if (!std::isfinite(seconds))
        return;
    std::lock_guard lock(AudioLock());
    // In double, t * 48000 is exact for any float t, so the split into frames and a
    // fraction loses nothing and time() gives back t itself.
    const double position = std::clamp(static_cast<double>(seconds) * kOutputFrequency, 0.0,
                                       static_cast<double>(main.lengthFrames));
    // A time of 1/1024 s is position 46.875, split into frame 46 and fraction 0.875.
    const double whole = std::floor(position);
    SeekLocked(static_cast<int64_t>(whole), position - whole);
    seekPending = true;
}

int AudioPlayback::timeSamples() const {
    std::lock_guard lock(AudioLock());
    return static_cast<int>(main.frame);
}

void AudioPlayback::SetTimeSamples(int frames) {
    std::lock_guard lock(AudioLock());
    // The end itself is a valid target: the next mixed block then stops the source, or wraps to
    // the start when looping.
    SeekLocked(std::clamp<int64_t>(frames, 0, main.lengthFrames), 0.0);
    seekPending = true;
}

float AudioPlayback::volume() const {
    std::lock_guard lock(AudioLock());
    return sourceVolume;
}

void AudioPlayback::SetVolume(float value) {
    // std::clamp would let NaN through into the mix; infinities simply land on 0 or 1.
    if (std::isnan(value))
        return;
    std::lock_guard lock(AudioLock());
    sourceVolume = std::clamp(value, 0.0f, 1.0f);
}

float AudioPlayback::pitch() const {
    std::lock_guard lock(AudioLock());
    return sourcePitch;
}

void AudioPlayback::SetPitch(float value) {
    if (std::isnan(value))
        return;
    std::lock_guard lock(AudioLock());
    // Mixing relies on both bounds: steps never go backwards, and the streaming window is sized
    // for the upper one.
    sourcePitch = std::clamp(value, 0.0f, kMaxPitch);
}

bool AudioPlayback::loop() const {
    std::lock_guard lock(AudioLock());
    return isLooping;
}

void AudioPlayback::SetLoop(bool value) {
    std::lock_guard lock(AudioLock());
    // Read at each mix, so it can change during play; switched off, the current round still plays
    // to its end.
    isLooping = value;
}

bool AudioPlayback::mute() const {
    std::lock_guard lock(AudioLock());
    return isMuted;
}

void AudioPlayback::SetMute(bool value) {
    std::lock_guard lock(AudioLock());
    isMuted = value;
}

std::shared_ptr<AudioMixerGroup> AudioPlayback::outputAudioMixerGroup() const {
    std::lock_guard lock(AudioLock());
    return group;
}

void AudioPlayback::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) {
    std::lock_guard lock(AudioLock());
    group = std::move(value);
}

void AudioPlayback::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("Audio: PlayOneShot was given no clip; nothing played");
        return;
    }
    Voice voice;
    // Fetched before the lock, so the mixer does not wait for it. One-shots are mixed from
    // samples, never from a stream.
    voice.samples = clip->AcquireSamples();
    voice.lengthFrames = clip->samples();
    // NaN and negative scales are silent; unlike the source volume, a scale above 1 is kept and
    // amplifies.
    voice.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    Graveyard graveyard;
    std::lock_guard lock(AudioLock());
    // The mixer only marks one-shots finished; removing them here spares it the freeing.
    CollectFinishedLocked(graveyard);
    oneShots.push_back(std::move(voice));
}

// Adds to out without clearing it, so several sources can sum into one block. The caller holds the
// audio lock.
void AudioPlayback::MixLocked(float* out, int frames, bool decodeHere) {
    const bool mainSounding = state == State::Playing;
    if (!mainSounding && oneShots.empty())
        return;
    // Muting only zeroes the gain: voices keep advancing, so unmuting comes in where the clip
    // would be by then.
    float gain = isMuted ? 0.0f : sourceVolume;
    if (group)
        gain *= group->EffectiveGainLocked();
    const double step = sourcePitch;
    // Pitch 0 freezes the main voice and the one-shots where they are, and keeps a zero step out
    // of the divisions in MixVoice.
    if (step == 0.0)
        return;

    if (mainSounding) {
        mixedSinceSeek = true;
        const bool ended = main.stream ? MixStreamedLocked(step, gain, out, frames, decodeHere)
                                       : MixVoice(main, DataOf(main), isLooping, step, gain, out, frames);
        if (ended) {
            // Played to the end: stopped and rewound, like a Stop().
            state = State::Stopped;
            SeekLocked(0, 0.0);
        }
    }
    for (Voice& voice : oneShots) {
        if (voice.finished || voice.paused)
            continue;
        // One-shots never loop, whatever the source's loop setting.
        voice.finished = MixVoice(voice, DataOf(voice), false, step, gain * voice.volumeScale, out, frames);
    }
}

bool AudioPlayback::MixStreamedLocked(double step, float gain, float* out, int frames, bool decodeHere) {
    const int64_t length = main.lengthFrames;
    for (int done = 0; done < frames;) {
        // Longer requests are cut up because the window is sized for kMaxMixFrames.
        const int block = std::min(frames - done, kMaxMixFrames);
        if (main.frame >= length) {
            if (!isLooping)
                return true;
            main.frame %= length;
        }
        // The stretch of the clip this block reads, in play order from the current frame:
        // as far as the pitch takes it, one frame beyond for the interpolation, and some
        // slack for the rounding of the running fraction. The voice is mixed over it as if
        // the clip began there; the frames it reads and the sums it makes are those of
        // the clip held whole, so the two sound the same to the bit.
        const int64_t reach = static_cast<int64_t>(std::ceil(main.fraction + block * step)) + 3;
        // With fraction 0.5, 512 frames and step 1.5, reach is ceil(768.5) + 3 = 772; the last
        // read starts at 0.5 + 511 * 1.5 = 767 and touches frames 767 and 768.
        Voice stretch;
        stretch.fraction = main.fraction;
        // Looping, the stretch runs on through the clip's start, and the block never gets
        // near its end; otherwise it ends where the clip does.
        stretch.lengthFrames = isLooping ? reach : length - main.frame;
        // The stretch may be longer than what the window holds, but the block cannot step past
        // reach. Near the end of a clip that does not loop, only the remaining frames are asked
        // for.
        const int64_t count = std::min(reach, stretch.lengthFrames);
        const bool isHeld = main.stream->Read(main.frame, count, isLooping, decodeHere, window.data());
        // A missed read silences the whole block, yet the voice moves on below.
        if (!isHeld)
            missedFrames += block;
        const bool ended = MixVoice(stretch, isHeld ? window.data() : nullptr, false, step, gain,
                                    out + static_cast<ptrdiff_t>(done) * kOutputChannels, block);
        // The stretch counts from main.frame, so its position is an advance. Looping over 1000
        // frames, 900 plus 512 is 1412 and wraps to 412.
        main.frame += stretch.frame;
        main.fraction = stretch.fraction;
        if (isLooping)
            main.frame %= length;
        if (ended)
            return true;
        done += block;
    }
    return false;
}

std::string AudioPlayback::TakeUnderrunNoticeLocked() {
    // The count is cleared even when nothing is reported. Setting a clip allows a new notice.
    const int64_t missed = std::exchange(missedFrames, 0);
    if (missed == 0 || isUnderrunLogged)
        return {};
    // Multiplying before dividing keeps the milliseconds: 1024 missed frames give 21.
    isUnderrunLogged = true;
    return fmt::format("Audio: the decode of clip '{}' fell behind the sound card; {} ms played as "
                       "silence, the song going on in time (reported once)",
                       currentClip ? currentClip->name() : std::string("none"),
                       missed * 1000 / kOutputFrequency);
}

void AudioPlayback::CollectFinishedLocked(Graveyard& graveyard) {
    // The predicate may empty a voice because it does so only to those it has erased.
    std::erase_if(oneShots, [&graveyard](Voice& voice) {
        if (!voice.finished)
            return false;
        graveyard.push_back(std::move(voice.samples));
        return true;
    });
}

} // namespace engine
