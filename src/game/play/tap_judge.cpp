/*
 * Judges a play by walking its nodes with separate cursors for opening, green marking and expiry,
 * plus a queue of nodes that can be tapped. SetUp must come first; then the fixed step moves the
 * cursors and fills the queue, and taps consume its front. Rings are reached only through the
 * board, and score, combo and life changes are kept here while the listener is told of the events.
 */
#include "game/play/tap_judge.h"

#include <cstddef>
#include <utility>

namespace {
// Tap compares this with the ring's colour for exact equality, so it must match the pink the ring
// gives itself.
const engine::Color kRingPink = engine::Color::FromHex("#ff25f2").value_or(engine::Color::magenta());
} // namespace

void TapJudge::SetUp(std::vector<float> times, std::vector<NodeInfo> nodes, float ofsetSec) {
    // Stored first, because the filter below checks each node against the member list, not the
    // parameter.
    listTimeStep = std::move(times);
    listNode.clear();
    // A node whose step has no time cannot be timed: authored data keeps them
    // in range, so this only guards against a broken level.
    for (const NodeInfo& node : nodes) {
        if (node.nodeID >= 0 && static_cast<std::size_t>(node.nodeID) < listTimeStep.size()) {
            listNode.push_back(node);
        }
    }
    ofset = ofsetSec;
    indexNode = 0;
    indexRing = 0;
    indexRingBefore = 0;
    listTempNodeId.clear();
}

// There is no range check: node must be from 0 to nodeCount() - 1. The filter in SetUp guarantees
// that its step has a time.
float TapJudge::NodeTime(int node) const {
    return listTimeStep[static_cast<std::size_t>(StepOf(node))];
}

// Each cursor moves by at most one node per call, so nodes that fall due together are handled over
// successive steps. For a node at 10.0 with ofset 0.25, the ring opens at 9.0, is marked green at
// about 10.083, leaves the queue at 10.2 and expires at 10.25.
bool TapJudge::RingStep(float timeOnSet, RingBoard& rings, JudgeListener& listener) {
    const int count = nodeCount();
    bool opened = false;
    if (indexNode < count && timeOnSet >= NodeTime(indexNode) - kRingLeadSec) {
        rings.OpenRing(StepOf(indexNode));
        ++indexNode;
        // Pushed after the increment, so the entry is the node index plus one; readers of the
        // queue subtract one.
        listTempNodeId.push_back(indexNode);
        opened = true;
    }
    if (!listTempNodeId.empty() && timeOnSet >= NodeTime(listTempNodeId.front() - 1) + kPendingDropSec) {
        listTempNodeId.erase(listTempNodeId.begin());
    }
    if (indexNode > 0) {
        if (indexRingBefore < count && NodeTime(indexRingBefore) <= timeOnSet - ofset / 3.0f) {
            // The mark goes to the ring next in line for expiry, which is the
            // same ring unless an earlier one is still waiting to expire.
            if (indexRing < count && rings.IsRingShown(StepOf(indexRing))) {
                rings.MarkRingGreen(StepOf(indexRing));
            }
            ++indexRingBefore;
        }
        if (indexRing < count && NodeTime(indexRing) <= timeOnSet - ofset) {
            // A tap hides its ring, so a judged node passes here without a miss. The cursor
            // advances either way.
            if (rings.IsRingShown(StepOf(indexRing))) {
                rings.ExpireRing(StepOf(indexRing));
                _comboCount = 0;
                ++missCount;
                ++_totalMissNode;
                AppendMissNode(_listMissNode, indexRing);
                listener.OnRingExpired(indexRing);
                LoseLife(listener);
            }
            ++indexRing;
        }
    }
    return opened;
}

std::optional<TapResult> TapJudge::Tap(float timeOnSet, RingBoard& rings, JudgeListener& listener) {
    if (listTempNodeId.empty()) {
        return std::nullopt;
    }
    const int node = listTempNodeId.front() - 1;
    if (node >= 1) {
        const float previous = NodeTime(node - 1);
        // With nodes at 10.0 and 11.0, a tap at 10.4 is ignored and one at 10.6 is judged; exactly
        // halfway is still ignored. The first node has no such limit.
        if (!(timeOnSet - previous > (NodeTime(node) - previous) * 0.5f)) {
            return std::nullopt;
        }
    }
    // The colour must be read before the ring is hidden below, since it decides the result.
    const engine::Color color = rings.RingColor(StepOf(node));
    TapResult result = TapResult::Miss;
    if (color == engine::Color::green()) {
        result = TapResult::Perfect;
        score += kPerfectPoints;
        ++perfectCount;
        ++_comboCount;
    } else if (color == kRingPink) {
        result = TapResult::Great;
        score += kGreatPoints;
        ++greatCount;
        _comboCount = 0;
    } else {
        _comboCount = 0;
        ++missCount;
    }
    rings.HideRing(StepOf(node));
    listTempNodeId.erase(listTempNodeId.begin());
    listener.OnTapJudged(node, result);
    if (result == TapResult::Miss) {
        LoseLife(listener);
    }
    return result;
}

void TapJudge::LoseLife(JudgeListener& listener) {
    if (!useRevive) {
        return;
    }
    // From one life left, a miss reports 0 lives and then the loss. A further miss goes to -1, is
    // put back to 0 and reported as overdrawn, without a second loss.
    --missOn;
    const bool wasOverdrawn = missOn < 0;
    if (wasOverdrawn) {
        missOn = 0;
    }
    listener.OnLifeLost(missOn, wasOverdrawn);
    // A miss after the last life, before the loss has run, must not lose the
    // play a second time.
    if (missOn == 0 && !isLossPending) {
        isLossPending = true;
        listener.OnLivesEmpty();
    }
}

// Both must be reset together: with the pending mark left set, running out of lives again would
// not be reported.
void TapJudge::ResetMissOn() {
    missOn = kLives;
    isLossPending = false;
}

void TapJudge::HideRingsForRevive(RingBoard& rings) {
    const int endStep = indexNode < nodeCount() ? StepOf(indexNode) : static_cast<int>(listTimeStep.size());
    // Covers every step in the range, so HideRing must accept steps that carry no node. The expiry
    // cursor is not moved; it later passes the hidden rings without counting misses.
    for (int step = 0; step < endStep; ++step) {
        rings.HideRing(step);
    }
    listTempNodeId.clear();
}
