#include "engine/audio/heard_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr double kNominal = 48000.0;

// A card with a steady clock of its own: it asks for each block just as the
// one before runs out, and plays it at its pace from that moment.
struct SteadyCard {
    double pace;
    std::vector<int> blockSizes;
    double nowSec = 100.0;
    size_t next = 0;

    int Request(HeardTimeline& timeline) {
        const int frames = blockSizes[next++ % blockSizes.size()];
        timeline.OnBlock(nowSec, frames, false);
        return frames;
    }
};

TEST(HeardTimeline, FollowsACardThatKeepsItsOwnPaceInBlocksOfAnySize) {
    struct Case {
        const char* name;
        double pace;
        std::vector<int> blockSizes;
    };
    for (const Case& c : {Case{"dummy output: 512 frames every 10.2 ms", 512 / 0.0102, {512}},
                          Case{"slow card, uneven blocks", kNominal * 0.97, {512, 256, 384, 64}},
                          Case{"exact card", kNominal, {480}}}) {
        SCOPED_TRACE(c.name);
        HeardTimeline timeline(kNominal);
        SteadyCard card{c.pace, c.blockSizes};
        double worstFrames = 0.0;
        double worstWaitSec = 0.0;
        while (card.nowSec < 104.0) {
            const int frames = card.Request(timeline);
            const double blockSec = frames / c.pace;
            // Once the pace is measured, ask at the start, the middle and the end of the block.
            if (card.nowSec > 102.0) {
                for (const double share : {0.0, 0.5, 0.99}) {
                    const double at = card.nowSec + share * blockSec;
                    const double unheard = frames * (1.0 - share);
                    worstFrames = std::max(worstFrames, std::fabs(timeline.UnheardFrames(at) - unheard));
                    worstWaitSec = std::max(worstWaitSec, std::fabs(timeline.SecondsUntilNextBlock(at) -
                                                                    (1.0 - share) * blockSec));
                }
            }
            card.nowSec += blockSec;
        }
        // At the nominal rate the dummy output would be 22 frames off at the end of each block.
        EXPECT_LT(worstFrames, 0.5);
        EXPECT_LT(worstWaitSec, 1e-5);
        EXPECT_NEAR(timeline.paceRatio(), c.pace / kNominal, 1e-6);
    }
}

TEST(HeardTimeline, ARequestCutIntoPiecesIsOneBlockHeardInOrder) {
    HeardTimeline timeline(kNominal);
    timeline.OnBlock(10.0, 512, false);
    timeline.OnBlock(10.0, 300, true);
    timeline.OnBlock(10.0, 212, true);
    EXPECT_NEAR(timeline.UnheardFrames(10.0), 1024.0, 1e-6);
    EXPECT_NEAR(timeline.UnheardFrames(10.0 + 512 / kNominal), 512.0, 1e-6);
    EXPECT_NEAR(timeline.SecondsUntilNextBlock(10.0), 1024 / kNominal, 1e-9);
    EXPECT_EQ(timeline.UnheardFrames(11.0), 0.0) << "played out";
    EXPECT_EQ(timeline.SecondsUntilNextBlock(11.0), 0.0);
}

// A card that stops asking (paused, or starved by the machine) and starts
// again must not be taken for one that plays slowly.
TEST(HeardTimeline, AStopIsNotTakenForASlowPace) {
    const double pace = kNominal * 1.04;
    HeardTimeline timeline(kNominal);
    double now = 5.0;
    auto playFor = [&](double seconds) {
        for (const double end = now + seconds; now < end; now += 512 / pace) {
            timeline.OnBlock(now, 512, false);
            ASSERT_NEAR(timeline.paceRatio(), now < 6.0 ? 1.0 : 1.04, 1e-6) << "at " << now;
        }
    };
    playFor(3.0);
    now += 1.0;
    playFor(1.5);
}

} // namespace
} // namespace engine
