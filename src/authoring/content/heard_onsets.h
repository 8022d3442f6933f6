#pragma once

#include <cstddef>
#include <vector>

namespace authoring {

// Attack times (seconds, ascending) that an onset detector hears in a mono
// signal: what a listener would tap along to.
std::vector<double> DetectOnsets(const std::vector<float>& samples, int sampleRate);

// How well a level's steps line up with what is heard.
struct StepHearing {
    std::size_t stepCount = 0;
    // Steps with a heard onset within the tolerance (0..1).
    double heardShare = 0.0;
    // From each step to its nearest heard onset.
    double medianDistanceSec = 0.0;
};

// A step closer than this to a heard attack feels like a tap on the note.
inline constexpr double kHeardToleranceSec = 0.05;
// Below this share of heard steps a level feels random to play.
inline constexpr double kMinHeardShare = 0.9;

StepHearing HearSteps(const std::vector<float>& stepTimes, const std::vector<double>& onsets,
                      double toleranceSec = kHeardToleranceSec);

} // namespace authoring
