#include "engine/audio/audio_playback.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_lock.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMaxPitch = 3.0f;

using Graveyard = std::vector<std::shared_ptr<const AudioSamples>>;

void Advance(AudioPlayback::Voice& voice, double step) {
    voice.fraction += step;
    const int64_t whole = static_cast<int64_t>(voice.fraction);
    voice.frame += whole;
    voice.fraction -= static_cast<double>(whole);
}

// Adds one voice into out and advances it. Returns true when a voice that does not loop
// has reached its end (its position is then at the end).
bool MixVoice(AudioPlayback::Voice& voice, bool looping, double step, float gain, float* out, int frames) {
    const int64_t length = voice.lengthFrames;
    if (length <= 0)
        return true;
    const float* data = voice.samples ? voice.samples->data.data() : nullptr;
    if (data == nullptr)
        gain = 0.0f;
    int done = 0;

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
                voice.frame %= length;
            }
            // Frames that can be made before the next frame to read would leave the clip;
            // those need no bounds checks. One frame of margin absorbs the rounding of the
            // running fraction.
            const double room = static_cast<double>(length - 2 - voice.frame) - voice.fraction;
            const int64_t safe = room > 0.0 ? static_cast<int64_t>(std::ceil(room / step)) : 0;
            const int count = static_cast<int>(std::min<int64_t>(frames - done, std::max<int64_t>(safe, 1)));
            if (safe == 0) {
                // Near the end, checked frame by frame: the last frame blends into the start
                // when looping, else into silence.
                if (gain != 0.0f) {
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
    if (voice.frame >= length) {
        if (!looping)
            return true;
        voice.frame %= length;
    }
    return false;
}

} // namespace

AudioPlayback::AudioPlayback() {
    AudioSystem::Register(this);
}

AudioPlayback::~AudioPlayback() {
    AudioSystem::Unregister(this);
}

void AudioPlayback::SetClip(std::shared_ptr<AudioClip> clip) {
    std::shared_future<void> decode = clip ? clip->DecodeAhead() : std::shared_future<void>();
    std::shared_ptr<const AudioSamples> samples = clip && !decode.valid() ? clip->AcquireSamples() : nullptr;
    Graveyard graveyard;
    {
        std::lock_guard lock(AudioLock());
        StopLocked(graveyard);
        graveyard.push_back(std::move(main.samples));
        main = Voice{};
        main.samples = std::move(samples);
        main.lengthFrames = clip ? clip->samples() : 0;
    }
    // The previous clip's samples may be the last holder: free them here, unlocked.
    graveyard.clear();
    currentClip = std::move(clip);
    decodeAhead = std::move(decode);
}

void AudioPlayback::Play() {
    if (!currentClip)
        return;
    if (decodeAhead.valid()) {
        std::shared_ptr<const AudioSamples> samples = currentClip->AcquireSamples();
        decodeAhead = {};
        std::lock_guard lock(AudioLock());
        main.samples = std::move(samples);
    }
    std::lock_guard lock(AudioLock());
    if (state == State::Playing && !seekPending)
        SeekLocked(0, 0.0);
    state = State::Playing;
    seekPending = false;
}

void AudioPlayback::Pause() {
    std::lock_guard lock(AudioLock());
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
    Graveyard graveyard;
    std::lock_guard lock(AudioLock());
    StopLocked(graveyard);
}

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
    if (state == State::Playing)
        return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [](const Voice& voice) { return !voice.finished && !voice.paused; });
}

void AudioPlayback::SeekLocked(int64_t frame, double fraction) {
    main.frame = frame;
    main.fraction = fraction;
    mixedSinceSeek = false;
}

float AudioPlayback::time() const {
    std::lock_guard lock(AudioLock());
    return static_cast<float>((static_cast<double>(main.frame) + main.fraction) / kOutputFrequency);
}

double AudioPlayback::audibleTime() const {
    std::lock_guard lock(AudioLock());
    const double mixed = (static_cast<double>(main.frame) + main.fraction) / kOutputFrequency;
    if (state != State::Playing || !mixedSinceSeek)
        return mixed;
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
    SeekLocked(std::clamp<int64_t>(frames, 0, main.lengthFrames), 0.0);
    seekPending = true;
}

float AudioPlayback::volume() const {
    std::lock_guard lock(AudioLock());
    return sourceVolume;
}

void AudioPlayback::SetVolume(float value) {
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
    sourcePitch = std::clamp(value, 0.0f, kMaxPitch);
}

bool AudioPlayback::loop() const {
    std::lock_guard lock(AudioLock());
    return isLooping;
}

void AudioPlayback::SetLoop(bool value) {
    std::lock_guard lock(AudioLock());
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
    voice.samples = clip->AcquireSamples();
    voice.lengthFrames = clip->samples();
    voice.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    Graveyard graveyard;
    std::lock_guard lock(AudioLock());
    CollectFinishedLocked(graveyard);
    oneShots.push_back(std::move(voice));
}

void AudioPlayback::MixLocked(float* out, int frames) {
    const bool mainSounding = state == State::Playing;
    if (!mainSounding && oneShots.empty())
        return;
    float gain = isMuted ? 0.0f : sourceVolume;
    if (group)
        gain *= group->EffectiveGainLocked();
    const double step = sourcePitch;
    if (step == 0.0)
        return;

    if (mainSounding) {
        mixedSinceSeek = true;
        if (MixVoice(main, isLooping, step, gain, out, frames)) {
            // Played to the end: stopped and rewound, like a Stop().
            state = State::Stopped;
            SeekLocked(0, 0.0);
        }
    }
    for (Voice& voice : oneShots) {
        if (voice.finished || voice.paused)
            continue;
        voice.finished = MixVoice(voice, false, step, gain * voice.volumeScale, out, frames);
    }
}

void AudioPlayback::CollectFinishedLocked(Graveyard& graveyard) {
    std::erase_if(oneShots, [&graveyard](Voice& voice) {
        if (!voice.finished)
            return false;
        graveyard.push_back(std::move(voice.samples));
        return true;
    });
}

} // namespace engine
