/*
 * Runs GenerateLevel on a fixed plan and checks that the parts of the level agree with each other.
 * The step times index the sampled ball path, the same times decide the hop lengths and the node
 * steps, and the nodes in turn decide the tubes. FindLevelFaults serves as the overall check, and
 * the last test takes levels through WriteLevelFile and ReadLevelFile on disk.
 */
#include "authoring/content/level_generator.h"
#include "game/level/level_file.h"
#include "game/level/level_nodes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace authoring;

namespace {

// Irregular on purpose: the tightest gap, a long rest, a step on time 0's
// neighbour, and a run of even beats.
LevelPlan IrregularPlan() {
    LevelPlan plan;
    plan.name = "MusicSong_Test";
    plan.audioClip = "Audio/Level0";
    plan.seed = 7;
    // Seconds, in ascending order. The gaps run from 0.24 s (3.26 to 3.5) up to 2 s (1.0 to 3.0).
    plan.stepTimes = {0.26f, 0.52f, 1.0f, 3.0f, 3.26f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.5f};
    return plan;
}

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Vector3::Distance(a, b);
}

float Axis(const engine::Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Turns a time into an index into the level's path. It rounds because the float quotient can land
// just below a whole number, and truncating would then pick the sample before.
std::size_t Sample(float time) {
    return static_cast<std::size_t>(std::lround(time / kLevelFixedStep));
}

} // namespace

TEST(LevelGenerator, PathLandsOnEveryTapPointAtItsTime) {
    const LevelData level = GenerateLevel(IrregularPlan());
    ASSERT_EQ(level.steps.size(), level.listTimeStep.size());
    for (std::size_t i = 0; i < level.steps.size(); ++i) {
        SCOPED_TRACE(i);
        // at() throws if the path is too short for a step time, where plain indexing would read
        // past the end.
        EXPECT_LT(Distance(level.line.at(Sample(level.listTimeStep[i])), level.steps[i].tapPoint), 1e-4f);
        // The ball sits on the step, above its centre.
        EXPECT_NEAR(level.steps[i].tapPoint.y - level.steps[i].position.y, 0.5f, 1e-5f);
    }
    EXPECT_TRUE(FindLevelFaults(level).empty());
}

TEST(LevelGenerator, BallFliesBallisticArcsBetweenSteps) {
    const LevelData level = GenerateLevel(IrregularPlan());
    const double dt = kLevelFixedStep;
    const std::size_t lastStep = Sample(level.listTimeStep.back());
    std::vector<std::size_t> bounces;
    for (float time : level.listTimeStep) {
        bounces.push_back(Sample(time));
    }
    // Each check needs a sample on both sides, so the first and last samples are left out.
    for (std::size_t k = 1; k + 1 < level.line.size(); ++k) {
        if (std::find(bounces.begin(), bounces.end(), k) != bounces.end()) {
            continue; // the arc changes here
        }
        SCOPED_TRACE(k);
        // Within one arc, equal steps in time give a constant second difference: gravity, and only in y.
        for (int axis = 0; axis < 3; ++axis) {
            // For y = y0 + v*t + g*t*t/2 the constant and linear terms cancel here. What remains
            // is g/2 times 2*dt*dt, that is g*dt*dt, whatever speed the ball left the step with.
            const double second = Axis(level.line[k + 1], axis) - 2.0 * Axis(level.line[k], axis) +
                                  Axis(level.line[k - 1], axis);
            EXPECT_NEAR(second, axis == 1 ? kArcGravity * dt * dt : 0.0, 2e-4);
        }
    }
    // After the last step the ball is thrown up and on, not dropped.
    EXPECT_GT(level.line[lastStep + 1].y, level.line[lastStep].y);
}

TEST(LevelGenerator, TrackWindsForwardAndNeverTurnsBack) {
    const LevelData level = GenerateLevel(IrregularPlan());
    for (std::size_t i = 1; i < level.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Vector3& from = level.steps[i - 1].position;
        const engine::Vector3& to = level.steps[i].position;
        EXPECT_GT(to.z - from.z, 0.0f);
        // A longer wait between steps is a longer hop, so the eye reads the rhythm off the track.
        const float gap = level.listTimeStep[i] - level.listTimeStep[i - 1];
        // Measured over x and z together, so a hop that swings sideways must still have the full
        // length. Height is left out.
        const float horizontal = std::hypot(to.x - from.x, to.z - from.z);
        // A gap of 0.24 s gives a hop of 1.48 and a gap of 2 s gives 5. Longer rests would add
        // nothing, as the gap is capped at 2 s.
        EXPECT_NEAR(horizontal, 1.0f + 2.0f * std::min(gap, 2.0f), 1e-3f);
    }
}

