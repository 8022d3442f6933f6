#pragma once

#include <vector>

// Which steps become tap nodes. Both return step indices in ascending order.

// Spacing rule: search from step i for the first step more than rangeSec later
// (strictly), make it a node, and search again from the step after the node.
// Step 0 is therefore never a node, and a step close behind a node is skipped.
std::vector<int> SpacedNodeSteps(const std::vector<float>& listTimeStep, float rangeSec);

// The designer's marks: every step whose mark is set, among the first
// listTimeStep.size() steps.
std::vector<int> MarkedNodeSteps(const std::vector<float>& listTimeStep,
                                 const std::vector<bool>& circlePoints);

// Spacing of nodes in the two play modes (seconds).
inline constexpr float kNodeSpacingNormal = 0.8f;
inline constexpr float kNodeSpacingHard = 0.3f;

// Points of a perfect tap.
inline constexpr int kPerfectScore = 40;
