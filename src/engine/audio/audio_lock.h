#pragma once

#include <mutex>

namespace engine {

// The one lock over everything the mixing thread reads: source playback state, mixer
// parameters and the set of live sources. Held briefly by main-thread calls and for one
// block by the mixer, so a `time` read never sees a half-advanced source.
std::mutex& AudioLock();

} // namespace engine
