#pragma once

namespace engine {

// The one format everything is mixed in: 48 kHz, interleaved stereo, 32-bit float.
// Clips are converted to it when decoded, so mixing never resamples more than the
// pitch asks for.
inline constexpr int kOutputFrequency = 48000;
inline constexpr int kOutputChannels = 2;

// Largest block mixed at once. The real device asks for at most this many frames per
// callback (about 10.7 ms), and the headless device cuts longer pulls into blocks of it.
inline constexpr int kMaxMixFrames = 512;

} // namespace engine
