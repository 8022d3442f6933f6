#pragma once

#include <string>
#include <vector>

namespace authoring {

// The difficulty shown on a song card, from how often a hard-mode player has
// to tap: "Easy", "Medium" or "Hard".
std::string SongDifficulty(const std::vector<float>& listTimeStep, double lengthSec);

// Hard-mode taps per minute over the song's length.
double HardNodesPerMinute(const std::vector<float>& listTimeStep, double lengthSec);

} // namespace authoring
