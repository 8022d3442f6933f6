/*
 * Builds a playable level from step times and a seed, and guards what is written to disk.
 * GenerateLevel makes one pass over the times to place steps and tap points along the curve given
 * by TrackShape, then samples the ball's path as arcs between those tap points, and last adds
 * tubes and finish triggers. Step times are turned into whole sample numbers first and the arcs
 * are solved from those numbers, so that landings fall on path samples. GenerateCheckedLevel and
 * WriteLevelFile both pass the level through JSON and the loader's checks before accepting it.
 */
#include "authoring/content/level_generator.h"

#include "engine/core/file_io.h"

#include "game/level/level_file.h"
#include "game/level/level_nodes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace authoring {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The ball's radius above a step along its up axis.
constexpr float kBallLift = 0.5f;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
engine::Vector3 ToVector3(Vec v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

const Vec kGravity{0.0, kArcGravity, 0.0};

// Where a ball launched from start with velocity is after tau seconds.
Vec ArcPoint(Vec start, Vec velocity, double tau) {
    return start + velocity * tau + kGravity * (0.5 * tau * tau);
}

// The launch velocity that reaches to from start in duration seconds.
Vec LaunchVelocity(Vec start, Vec to, double duration) {
    // Solves ArcPoint for the velocity, so duration must not be zero. Between tap points of equal
    // height 0.5 s apart, the upward speed is 14.715 * 0.25 = 3.68.
    return (to - start - kGravity * (0.5 * duration * duration)) * (1.0 / duration);
}

// A seeded source whose numbers do not depend on the standard library's
// distributions, so a rebuild on another system lays out the same track.
class TrackShape {
public:
    explicit TrackShape(std::uint32_t seed) : generator(seed) {
        // The order of the draws is part of the result: moving or adding one changes the track
        // that a seed gives.
        for (double& phase : phases) {
            phase = Unit() * 2.0 * kPi;
        }
        swing = 30.0 + Unit() * 20.0;
        lean = Unit() < 0.5 ? -1.0 : 1.0;
    }
    // Heading in degrees at song time t: two slow waves, never past 65 degrees either way.
    double HeadingDeg(double t) const {
        return lean * swing * std::sin(2.0 * kPi * t / 19.0 + phases[0]) +
               15.0 * std::sin(2.0 * kPi * t / 7.0 + phases[1]);
    }
    double Height(double t) const { return 1.2 * std::sin(2.0 * kPi * t / 13.0 + phases[2]); }

private:
    // Dividing by 2 to the 32nd maps the generator's 32-bit output to 0 up to but not including 1.
    double Unit() { return static_cast<double>(generator()) / 4294967296.0; }
    std::mt19937 generator;
    double phases[3]{};
    double swing = 40.0;
    double lean = 1.0;
};

// Heading 0 points along +z and 90 along +x. Headings within 65 degrees keep the z part positive,
// so the track advances with every step.
Vec Direction(double headingDeg) {
    const double radians = headingDeg * kPi / 180.0;
    return {std::sin(radians), 0.0, std::cos(radians)};
}

// A gap of 0.5 s gives 2 units; from 2 s on the distance stays at 5.
double StepDistance(double gapSec) {
    return 1.0 + 2.0 * std::min(gapSec, 2.0);
}

} // namespace

