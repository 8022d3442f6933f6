#pragma once

#include "engine/math/vector.h"

#include <algorithm>
#include <optional>
#include <vector>

// The song clock of one play. It moves only in fixed steps, by the step
// length times the time scale, so in slow motion it runs at the square of the
// time scale against real time (the steps themselves come from scaled time).
// The song's audio is never read back: the audio follows the clock.
class SongClock {
public:
    float timeOnSet = 0.0f;
    bool isRunTimeOnSet = false;

    void Advance(float fixedStepSec, float timeScale) {
        if (isRunTimeOnSet) {
            timeOnSet += fixedStepSec * timeScale;
        }
    }

    // The clock at an instant between fixed steps: the last step's value plus
    // what the scaled time gathered since that step will add to it.
    double Now(double sinceFixedStepSec, float timeScale) const {
        if (!isRunTimeOnSet) {
            return timeOnSet;
        }
        return static_cast<double>(timeOnSet) + std::max(0.0, sinceFixedStepSec) * timeScale;
    }
};

// Where the ball is at song time timeOnSet on a path sampled once per fixed
// step. At normal speed it is the sample of the current step; in slow motion
// (time scale off 1 by 0.01 or more) it is interpolated towards the next one,
// so the ball glides instead of stepping. None when the path has no sample
// after the current one (the ball is then left where it is).
std::optional<engine::Vector3> SamplePath(const std::vector<engine::Vector3>& line, float timeOnSet,
                                          float fixedStepSec, float timeScale);
