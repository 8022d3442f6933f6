#include "authoring/content/song_difficulty.h"

#include "game/level/level_nodes.h"

namespace authoring {

namespace {

// Taps per minute in hard mode above which a song counts as medium and as hard.
constexpr double kMediumFrom = 49.5;
constexpr double kHardFrom = 55.0;

} // namespace

double HardNodesPerMinute(const std::vector<float>& listTimeStep, double lengthSec) {
    if (lengthSec <= 0.0) {
        return 0.0;
    }
    return static_cast<double>(SpacedNodeSteps(listTimeStep, kNodeSpacingHard).size()) * 60.0 / lengthSec;
}

std::string SongDifficulty(const std::vector<float>& listTimeStep, double lengthSec) {
    const double rate = HardNodesPerMinute(listTimeStep, lengthSec);
    return rate >= kHardFrom ? "Hard" : rate >= kMediumFrom ? "Medium" : "Easy";
}

} // namespace authoring