LevelData GenerateLevel(const LevelPlan& plan) {
    LevelData level;
    level.name = plan.name;
    level.audioClip = plan.audioClip;
    level.typeMode = plan.typeMode;
    level.isInHome = plan.isInHome;
    level.idNodeEnd = plan.idNodeEnd;
    level.gravity = {0.0f, kArcGravity, 0.0f};
    level.listTimeStep = plan.stepTimes;
    const std::size_t count = plan.stepTimes.size();
    // The code below reads the first and last step time, so an empty plan ends here.
    if (count == 0) {
        return level;
    }

    const TrackShape shape(plan.seed);
    const double dt = level.fixedStep;
    std::vector<long> samples(count);
    std::vector<Vec> tapPoints(count);
    Vec position{0.0, shape.Height(plan.stepTimes[0]), 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        const double time = plan.stepTimes[i];
        samples[i] = std::lround(time / dt);
        if (i > 0) {
            const double previous = plan.stepTimes[i - 1];
            // The heading is taken halfway through the gap. Direction is horizontal, so
            // StepDistance sets the ground distance and the height is then replaced, not
            // accumulated.
            const Vec direction = Direction(shape.HeadingDeg(0.5 * (time + previous)));
            position = position + direction * StepDistance(time - previous);
            position.y = shape.Height(time);
        }
        LevelStep step;
        step.position = ToVector3(position);
        step.rotation = {0.0f, static_cast<float>(shape.HeadingDeg(time)), 0.0f};
        tapPoints[i] = position + Vec{0.0, kBallLift, 0.0};
        step.tapPoint = ToVector3(tapPoints[i]);
        level.steps.push_back(step);
    }

    for (int node : SpacedNodeSteps(level.listTimeStep, kNodeSpacingNormal)) {
        level.steps[static_cast<std::size_t>(node)].circlePoint = true;
    }

    // The ball drops in onto the first step from behind and above it.
    const double firstTime = samples[0] * dt;
    const Vec firstDirection = Direction(shape.HeadingDeg(0.0));
    const Vec dropStart = tapPoints[0] - firstDirection * StepDistance(firstTime) + Vec{0.0, 1.0, 0.0};
    // A first step on sample 0 leaves no time for a drop, and LaunchVelocity would divide by zero;
    // the path then starts on the tap point.
    const Vec dropVelocity = samples[0] > 0 ? LaunchVelocity(dropStart, tapPoints[0], firstTime) : Vec{};
    const Vec launchVelocity = Direction(shape.HeadingDeg(plan.stepTimes.back())) * 4.5 + Vec{0.0, 6.0, 0.0};

    const long lastSample = samples.back();
    const long pointCount = lastSample + std::lround(kFlightAfterLastStepSec / dt) + 1;
    level.line.reserve(static_cast<std::size_t>(pointCount));
    std::size_t segment = 0; // index of the step the current arc starts from
    for (long k = 0; k < pointCount; ++k) {
        Vec point;
        if (k <= samples[0]) {
            point = samples[0] > 0 ? ArcPoint(dropStart, dropVelocity, k * dt) : tapPoints[0];
        } else if (k >= lastSample) {
            point = ArcPoint(tapPoints[count - 1], launchVelocity, (k - lastSample) * dt);
        } else {
            // Since k only grows, segment only moves forward, and k below lastSample keeps segment
            // + 1 in range. Steps that share a sample are passed over here, which keeps duration
            // above zero.
            while (samples[segment + 1] <= k) {
                ++segment;
            }
            const double duration = (samples[segment + 1] - samples[segment]) * dt;
            const Vec velocity = LaunchVelocity(tapPoints[segment], tapPoints[segment + 1], duration);
            point = ArcPoint(tapPoints[segment], velocity, (k - samples[segment]) * dt);
        }
        level.line.push_back(ToVector3(point));
    }

    // One tube segment from each tap node to the next, laid over the steps between.
    const std::vector<int> nodes = SpacedNodeSteps(level.listTimeStep, kNodeSpacingNormal);
    for (std::size_t n = 0; n + 1 < nodes.size(); ++n) {
        LevelTube tube;
        tube.fromStep = nodes[n];
        tube.toStep = nodes[n + 1];
        // Both ends are included, so neighbouring tubes share a point: nodes 0, 4 and 9 give tubes
        // of 5 and 6 points.
        for (int i = tube.fromStep; i <= tube.toStep; ++i) {
            tube.points.push_back(level.steps[static_cast<std::size_t>(i)].position);
        }
        level.tubes.push_back(std::move(tube));
    }

    if (!plan.isInHome) {
        const Vec lastTap = tapPoints[count - 1];
        // Both times lie within the 1.5 s of path after the last step, so the triggers sit on the
        // ball's arc.
        level.triggers.push_back(
            {"BeforeFinish", ToVector3(ArcPoint(lastTap, launchVelocity, 0.35)), {3, 3, 3}});
        level.triggers.push_back({"Finish", ToVector3(ArcPoint(lastTap, launchVelocity, 1.0)), {4, 4, 4}});
    }
    return level;
}

std::optional<LevelData> GenerateCheckedLevel(const LevelPlan& plan, std::string* fault) {
    LevelData level = GenerateLevel(plan);
    // Check the level as the play will read it, after the file's rounding.
    std::string parseFault;
    std::optional<LevelData> reread = ParseLevel(LevelToJson(level), &parseFault);
    std::vector<std::string> faults =
        reread ? FindLevelFaults(*reread) : std::vector<std::string>{parseFault};
    if (!faults.empty()) {
        if (fault != nullptr) {
            *fault = faults.front();
        }
        return std::nullopt;
    }
    // Returns the level as generated; the reread copy serves only for the checks.
    return level;
}

bool WriteLevelFile(const LevelData& level, const std::string& path, std::string* fault) {
    const nlohmann::json json = LevelToJson(level);
    std::string parseFault;
    std::optional<LevelData> reread = ParseLevel(json, &parseFault);
    std::vector<std::string> faults =
        reread ? FindLevelFaults(*reread) : std::vector<std::string>{parseFault};
    if (!faults.empty()) {
        if (fault != nullptr) {
            *fault = "refused to write a level the game would not load: " + faults.front();
        }
        return false;
    }
    std::string error;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent folder, so the folder step is skipped for it.
    if ((!folder.empty() && !engine::EnsureFolder(folder, &error)) ||
        !engine::WriteFileAtomic(path, json.dump() + "\n", &error)) {
        if (fault != nullptr) {
            *fault = error;
        }
        return false;
    }
    return true;
}

} // namespace authoring
