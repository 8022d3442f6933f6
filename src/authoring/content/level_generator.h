#pragma once

#include "game/level/level_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace authoring {

// What a level is made from: its step times (already on the physics-step grid,
// see StepTimesFromOnsets) and a seed that shapes the track.
struct LevelPlan {
    std::string name;
    std::string audioClip;
    std::vector<float> stepTimes;
    std::uint32_t seed = 0;
    LevelMode typeMode = LevelMode::Dark;
    // The home screen's demo loops back after step idNodeEnd - 1 and needs no finish.
    bool isInHome = false;
    int idNodeEnd = 0;
};

// Gravity of the ball's arcs (level units per second squared, y up).
inline constexpr float kArcGravity = -14.715f;
// How long the ball's path runs on after the last step (seconds).
inline constexpr float kFlightAfterLastStepSec = 1.5f;

// Lays the steps along a winding track that never turns back on itself, with
// the distance between two steps growing with the time between them, and
// solves the ball's path as ballistic arcs that land on each step's tap point
// at the step's time. After the last step the ball is launched forward and
// up, through the "BeforeFinish" and then the "Finish" trigger.
LevelData GenerateLevel(const LevelPlan& plan);

// GenerateLevel, then the loader's checks: none with the first fault when the
// result would be refused by the play.
std::optional<LevelData> GenerateCheckedLevel(const LevelPlan& plan, std::string* fault = nullptr);

// Writes a level that passes the loader's checks, atomically; refuses (false,
// with the fault) one that does not.
bool WriteLevelFile(const LevelData& level, const std::string& path, std::string* fault = nullptr);

} // namespace authoring
