#pragma once

#include "engine/core/log.h"

#include <vector>

// Where the usable groups of a placement-grouped id list are (-1: none).
struct UsableIdGroups {
    int start = -1;
    int other = -1;
};

// Walks groups in list order: a group with no ids is logged with its
// placement's line and skipped; a later usable group of a placement replaces
// an earlier one. TGroup has `placement` and `adsIds`.
template <class TGroup, class TPlacement>
UsableIdGroups FindUsableIdGroups(const std::vector<TGroup>& groups, TPlacement startPlacement,
                                  const char* startEmptyLine, const char* otherEmptyLine) {
    UsableIdGroups found;
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        const bool isStart = groups[i].placement == startPlacement;
        if (groups[i].adsIds.empty()) {
            engine::Debug::LogError(isStart ? startEmptyLine : otherEmptyLine);
            continue;
        }
        (isStart ? found.start : found.other) = i;
    }
    return found;
}
