#pragma once

#include "engine/math/vector.h"

#include <string>
#include <vector>

// The contents of one level template as stored in content/Resources/Levels/.
// Positions are in level-local units, y up; rotations are Euler angles in
// degrees. The authoring tools and the play read the very same records.

// The physics step every level path is sampled at (seconds). A file sampled
// at any other step would put the ball off the beat, so it is refused.
inline constexpr float kLevelFixedStep = 0.02f;

// The current file version; older or newer files are refused by the loader.
inline constexpr int kLevelFormatVersion = 1;

// How far the ball's path may be from a step's tap point at the step's time
// (level units). The generator hits them exactly; the slack is for rounding.
inline constexpr float kTapPointTolerance = 0.05f;

enum class LevelMode { Light = 0, Dark = 1 };

struct LevelStep {
    engine::Vector3 position;
    engine::Vector3 rotation;
    // Where the ball touches the step (its centre plus the ball's radius along the step's up axis).
    engine::Vector3 tapPoint;
    // The designer's tap mark, read when the level is a custom level.
    bool circlePoint = false;
};

// One tube segment along the track, from step fromStep to step toStep.
struct LevelTube {
    int fromStep = 0;
    int toStep = 0;
    int rotationCorrect = 0;
    std::vector<engine::Vector3> points;
};

// A box trigger the ball can enter; tag is one of the trigger tags the ball
// reacts to ("Question", "BeforeFinish", "Finish").
struct LevelTrigger {
    std::string tag;
    engine::Vector3 position;
    engine::Vector3 size;
};

struct LevelData {
    std::string name;
    float fixedStep = kLevelFixedStep;
    // Resource path of the clip set on the template ("Audio/Level5"); the play
    // swaps in the song's clip by key when one exists.
    std::string audioClip;
    LevelMode typeMode = LevelMode::Dark;
    bool customLevel = false;
    bool isInHome = false;
    int idNodeEnd = 0;
    // Delays of the song start and the ball start, in physics steps.
    float ofsetMusic = 0.5f;
    float ofsetBall = 0.5f;
    // The gravity the path's arcs were solved with, so a freed ball can keep flying the same way.
    engine::Vector3 gravity{0.0f, -14.715f, 0.0f};
    // Song time of each step in seconds, ascending; entry i belongs to steps[i].
    std::vector<float> listTimeStep;
    std::vector<LevelStep> steps;
    // The ball's path: point k is where the ball is at song time k * fixedStep.
    std::vector<engine::Vector3> line;
    std::vector<LevelTube> tubes;
    std::vector<LevelTrigger> triggers;
};
