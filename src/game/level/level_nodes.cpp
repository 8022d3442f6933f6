/*
 * Picks which steps become tap nodes, either by scanning the step times forward for gaps or by
 * listing the steps whose mark is set.
 */
#include "game/level/level_nodes.h"

#include <cstddef>

std::vector<int> SpacedNodeSteps(const std::vector<float>& listTimeStep, float rangeSec) {
    std::vector<int> nodes;
    const std::size_t count = listTimeStep.size();
    std::size_t i = 0;
    while (i < count) {
        std::size_t j = i;
        // With times 0, 0.5, 1, 1.5, 2 and range 0.8, step 2 becomes a node; the search from step
        // 3 then runs off the end.
        while (j < count && !(listTimeStep[j] - listTimeStep[i] > rangeSec)) {
            ++j;
        }
        if (j == count) {
            break;
        }
        nodes.push_back(static_cast<int>(j));
        i = j + 1;
    }
    return nodes;
}

std::vector<int> MarkedNodeSteps(const std::vector<float>& listTimeStep,
                                 const std::vector<bool>& circlePoints) {
    std::vector<int> nodes;
    for (std::size_t i = 0; i < listTimeStep.size() && i < circlePoints.size(); ++i) {
        if (circlePoints[i]) {
            nodes.push_back(static_cast<int>(i));
        }
    }
    return nodes;
}
