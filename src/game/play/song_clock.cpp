/*
 * Finds the ball's place on a sampled path by dividing song time by the step length, and blends
 * two samples only when time does not run at normal speed.
 */
#include "game/play/song_clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

std::optional<engine::Vector3> SamplePath(const std::vector<engine::Vector3>& line, float timeOnSet,
                                          float fixedStepSec, float timeScale) {
    if (fixedStepSec <= 0.0f || timeOnSet < 0.0f) {
        return std::nullopt;
    }
    const int index = static_cast<int>(timeOnSet / fixedStepSec);
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= line.size()) {
        return std::nullopt;
    }
    const engine::Vector3 at = line[static_cast<std::size_t>(index)];
    if (std::fabs(timeScale - 1.0f) < 0.01f) {
        return at;
    }
    const engine::Vector3 next = line[static_cast<std::size_t>(index) + 1];
    // With steps of 0.02 and a time of 0.05, index is 2 and f is (0.05 - 0.04) / 0.02 = 0.5,
    // halfway between samples 2 and 3.
    const float f =
        std::clamp((timeOnSet - fixedStepSec * static_cast<float>(index)) / fixedStepSec, 0.0f, 1.0f);
    return at + (next - at) * f;
}
