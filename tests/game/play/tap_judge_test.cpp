#include "game/play/play_rules.h"
#include "game/play/tap_judge.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Rings as the level's ring objects behave: pink when shown, green 0.8 s
// later (a 1 s shrink), unless the judgement marks or expires them first.
class FakeRingBoard : public RingBoard {
public:
    float now = 0.0f;

    bool IsRingShown(int step) const override { return Find(step).shown; }
    engine::Color RingColor(int step) const override {
        const Ring& ring = Find(step);
        if (ring.forced) {
            return *ring.forced;
        }
        return now - ring.openedAt >= kGreenAfterSec ? engine::Color::green() : Pink();
    }
    void OpenRing(int step) override { rings[step] = Ring{true, now, std::nullopt}; }
    void MarkRingGreen(int step) override { rings[step].forced = engine::Color::green(); }
    void ExpireRing(int step) override {
        rings[step].forced = engine::Color::red();
        rings[step].shown = false;
    }
    void HideRing(int step) override { rings[step].shown = false; }

    static engine::Color Pink() { return *engine::Color::FromHex("#ff25f2"); }

private:
    static constexpr float kGreenAfterSec = 0.8f;
    struct Ring {
        bool shown = false;
        float openedAt = 0.0f;
        std::optional<engine::Color> forced;
    };
    const Ring& Find(int step) const {
        static const Ring kNever;
        const auto it = rings.find(step);
        return it != rings.end() ? it->second : kNever;
    }
    std::map<int, Ring> rings;
};

struct CountingListener : JudgeListener {
    int livesEmptyCalls = 0;
    void OnLivesEmpty() override { ++livesEmptyCalls; }
};

// One play on the judgement alone: the clock moves in fixed steps from
// clockStart, and taps land on the clock of the last step.
struct JudgedPlay {
    TapJudge judge;
    FakeRingBoard rings;
    CountingListener listener;
    float clock = 0.0f;

    JudgedPlay(std::vector<float> times, std::vector<int> nodeSteps, bool hardMode, float clockStart = 0.0f)
        : clock(clockStart) {
        std::vector<NodeInfo> nodes;
        for (int step : nodeSteps) {
            nodes.push_back(NodeInfo{step, 0.0f});
        }
        judge.SetUp(std::move(times), std::move(nodes), WindowsFor(hardMode).ofset);
        judge.useRevive = true;
    }

    void RunTo(float timeSec) {
        constexpr float kStep = 0.02f;
        while (clock + kStep <= timeSec + 1e-4f) {
            clock += kStep;
            rings.now = clock;
            judge.RingStep(clock, rings, listener);
        }
    }
    std::optional<TapResult> TapAt(float timeSec) {
        RunTo(timeSec);
        return judge.Tap(clock, rings, listener);
    }
};

// Steps at 0, 1.5, 2.5 and 3.5 s; the last three are nodes.
const std::vector<float> kSteps = {0.0f, 1.5f, 2.5f, 3.5f};
const std::vector<int> kNodeSteps = {1, 2, 3};

TEST(TapJudge, JudgesEachTapByItsRingAndCountsScoreComboAndLives) {
    struct Case {
        const char* name;
        bool hardMode;
        std::vector<float> taps;
        std::optional<TapResult> last;
        int score, combo, missOn, missCount;
        float runToSec = 0.0f; // then run on to here without tapping
    };
    const Case cases[] = {
        {"half a second early, the ring still pink", false, {1.0f}, TapResult::Great, 10, 0, 3, 0},
        {"a tenth early, the ring green", false, {1.4f}, TapResult::Perfect, 40, 1, 3, 0},
        {"a tenth late, still green", false, {1.6f}, TapResult::Perfect, 40, 1, 3, 0},
        {"two Perfects build the combo", false, {1.5f, 2.5f}, TapResult::Perfect, 80, 2, 3, 0},
        {"a Great breaks it", false, {1.5f, 2.1f}, TapResult::Great, 50, 0, 3, 0},
        {"before the midpoint to the previous node: ignored", false, {1.5f, 1.9f}, std::nullopt, 40, 1, 3, 0},
        {"no ring open yet: ignored", false, {0.2f}, std::nullopt, 0, 0, 3, 0},
        // The node stops taking taps at +0.2 s, its ring expires at +0.25 s:
        // one miss, one life.
        {"normal mode, untapped", false, {1.72f}, std::nullopt, 0, 0, 2, 1, 1.8f},
        // In hard mode the ring expires at +0.15 s while the node still takes
        // taps until +0.2 s: a tap then judges the red ring, a second miss.
        {"hard mode, tapped on the red ring", true, {1.68f}, TapResult::Miss, 0, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JudgedPlay play(kSteps, kNodeSteps, c.hardMode);
        std::optional<TapResult> last;
        for (float tap : c.taps) {
            last = play.TapAt(tap);
        }
        play.RunTo(c.runToSec);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(play.judge.score, c.score);
        EXPECT_EQ(play.judge.ComboCount(), c.combo);
        EXPECT_EQ(play.judge.missOn, c.missOn);
        EXPECT_EQ(play.judge.missCount, c.missCount);
    }
}

TEST(TapJudge, AnIgnoredTapLeavesTheRingOpenAndTheNodeWaiting) {
    JudgedPlay play(kSteps, kNodeSteps, false);
    ASSERT_EQ(play.TapAt(1.5f), TapResult::Perfect);
    ASSERT_EQ(play.TapAt(1.9f), std::nullopt);
    EXPECT_TRUE(play.rings.IsRingShown(2));
    EXPECT_EQ(play.TapAt(2.5f), TapResult::Perfect) << "the same node is tapped on its beat";
    EXPECT_FALSE(play.rings.IsRingShown(2));
}

TEST(TapJudge, TheThirdLostLifeAsksForTheLossOnce) {
    JudgedPlay play(kSteps, kNodeSteps, true);
    play.RunTo(4.0f); // three rings expire untapped
    EXPECT_EQ(play.judge.missCount, 3);
    EXPECT_EQ(play.judge.missOn, 0);
    EXPECT_EQ(play.listener.livesEmptyCalls, 1);
    EXPECT_EQ(play.judge._listMissNode, "0,1,2");
}

TEST(TapJudge, ANodeInTheSongsFirstSecondIsPerfectOnItsBeatAfterTheLeadIn) {
    // Hard mode spaces nodes 0.3 s apart, so a level's first node often lies
    // half a second into the song. With the clock starting at song time 0 its
    // ring opens at once, half a second short, and is still pink on the beat.
    const std::vector<float> steps = {0.0f, 0.5f, 1.5f};
    struct Case {
        float clockStart;
        TapResult onTheBeat;
    };
    for (const Case& c : {Case{0.0f, TapResult::Great}, Case{-LeadInSec(0.5f), TapResult::Perfect}}) {
        SCOPED_TRACE(c.clockStart);
        JudgedPlay play(steps, {1, 2}, true, c.clockStart);
        EXPECT_EQ(play.TapAt(0.5f), c.onTheBeat);
        EXPECT_EQ(play.TapAt(1.5f), TapResult::Perfect);
    }
    EXPECT_FLOAT_EQ(LeadInSec(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(LeadInSec(1.2f), 0.0f) << "a later first node needs no lead-in";
}

} // namespace