TEST(LevelGenerator, MarksNodesTubesAndFinishFromTheSteps) {
    const LevelData level = GenerateLevel(IrregularPlan());
    // The expected nodes are worked out from the step times alone, then compared with the
    // circlePoint marks the generator left on the steps.
    const std::vector<int> nodes = SpacedNodeSteps(level.listTimeStep, kNodeSpacingNormal);
    std::vector<bool> marks;
    for (const LevelStep& step : level.steps) {
        marks.push_back(step.circlePoint);
    }
    EXPECT_EQ(MarkedNodeSteps(level.listTimeStep, marks), nodes);
    // A tube joins two neighbouring nodes, so there is one tube fewer than there are nodes.
    ASSERT_EQ(level.tubes.size(), nodes.size() - 1);
    for (std::size_t n = 0; n < level.tubes.size(); ++n) {
        EXPECT_EQ(level.tubes[n].fromStep, nodes[n]);
        EXPECT_EQ(level.tubes[n].toStep, nodes[n + 1]);
        // Both end steps count: a tube from step 2 to step 5 has 4 points.
        EXPECT_EQ(level.tubes[n].points.size(), static_cast<std::size_t>(nodes[n + 1] - nodes[n] + 1));
    }
    ASSERT_EQ(level.triggers.size(), 2u);
    EXPECT_EQ(level.triggers[0].tag, "BeforeFinish");
    EXPECT_EQ(level.triggers[1].tag, "Finish");
}

TEST(LevelGenerator, HomeDemoLoopsInsteadOfFinishing) {
    LevelPlan plan = IrregularPlan();
    plan.isInHome = true;
    // Equals the number of steps, 11 here, which is one past the last step index.
    plan.idNodeEnd = static_cast<int>(plan.stepTimes.size());
    const LevelData level = GenerateLevel(plan);
    EXPECT_TRUE(level.triggers.empty());
    EXPECT_TRUE(FindLevelFaults(level).empty());
}

TEST(LevelGenerator, SameSeedSameLevelOtherSeedOtherTrack) {
    LevelPlan plan = IrregularPlan();
    // Comparing the JSON text covers all that is written to a level file, not just the step
    // positions.
    EXPECT_EQ(LevelToJson(GenerateLevel(plan)), LevelToJson(GenerateLevel(plan)));
    const engine::Vector3 first = GenerateLevel(plan).steps.back().position;
    plan.seed = 8;
    // The last step is compared because the differences between the two tracks have had the whole
    // level to add up by then.
    EXPECT_GT(Distance(first, GenerateLevel(plan).steps.back().position), 0.1f);
}

TEST(LevelGenerator, RefusesToWriteALevelTheGameWouldReject) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("ringstep-" + std::to_string(::getpid()) + "-generator-test");
    // Clears what an earlier run with the same process id may have left, so the check below that
    // no file exists tests this run's refusal.
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "MusicSong_0.json").string();

    LevelData level = GenerateLevel(IrregularPlan());
    level.line.resize(10); // ends long before the last step
    std::string fault;
    EXPECT_FALSE(WriteLevelFile(level, path, &fault));
    EXPECT_NE(fault.find("before the last step"), std::string::npos) << fault;
    EXPECT_FALSE(std::filesystem::exists(path));

    std::optional<LevelData> empty = GenerateCheckedLevel(LevelPlan{});
    EXPECT_FALSE(empty);

    // The test never creates the folder itself, so this also shows that WriteLevelFile makes the
    // directories it needs.
    ASSERT_TRUE(WriteLevelFile(GenerateLevel(IrregularPlan()), path, &fault)) << fault;
    EXPECT_TRUE(ReadLevelFile(path, &fault)) << fault;
    std::filesystem::remove_all(folder);
}
