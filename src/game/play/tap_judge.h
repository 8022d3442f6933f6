#pragma once

#include "engine/math/color.h"

#include "game/play/play_rules.h"

#include <optional>
#include <string>
#include <vector>

// The rings of a level, by step index, as the judgement sees them. The level
// implements it over its ring objects.
class RingBoard {
public:
    virtual ~RingBoard() = default;
    virtual bool IsRingShown(int step) const = 0;
    // The flat ring's colour: pink while early, pure green in the window,
    // red once expired.
    virtual engine::Color RingColor(int step) const = 0;
    // Shows the ring with a one-second shrink; it turns itself pink, then green.
    virtual void OpenRing(int step) = 0;
    virtual void MarkRingGreen(int step) = 0;
    // Turns the ring red and hides it.
    virtual void ExpireRing(int step) = 0;
    virtual void HideRing(int step) = 0;
};

// What the judgement tells the level about, to show it.
class JudgeListener {
public:
    virtual ~JudgeListener() = default;
    virtual void OnTapJudged(int node, TapResult result) {
        (void)node;
        (void)result;
    }
    virtual void OnRingExpired(int node) { (void)node; }
    // missOn is the number of lives left (the icon at that position goes);
    // wasOverdrawn: a miss came with no life left (the pause button goes).
    virtual void OnLifeLost(int missOn, bool wasOverdrawn) {
        (void)missOn;
        (void)wasOverdrawn;
    }
    // The last life went: the play is to be lost on the next frame. Called
    // once until the lives are reset.
    virtual void OnLivesEmpty() {}
};

// Rings, taps, score, combo and lives of one play, on the song clock.
//
// Per fixed step the level calls RingStep: rings open one second ahead of
// their node, a node stops taking taps 0.2 s after its time, and a ring still
// shown ofset after its node's time expires as a miss. A tap is judged
// against the oldest node still taking taps, by its ring's colour: green is a
// Perfect, pink a Great, anything else (red) a Miss. A tap earlier than the
// midpoint from the previous node is ignored, so that a late tap for one node
// is never taken as an early tap for the next.
class TapJudge {
public:
    // Fixes the nodes and the windows of a new play.
    void SetUp(std::vector<float> listTimeStep, std::vector<NodeInfo> nodes, float ofsetSec);

    // Clock-driven part of a fixed step. Returns true when a ring opened.
    bool RingStep(float timeOnSet, RingBoard& rings, JudgeListener& listener);

    // Judges one tap at timeOnSet; none when the tap was ignored (no node
    // taking taps, or too early for the oldest one).
    std::optional<TapResult> Tap(float timeOnSet, RingBoard& rings, JudgeListener& listener);

    // Lives back to three, as at a revive.
    void ResetMissOn();
    // A revive: hides every ring before the next one to open (all of them
    // when none is left to open), and forgets the nodes that were taking
    // taps, since their rings are gone.
    void HideRingsForRevive(RingBoard& rings);

    // Song time of node k's step.
    float NodeTime(int node) const;
    int nodeCount() const { return static_cast<int>(listNode.size()); }
    // Every node has been tapped, dropped or expired.
    bool IsAllResolved() const { return indexRing >= nodeCount() && listTempNodeId.empty(); }
    int ComboCount() const { return _comboCount; }

    std::vector<float> listTimeStep;
    std::vector<NodeInfo> listNode;
    float ofset = 0.25f;
    // Next node whose ring opens, is tested for expiry, is tested for the green mark.
    int indexNode = 0;
    int indexRing = 0;
    int indexRingBefore = 0;
    // Nodes taking taps, oldest first, each as its node index plus one.
    std::vector<int> listTempNodeId;

    // Lives count only when the remote switch turns them on.
    bool useRevive = false;
    int missOn = kLives;

    int score = 0;
    int _comboCount = 0;
    int perfectCount = 0;
    int greatCount = 0;
    int missCount = 0;
    int _totalMissNode = 0;
    std::string _listMissNode;

private:
    void LoseLife(JudgeListener& listener);
    int StepOf(int node) const { return listNode[static_cast<std::size_t>(node)].nodeID; }

    bool isLossPending = false;
};
