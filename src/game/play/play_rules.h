#pragma once

#include "engine/math/vector.h"

#include <string>
#include <vector>

// The numbers of one play of a song and the small records the level keeps.
// All times are song-clock seconds.

// A tap node: the step the player must hit.
struct NodeInfo {
    // Index of the node's step.
    int nodeID = 0;
    // From the step where the search for this node began to the node. Kept
    // for the level's authors; the judgement does not read it.
    float nodeTime = 0.0f;
};

// Ball and camera as they were when the play was lost, put back by a revive.
struct StatusGame {
    engine::Vector3 veloBall;
    engine::Vector3 posBall; // local to the level
    engine::Vector3 posCam;  // world
    float timeCutScene = 0.0f;
};

enum class TapResult { Perfect = 0, Great = 1, Miss = 2 };

// A ring opens this long before its node's time.
inline constexpr float kRingLeadSec = 1.0f;
// A node stops taking taps this long after its time.
inline constexpr float kPendingDropSec = 0.2f;
// A Perfect, a Great.
inline constexpr int kPerfectPoints = 40;
inline constexpr int kGreatPoints = 10;
// Full marks the progress bar counts per node (a little under a Perfect, so a
// play with a few Greats still fills it).
inline constexpr int kMaxScorePerNode = 36;
inline constexpr int kLives = 3;

// How long the clock runs before song time 0 so that the first node's ring
// still gets its whole lead (a node in the song's first second would
// otherwise open its ring late and turn green only after its beat).
inline float LeadInSec(float firstNodeSec) {
    return firstNodeSec < kRingLeadSec ? kRingLeadSec - firstNodeSec : 0.0f;
}

// Node spacing and the late part of the tap window of a play mode.
struct PlayWindows {
    float range = 0.8f;
    float ofset = 0.25f;
};
PlayWindows WindowsFor(bool hardMode);

// The tap nodes of a level. Designer marks are used for a custom level outside
// hard mode; otherwise steps are thinned so that nodes are more than range apart.
std::vector<NodeInfo> BuildNodeList(const std::vector<float>& listTimeStep,
                                    const std::vector<bool>& circlePoints, bool customLevel, bool hardMode,
                                    float range);

// Share of the nodes passed, in quarters 1 to 4 (logs a "Tracking: " line).
int CheckPointOf(int indexRing, int nodeCount);

// Appends number to a comma-separated list. The missed-ring list must fit one
// analytics parameter: a number that would take it past 98 characters (the
// new comma not counted) is dropped.
void AppendListEntry(std::string& list, int number);
void AppendMissNode(std::string& list, int number);
