#pragma once

#include <optional>
#include <string>
#include <vector>

namespace authoring {

// Turns a rendered WAVE into the clip the game ships: mono, level-matched,
// trailing silence cut, OGG Vorbis.
struct MasterSettings {
    // Songs are matched on RMS so they sound equally loud; short effects on peak.
    bool matchRms = true;
    double targetDb = -20.0;
    // No sample above this, whatever the target asks.
    double peakCeilingDb = -1.5;
    // Vorbis quality, 0 (smallest) to 1.
    double quality = 0.3;
    // Silence is added at the end up to this length, so a clip never ends before its level does.
    double minLengthSec = 0.0;
};

struct AudioStats {
    double lengthSec = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;
    // Time before the first sample louder than -50 dBFS.
    double leadingSilenceSec = 0.0;
    // The gain the peak ceiling took off the RMS target (0 when none).
    double ceilingCutDb = 0.0;
};

// Reads wavPath, writes oggPath. None, with the reason in *error, when either
// file cannot be handled or the input is silent.
std::optional<AudioStats> MasterToOgg(const std::string& wavPath, const std::string& oggPath,
                                      const MasterSettings& settings, std::string* error = nullptr);

// A sound file mixed down to mono, and its sample rate; none, with the reason
// in *error, when it cannot be read.
std::optional<std::vector<float>> ReadMono(const std::string& path, int& sampleRate,
                                           std::string* error = nullptr);

// Length of a clip from its header (no decoding), or none when it cannot be opened.
std::optional<double> ClipLengthSec(const std::string& path);

} // namespace authoring
