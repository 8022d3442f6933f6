#pragma once

#include <functional>

namespace engine {

// Rumble of a connected game controller: on the desktop it stands in for a
// phone's vibrator. Install opens SDL's game-controller support (the windowed
// runtime does it); without it, and without a controller, nothing rumbles.
// Main thread.
class ControllerRumble {
public:
    // Sends one pulse to the device: durationMs of rumble at low and high
    // motor strengths 0 to 1; true when a controller took it.
    using Backend = std::function<bool(int durationMs, float low, float high)>;

    // The real device: the first connected game controller, through SDL.
    static void Install();
    // A test twin in place of the device; a world reset drops it.
    static void SetBackend(Backend backend);

    // False, doing nothing, when no device is installed or none is connected.
    static bool Play(int durationMs, float low, float high);
};

} // namespace engine
