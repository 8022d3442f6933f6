/*
 * Keeps the one gain in an atomic, so a reader on another thread gets a whole value without the
 * audio lock.
 */
#include "engine/audio/audio_listener.h"

#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::atomic<float>& Volume() {
    static std::atomic<float> value{1.0f};
    return value;
}

} // namespace

float AudioListener::volume() {
    return Volume().load(std::memory_order_relaxed);
}

// NaN and infinities become 1; 1.7 is stored as 1, -0.2 as 0.
void AudioListener::SetVolume(float value) {
    Volume().store(std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f, std::memory_order_relaxed);
}

} // namespace engine

void engine_state::ResetAudioListener() {
    engine::Volume().store(1.0f);
}
