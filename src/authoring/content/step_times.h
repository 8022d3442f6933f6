#pragma once

#include <vector>

namespace authoring {

// Turns melody onsets into step times the play can use: each time moved to the
// nearest physics step (so the pre-sampled path meets every step exactly on a
// sample), then thinned so no step follows the previous one by less than
// minGapSec. Onsets before 0 are dropped. Ascending in, ascending out.
std::vector<float> StepTimesFromOnsets(const std::vector<double>& onsets, double fixedStepSec,
                                       double minGapSec);

// The smallest gap between two steps that any difficulty asks for (seconds):
// the tightest hop that still reads as a separate bounce.
inline constexpr double kMinStepGapSec = 0.25;

} // namespace authoring
