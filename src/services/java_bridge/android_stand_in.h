#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace services {

// The Java class through which the current Android activity is reached.
inline constexpr const char* kPlayerActivityClass = "org.libsdl.app.SDLActivity";

// One call the vibrator service received.
struct VibratorCall {
    std::string method;                // "vibrate" or "cancel"
    std::int64_t durationMs = 0;       // a one-shot's length; a pattern's total on-time
    std::vector<std::int64_t> pattern; // off/on timings of a waveform; empty for one-shots
    int repeat = -1;                   // index a waveform repeats from; -1 once
    int amplitude = -1;                // -1: the device's default strength
    bool isEffect = false;             // passed as a VibrationEffect (API level 26 and up)
};

// A stand-in for the Android side of the Java bridge on the desktop: the
// player activity (org.libsdl.app.SDLActivity.getContext()), its
// "vibrator" system service and application context, android.content.Context
// and, from API level 26, android.os.VibrationEffect. Every vibrator call is
// recorded, and a vibration also rumbles a connected game controller when
// SDL's controller support is running. Main thread only; a world reset
// uninstalls it.
class AndroidStandIn {
public:
    // Registers the classes for a device of that API level (replacing any
    // earlier install) and clears the record.
    static void Install(int apiLevel = 34);
    static bool isInstalled();
    // The device's operating-system description, "Android OS <n> / API-<level>";
    // empty when not installed.
    static std::string operatingSystem();

    static const std::vector<VibratorCall>& vibratorCalls();
    static void ClearVibratorCalls();
    // What hasVibrator answers (true by default).
    static void SetHasVibrator(bool value);
};

} // namespace services
