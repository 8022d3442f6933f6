/*
 * Marks named moments on FrameTimeline, ends frames by hand and reads the resulting Info lines
 * from the world's log. A mark is only written when its frame ends, and a repeated name is
 * ignored. The second test compares the two frame gaps that a later mark reports.
 */
#include "engine/loop/frame_timeline.h"
#include "engine/testing/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

using engine::FrameTimeline;
using engine::LogLevel;

TEST(FrameTimeline, LogsEachMarkOnceAtTheEndOfItsFrame) {
    engine::testing::World world;
    // Ends frame 0, so the mark that follows belongs to frame 1, the number the pattern below
    // expects.
    FrameTimeline::EndFrame();
    FrameTimeline::MarkFirst("the countdown");
    FrameTimeline::MarkFirst("the countdown");
    EXPECT_FALSE(world.log().Contains("first frame with the countdown"));
    FrameTimeline::EndFrame();
    // The repeat in a later frame must be ignored too, not just the one within the same frame.
    FrameTimeline::MarkFirst("the countdown");
    FrameTimeline::EndFrame();

    const std::vector<std::string> lines = world.log().Messages(LogLevel::Info);
    ASSERT_EQ(world.log().Count(LogLevel::Info, "first frame with the countdown"), 1);
    EXPECT_THAT(lines,
                ::testing::Contains(::testing::ContainsRegex(
                    R"(first frame with the countdown: frame 1, [0-9]+ ms after the process started .*)"
                    R"(longest gap between frames until then [0-9.]+ ms, before frame 1 )"
                    R"(\(monotonic clock [0-9.]+ s\))")));
}

TEST(FrameTimeline, ALaterMarkGivesTheLongestGapSinceTheFrameOfTheMarkBefore) {
    engine::testing::World world;
    FrameTimeline::EndFrame();
    FrameTimeline::MarkFirst("the tap");
    FrameTimeline::EndFrame();
    FrameTimeline::EndFrame();
    FrameTimeline::MarkFirst("the countdown");
    FrameTimeline::EndFrame();

    const std::vector<std::string> lines = world.log().Messages(LogLevel::Info);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::Not(::testing::HasSubstr("since the frame")));
    // Group 1 captures the longest gap since the start and group 2 the longest since the tap's
    // frame. The first line has no earlier mark and so lacks the second part.
    const std::regex since(R"(until then ([0-9.]+) ms, before frame [0-9]+; )"
                           R"(since the frame with the tap \(frame 1\), ([0-9.]+) ms \(monotonic)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[1], match, since)) << lines[1];
    // The frames since the tap are a subset of all frames so far, so their longest gap cannot be
    // greater. Real times vary, which is why only this relation is checked.
    EXPECT_LE(std::stod(match[2].str()), std::stod(match[1].str()));
}
