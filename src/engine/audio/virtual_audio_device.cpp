/*
 * Mixes on demand from the caller's thread. Pull turns elapsed time into whole frames, and
 * MixFrames mixes them block by block, passing each block to the wave file while one is open.
 * Neither does anything until Open has been called, and Close also completes the file.
 */
#include "engine/audio/virtual_audio_device.h"

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace engine {
namespace {

// A frame time of 1/60 s is 800 frames, yet 800.0000000000001 or 799.9999999999999 once
// multiplied out; this much slack keeps such a frame from mixing 799 and then 801.
constexpr double kFrameSlack = 1e-6;

} // namespace

VirtualAudioDevice* VirtualAudioDevice::Install() {
    AudioSystem::Install();
    auto device = std::make_unique<VirtualAudioDevice>();
    VirtualAudioDevice* raw = device.get();
    AudioSystem::SetDevice(std::move(device));
    return raw;
}

bool VirtualAudioDevice::Open() {
    open = true;
    // A fraction left from before a Close is dropped here; the clock rate and the count of mixed
    // frames carry on.
    pendingFrames = 0.0;
    return true;
}

void VirtualAudioDevice::Close() {
    open = false;
    StopWriting();
}

void VirtualAudioDevice::Pull(double elapsedSec) {
    if (!open || !(elapsedSec > 0.0) || !std::isfinite(elapsedSec))
        return;
    // At 48 kHz and rate 1, pulls of 1/144 s are worth 333.33 frames each and mix 333, 333 and
    // then 334.
    pendingFrames += elapsedSec * rateFactor * kOutputFrequency;
    const double whole = std::floor(pendingFrames + kFrameSlack);
    // The slack can leave this a hair below zero, which the next pull makes up.
    pendingFrames -= whole;
    MixFrames(static_cast<int64_t>(whole));
}

void VirtualAudioDevice::SetClockRate(double rate) {
    if (std::isfinite(rate) && rate > 0.0)
        rateFactor = rate;
}

void VirtualAudioDevice::MixFrames(int64_t frames) {
    if (!open)
        return;
    float block[kMaxMixFrames * kOutputChannels];
    while (frames > 0) {
        const int count = static_cast<int>(std::min<int64_t>(frames, kMaxMixFrames));
        AudioSystem::Mix(block, count);
        if (writer.isOpen())
            writer.Write(std::span<const float>(block, static_cast<size_t>(count) * kOutputChannels));
        mixed += count;
        frames -= count;
    }
}

bool VirtualAudioDevice::StartWriting(const std::string& path) {
    return writer.Open(path, kOutputFrequency, kOutputChannels, WaveSampleFormat::Float32);
}

void VirtualAudioDevice::StopWriting() {
    writer.Close();
}

} // namespace engine
