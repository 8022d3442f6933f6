/*
 * Runs the process's one audio output: a device asks for blocks through Mix, which sums the
 * registered playbacks, scales them by the listener volume and hands the result to the taps.
 * AudioLock() covers the playbacks and the heard timeline, tapMutex the taps, and Mix takes the
 * two one after the other, never nested. Update pulls the device, then collects finished one-shots
 * and underrun notices for the main thread.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_lock.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/heard_timeline.h"
#include "engine/core/log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct TapEntry {
    int id;
    AudioTap tap;
};

struct State {
    std::vector<AudioPlayback*> playbacks; // guarded by AudioLock()
    std::unique_ptr<AudioDevice> device;   // main thread
    std::mutex tapMutex;
    std::vector<TapEntry> taps; // guarded by tapMutex
    int nextTapId = 1;
    // Where a card is in what it was given. Guarded by AudioLock().
    HeardTimeline heard{kOutputFrequency};
};

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Built on first use, so a call during static initialisation still finds it constructed.
State& Audio() {
    static State state;
    return state;
}

} // namespace

std::mutex& AudioLock() {
    static std::mutex mutex;
    return mutex;
}

namespace {

// A new device starts with nothing queued.
void ForgetQueuedAudio() {
    std::lock_guard lock(AudioLock());
    Audio().heard.Reset();
}

bool MixesAhead(const State& audio) {
    return audio.device && audio.device->mixesAhead();
}

} // namespace

bool AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    State& audio = Audio();
    if (audio.device)
        audio.device->Close();
    audio.device = std::move(device);
    // Comes after the old device closes and before the new one opens, so the first new block is
    // timed against an empty timeline.
    ForgetQueuedAudio();
    // False for no device as well as for a failed open; after a failed open device() still returns
    // it.
    return audio.device && audio.device->Open();
}

AudioDevice* AudioSystem::device() {
    return Audio().device.get();
}

void AudioSystem::Update(double elapsedSec) {
    State& audio = Audio();
    // Runs before the lock below is taken: a device that mixes inside Pull calls Mix, which locks
    // the same non-recursive mutex.
    if (audio.device)
        audio.device->Pull(elapsedSec);
    // Declared outside the locked block, so the samples are freed after the lock is released and
    // the mixer does not wait for that.
    std::vector<std::shared_ptr<const AudioSamples>> graveyard;
    std::vector<std::string> notices;
    {
        std::lock_guard lock(AudioLock());
        for (AudioPlayback* playback : audio.playbacks) {
            playback->CollectFinishedLocked(graveyard);
            if (std::string notice = playback->TakeUnderrunNoticeLocked(); !notice.empty())
                notices.push_back(std::move(notice));
        }
    }
    // Logged here rather than where it happened: the sound card's thread must not wait on
    // the log's file.
    for (const std::string& notice : notices)
        Debug::LogWarning(notice);
}

void AudioSystem::Mix(float* out, int frames, bool continuesRequest) {
    State& audio = Audio();
    // Playbacks add into out, so it must start silent; 512 stereo frames are 1024 floats.
    std::fill_n(out, static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    {
        std::lock_guard lock(AudioLock());
        // A device that mixes ahead on its own thread (a sound card) must never wait for a
        // file; one pulled by the frame loop waits, so what it mixes is the same every run.
        const bool decodeHere = !MixesAhead(audio);
        for (AudioPlayback* playback : audio.playbacks)
            playback->MixLocked(out, frames, decodeHere);
        if (const float gain = AudioListener::volume(); gain < 1.0f)
            std::for_each_n(out, static_cast<size_t>(frames) * kOutputChannels,
                            [gain](float& s) { s *= gain; });
        // Recorded under the same lock that advanced the positions, so a reader holding it sees
        // both agree.
        audio.heard.OnBlock(SteadySeconds(), frames, continuesRequest);
    }
    // Held while the taps run, so once RemoveTap returns on another thread its tap is neither
    // running nor called again.
    std::lock_guard lock(audio.tapMutex);
    const std::span<const float> block(out, static_cast<size_t>(frames) * kOutputChannels);
    for (const TapEntry& entry : audio.taps)
        entry.tap(block);
}

double AudioSystem::UnheardSecondsLocked() {
    const State& audio = Audio();
    if (!MixesAhead(audio))
        return 0.0;
    // For example, 4800 unheard frames at 48 kHz give 0.1 seconds.
    return audio.heard.UnheardFrames(SteadySeconds()) / kOutputFrequency;
}

double AudioSystem::SecondsUntilNextBlock() {
    const State& audio = Audio();
    std::lock_guard lock(AudioLock());
    return MixesAhead(audio) ? audio.heard.SecondsUntilNextBlock(SteadySeconds()) : 0.0;
}

double AudioSystem::DevicePaceRatio() {
    const State& audio = Audio();
    std::lock_guard lock(AudioLock());
    return MixesAhead(audio) ? audio.heard.paceRatio() : 1.0;
}

int AudioSystem::AddTap(AudioTap tap) {
    State& audio = Audio();
    std::lock_guard lock(audio.tapMutex);
    const int id = audio.nextTapId++;
    audio.taps.push_back({id, std::move(tap)});
    return id;
}

void AudioSystem::RemoveTap(int id) {
    State& audio = Audio();
    std::lock_guard lock(audio.tapMutex);
    std::erase_if(audio.taps, [id](const TapEntry& entry) { return entry.id == id; });
}

// Leaves nextTapId alone, so an id from before the reset cannot remove a tap added later.
void AudioSystem::Reset() {
    State& audio = Audio();
    if (audio.device)
        audio.device->Close();
    audio.device.reset();
    ForgetQueuedAudio();
    std::lock_guard lock(audio.tapMutex);
    audio.taps.clear();
}

void AudioSystem::Register(AudioPlayback* playback) {
    std::lock_guard lock(AudioLock());
    Audio().playbacks.push_back(playback);
}

// Waits for a mix in progress; afterwards no mix can reach the playback. The list holds plain
// pointers, so this must happen before the playback is destroyed.
void AudioSystem::Unregister(AudioPlayback* playback) {
    std::lock_guard lock(AudioLock());
    std::erase(Audio().playbacks, playback);
}

} // namespace engine
