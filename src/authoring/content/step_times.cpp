#include "authoring/content/step_times.h"

#include <cmath>

namespace authoring {

std::vector<float> StepTimesFromOnsets(const std::vector<double>& onsets, double fixedStepSec,
                                       double minGapSec) {
    std::vector<float> times;
    long lastSample = -1;
    // Compare in whole samples so rounding never lets a gap slip under the minimum.
    const long minGapSamples = std::lround(std::ceil(minGapSec / fixedStepSec - 1e-9));
    for (double onset : onsets) {
        if (!(onset >= 0.0) || !std::isfinite(onset)) {
            continue;
        }
        const long sample = std::lround(onset / fixedStepSec);
        if (lastSample >= 0 && sample - lastSample < minGapSamples) {
            continue;
        }
        times.push_back(static_cast<float>(sample * fixedStepSec));
        lastSample = sample;
    }
    return times;
}

} // namespace authoring
