#pragma once

#include "game/level/level_data.h"

namespace leveltest {

// A straight level of stepCount steps spacingSec apart from 0 s; the ball's
// path runs through their tap points, one point per fixed step, to a second
// past the last step. With 1 s spacing every step but the first is a node.
inline LevelData EvenLevel(int stepCount, float spacingSec) {
    constexpr float kMetresPerSec = 4.0f;
    LevelData level;
    level.name = "EvenLevel";
    for (int i = 0; i < stepCount; ++i) {
        const float t = spacingSec * static_cast<float>(i);
        level.listTimeStep.push_back(t);
        LevelStep step;
        step.position = engine::Vector3(t * kMetresPerSec, 0.0f, 0.0f);
        step.tapPoint = step.position + engine::Vector3(0.0f, 0.3f, 0.0f);
        level.steps.push_back(step);
    }
    const float end = spacingSec * static_cast<float>(stepCount - 1) + 1.0f;
    for (int k = 0; static_cast<float>(k) * kLevelFixedStep <= end; ++k) {
        const float t = static_cast<float>(k) * kLevelFixedStep;
        level.line.push_back(engine::Vector3(t * kMetresPerSec, 0.3f, 0.0f));
    }
    return level;
}

} // namespace leveltest
