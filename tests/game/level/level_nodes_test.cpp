#include "game/level/level_nodes.h"

#include <gtest/gtest.h>

TEST(SpacedNodeSteps, SearchesOnFromTheStepAfterEachNode) {
    // Steps at 0.0 0.5 1.0 1.1 2.0 2.5: at 0.8 s the second search starts at
    // 1.1 (after the node at 1.0); at 0.3 s the step at 1.0 starts the second
    // search and so is never a node, although it lies 0.5 s after the first.
    const std::vector<float> times{0.0f, 0.5f, 1.0f, 1.1f, 2.0f, 2.5f};
    struct Case {
        float range;
        std::vector<int> nodes;
    };
    for (const Case& c : {Case{kNodeSpacingNormal, {2, 4}}, Case{kNodeSpacingHard, {1, 4}}}) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(SpacedNodeSteps(times, c.range), c.nodes);
    }
}

TEST(SpacedNodeSteps, NeedsStrictlyMoreThanTheRange) {
    struct Case {
        const char* name;
        std::vector<float> times;
        std::vector<int> nodes;
    };
    const Case cases[] = {
        {"no steps", {}, {}},
        {"one step is never a node", {1.0f}, {}},
        {"exactly the range apart is too close", {0.0f, 0.5f, 0.51f}, {2}},
        {"a long song's tail without a later step", {0.0f, 0.9f, 1.0f, 1.2f}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpacedNodeSteps(c.times, 0.5f), c.nodes);
    }
}

TEST(MarkedNodeSteps, TakesOnlyMarksOfStepsThatHaveATime) {
    const std::vector<float> times{0.0f, 0.5f, 1.0f};
    EXPECT_EQ(MarkedNodeSteps(times, {true, false, true, true}), (std::vector<int>{0, 2}));
    EXPECT_EQ(MarkedNodeSteps(times, {false, true}), (std::vector<int>{1}));
}
