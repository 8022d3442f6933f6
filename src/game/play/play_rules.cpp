/*
 * Turns a level's step times into tap nodes and keeps the small bookkeeping rules of a play. The
 * functions hold no state between calls: the spacing from the chosen windows is meant to be passed
 * on as the range for thinning steps, and the list helpers change only the string they are given.
 */
#include "game/play/play_rules.h"

#include "engine/core/log.h"

#include "game/level/level_nodes.h"

#include <cstddef>

namespace {
// An analytics parameter holds 100 characters; the missed-ring list stays
// within this (the comma being added not counted).
constexpr std::size_t kMissListLength = 98;
} // namespace

PlayWindows WindowsFor(bool hardMode) {
    if (hardMode) {
        return PlayWindows{kNodeSpacingHard, 0.15f};
    }
    return PlayWindows{kNodeSpacingNormal, 0.25f};
}

std::vector<NodeInfo> BuildNodeList(const std::vector<float>& listTimeStep,
                                    const std::vector<bool>& circlePoints, bool customLevel, bool hardMode,
                                    float range) {
    std::vector<NodeInfo> nodes;
    if (customLevel && !hardMode) {
        // With times 0.5, 1.0, 2.0, 3.5 and nodes at steps 1 and 3, the node times are 1.0 - 0.5 =
        // 0.5 and, with the search restarting at step 2, 3.5 - 2.0 = 1.5.
        std::size_t searchStart = 0;
        for (int step : MarkedNodeSteps(listTimeStep, circlePoints)) {
            nodes.push_back(
                NodeInfo{step, listTimeStep[static_cast<std::size_t>(step)] - listTimeStep[searchStart]});
            searchStart = static_cast<std::size_t>(step) + 1;
        }
        return nodes;
    }
    std::size_t searchStart = 0;
    for (int step : SpacedNodeSteps(listTimeStep, range)) {
        nodes.push_back(
            NodeInfo{step, listTimeStep[static_cast<std::size_t>(step)] - listTimeStep[searchStart]});
        searchStart = static_cast<std::size_t>(step) + 1;
    }
    return nodes;
}

int CheckPointOf(int indexRing, int nodeCount) {
    // No nodes: nothing was passed, which is the first quarter.
    const float p =
        nodeCount > 0 ? static_cast<float>(indexRing) / static_cast<float>(nodeCount) * 100.0f : 0.0f;
    engine::Debug::Log("Tracking: " + std::to_string(indexRing) + " " + std::to_string(nodeCount) + " " +
                       std::to_string(p));
    // The limits are strict: 10 of 40 nodes is exactly 25 and stays in quarter 1, while 11 of 40
    // is 27.5 and gives 2.
    if (p > 75.0f) {
        return 4;
    }
    if (p > 50.0f) {
        return 3;
    }
    if (p > 25.0f) {
        return 2;
    }
    return 1;
}

void AppendListEntry(std::string& list, int number) {
    if (!list.empty()) {
        list += ",";
    }
    list += std::to_string(number);
}

void AppendMissNode(std::string& list, int number) {
    // A list of 96 characters still takes "12" and grows to 99 with its comma; one of 97 drops it
    // but would still take "5".
    if (list.size() + std::to_string(number).size() > kMissListLength) {
        return;
    }
    AppendListEntry(list, number);
}
