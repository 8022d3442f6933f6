#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver_flags.h"

// What the player or a test asked for on the command line, resolved against
// the environment (RINGSTEP_DATA_DIR, RINGSTEP_DEVICE_ID, XDG folders).
struct LaunchOptions {
    bool headless = false;
    bool noRender = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string deviceId; // empty: the stable per-user id
    std::string contentDir;
    std::string logFile;
    std::string screenshot; // PATH or PATH@SECONDS
    std::string audioOut;   // headless: the mix as a WAVE file
    bool editorMode = false;
    std::string analyticsConfig; // settings file of the analytics stand-in
    std::string adsConfig;       // settings file of the simulated ad services
    bool noAds = false;          // every ad load answers "no fill"
    // Network reachability as the game sees it: none (the interface check),
    // or forced off / on.
    std::optional<bool> online;
    std::string remoteConfig; // URL or file path; empty: the built-in defaults file
    int width = 540;
    int height = 960;
    // One play: the song to play (else the player's current song), hard mode,
    // the autoplay mode ("perfect", "great", "miss", "random"; empty: the
    // player taps), its seed, and the report file written when the play ends.
    std::optional<int> song;
    bool hard = false;
    std::string autoplay;
    std::uint32_t seed = 0;
    std::string report;
    DriverOptions driver;
};

struct ParseOutcome {
    std::optional<LaunchOptions> options; // none: exit with exitCode
    int exitCode = 0;
};

// Parses argv. Help and version print and ask for exit 0; a bad flag or value
// prints a clear message on stderr and asks for exit 2.
ParseOutcome ParseCommandLine(int argc, char** argv);
