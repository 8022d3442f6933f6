#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct RuntimeSettings {
    // No window: software rendering offscreen, the virtual audio device, and a
    // virtual clock that advances 1/60 s per frame (runs as fast as it can).
    bool headless = false;
    // Headless only: no drawing surface at all, so frames run the game's logic
    // alone (benchmarks, long batch plays). Screenshots are refused.
    bool noRender = false;
    int width = 540;
    int height = 960;
    // Stop after this many frames / seconds of unscaled time (exit code 0).
    std::optional<long> frames;
    std::optional<double> seconds;
    // "--screenshot PATH[@SECONDS]": capture, then stop.
    std::string screenshot;
    // Headless only: everything mixed also goes to this WAVE file (48 kHz stereo, 32-bit
    // float), to listen to a run afterwards. Empty: none.
    std::string audioOut;
};

// Opens the devices the settings ask for, runs boot (which registers scenes
// and loads the first one), then runs frames until the player quits or a
// limit is reached, and closes everything. Returns the process exit code:
// 0 on a normal end, 1 when a device or the screenshot failed.
class Runtime {
public:
    static int Run(const RuntimeSettings& settings, const std::function<bool()>& boot);
};

} // namespace engine
