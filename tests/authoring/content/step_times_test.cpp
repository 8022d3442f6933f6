/*
 * Checks that onset times in seconds are rounded to whole 0.02 s steps, thinned so that kept notes
 * stay at least the minimum gap apart, and stripped of negative and NaN entries.
 */
#include "authoring/content/step_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace authoring;

TEST(StepTimesFromOnsets, SnapsToThePhysicsStepAndKeepsAPlayableGap) {
    struct Case {
        const char* name;
        std::vector<double> onsets;
        std::vector<float> times;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each gap counts from the last kept note, not the last onset: 0.1 and 0.2 both fall to the
    // note at 0, and 0.3 falls to the one kept at 0.28.
    const Case cases[] = {
        {"already on the grid", {0.0, 0.5, 1.0}, {0.0f, 0.5f, 1.0f}},
        {"rounded to the nearest step", {0.011, 0.509, 1.029}, {0.02f, 0.5f, 1.02f}},
        {"notes closer than the gap dropped", {0.0, 0.1, 0.2, 0.28, 0.3, 0.56}, {0.0f, 0.28f, 0.56f}},
        // After snapping, 0.251 lies 13 steps after 0 and is kept; 0.239 lies
        // only 12 steps (0.24 s) after it, under the 0.25 s gap.
        {"the gap is measured after snapping", {0.0, 0.239, 0.251}, {0.0f, 0.26f}},
        {"negative and non-finite onsets skipped", {-0.5, nan, 0.3}, {0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> times = StepTimesFromOnsets(c.onsets, 0.02, kMinStepGapSec);
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], c.times[i], 1e-6f) << "step " << i;
        }
    }
}
