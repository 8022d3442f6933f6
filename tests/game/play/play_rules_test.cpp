/*
 * Checks the rules of play as plain functions, without a scene or a clock: which steps become
 * nodes, which quarter of the level a position falls in, how missed nodes are written to a list,
 * and where on the path the ball is at a given time. Most inputs lie on or just beside a limit, so
 * that a changed comparison shows up. The node tests share one uneven list of step times.
 */
#include "game/play/play_rules.h"
#include "game/play/song_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The gap of 0.1 s between 1.0 and 1.1 s is below the spacing of both modes, which gives the
// thinning something to skip.
const std::vector<float> kSpacingSteps = {0.0f, 0.5f, 1.0f, 1.1f, 2.0f, 2.5f};

TEST(BuildNodeList, ThinsStepsAtTheModesSpacing) {
    struct Case {
        bool hardMode;
        std::vector<int> steps;
        std::vector<float> nodeTimes;
    };
    // Normal: the search from 0.0 s ends at 1.0 s, the next starts at 1.1 s
    // (after the node) and ends at 2.0 s; the last, from 2.5 s, finds nothing.
    // Hard: 0.5 s, then a search from 1.0 s that skips 1.1 s and ends at 2.0 s.
    for (const Case& c : {Case{false, {2, 4}, {1.0f, 0.9f}}, Case{true, {1, 4}, {0.5f, 1.0f}}}) {
        SCOPED_TRACE(c.hardMode ? "hard" : "normal");
        const std::vector<NodeInfo> nodes = BuildNodeList(kSpacingSteps, std::vector<bool>(6, false), false,
                                                          c.hardMode, WindowsFor(c.hardMode).range);
        ASSERT_EQ(nodes.size(), c.steps.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            // The nodeID is a step index, but nodeTime is no song time: it is counted from the
            // step where the search began. In normal mode the second node is at 2.0 s and its
            // search starts at 1.1 s, hence 0.9.
            EXPECT_EQ(nodes[i].nodeID, c.steps[i]);
            EXPECT_NEAR(nodes[i].nodeTime, c.nodeTimes[i], 1e-5f);
        }
        // Two nodes at 36 points each.
        EXPECT_EQ(static_cast<int>(nodes.size()) * kMaxScorePerNode, 72);
    }
}

TEST(BuildNodeList, UsesTheDesignersMarksOnlyForACustomLevelInNormalMode) {
    const std::vector<bool> marks = {false, true, false, true, false, true};
    // The 0.8 s spacing plays no part when marks are used: step 3 becomes a node although it is
    // only 0.1 s from the start of its search.
    const std::vector<NodeInfo> custom = BuildNodeList(kSpacingSteps, marks, true, false, 0.8f);
    ASSERT_EQ(custom.size(), 3u);
    EXPECT_EQ(custom[0].nodeID, 1);
    EXPECT_EQ(custom[1].nodeID, 3);
    EXPECT_EQ(custom[2].nodeID, 5);
    // Measured from the step after the previous node: 1.1 - 1.0, 2.5 - 2.0.
    EXPECT_NEAR(custom[1].nodeTime, 0.1f, 1e-5f);
    EXPECT_NEAR(custom[2].nodeTime, 0.5f, 1e-5f);

    const std::vector<NodeInfo> hard = BuildNodeList(kSpacingSteps, marks, true, true, 0.3f);
    // The count is what shows that hard mode ignores the marks, which would give three nodes. Step
    // 1 would be first either way.
    ASSERT_EQ(hard.size(), 2u);
    EXPECT_EQ(hard[0].nodeID, 1);
}

TEST(BuildNodeList, GivesNoNodesWithoutSteps) {
    EXPECT_TRUE(BuildNodeList({}, {}, false, false, 0.8f).empty());
    // Two steps 0.5 s apart never reach the 0.8 s spacing, so steps alone do not guarantee a node.
    EXPECT_TRUE(BuildNodeList({0.0f, 0.5f}, {false, false}, false, false, 0.8f).empty());
}

TEST(CheckPointOf, CountsQuartersStrictlyAbove) {
    struct Case {
        int indexRing;
        int nodes;
        int quarter;
    };
    // With 8 nodes the quarters end at 2, 4 and 6. An index on a limit belongs to the lower
    // quarter, so 2 gives 1 and 3 gives 2. With no nodes the answer is the first quarter.
    for (const Case& c : {Case{0, 8, 1}, Case{2, 8, 1}, Case{3, 8, 2}, Case{4, 8, 2}, Case{5, 8, 3},
                          Case{6, 8, 3}, Case{7, 8, 4}, Case{8, 8, 4}, Case{0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.indexRing) + "/" + std::to_string(c.nodes));
        EXPECT_EQ(CheckPointOf(c.indexRing, c.nodes), c.quarter);
    }
}

TEST(AppendMissNode, JoinsWithCommasAndStopsAtTheParameterLength) {
    std::string list;
    AppendMissNode(list, 3);
    AppendMissNode(list, 12);
    EXPECT_EQ(list, "3,12");

    // 96 characters plus a two-digit number is 98: still taken; one more is not.
    std::string full(96, '1');
    AppendMissNode(full, 42);
    // The text is now 99 characters long, comma included. Adding 7 would make it 101, so the call
    // leaves the list as it was and no number is cut in half.
    EXPECT_EQ(full, std::string(96, '1') + ",42");
    const std::string before = full;
    AppendMissNode(full, 7);
    EXPECT_EQ(full, before);
}

TEST(SamplePath, StepsAtNormalSpeedAndGlidesInSlowMotion) {
    const std::vector<engine::Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case {
        float timeOnSet;
        float timeScale;
        float x;
    };
    // Points are 0.02 s apart, so 0.035 s is position 1.75: at normal speed the ball stays on
    // point 1, at scale 0.3 it is placed three quarters of the way to point 2. A scale of 1.005
    // still counts as normal, so the speed need not be exactly 1.
    for (const Case& c : {Case{0.0f, 1.0f, 0.0f}, Case{0.035f, 1.0f, 1.0f}, Case{0.035f, 1.005f, 1.0f},
                          Case{0.035f, 0.3f, 1.75f}, Case{0.05f, 0.3f, 2.5f}}) {
        SCOPED_TRACE(std::to_string(c.timeOnSet) + " at scale " + std::to_string(c.timeScale));
        const auto at = SamplePath(line, c.timeOnSet, 0.02f, c.timeScale);
        ASSERT_TRUE(at.has_value());
        EXPECT_NEAR(at->x, c.x, 1e-4f);
    }
    // The last point has nothing after it: the path has ended.
    EXPECT_FALSE(SamplePath(line, 0.07f, 0.02f, 1.0f).has_value());
    // An empty path gives no position either, so callers have to check the result before using it.
    EXPECT_FALSE(SamplePath({}, 0.0f, 0.02f, 1.0f).has_value());
}

} // namespace
