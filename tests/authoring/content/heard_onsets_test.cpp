/*
 * Checks how step times are matched against the onsets found in audio. Two tests synthesise
 * clicks, run them through DetectOnsets and pass the result with the steps to HearSteps. The third
 * gives HearSteps hand-made onsets, so its arithmetic is tested without the detector.
 */
#include "authoring/content/heard_onsets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace authoring;

namespace {

constexpr int kRate = 48000;

// Short decaying 2 kHz blips over a faint hum, like struck notes over a pad.
std::vector<float> Clicks(const std::vector<double>& times, double lengthSec) {
    std::vector<float> samples(static_cast<std::size_t>(lengthSec * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            0.01f * static_cast<float>(std::sin(2.0 * M_PI * 110.0 * static_cast<double>(i) / kRate));
    }
    for (double time : times) {
        const auto start = static_cast<std::size_t>(time * kRate);
        // A blip lasts 0.2 s, by which time exp(-12) has faded it to almost nothing, so its end
        // makes no click of its own. The second condition stops a blip that would run past the
        // buffer.
        for (std::size_t i = 0; i < kRate / 5 && start + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            samples[start + i] +=
                static_cast<float>(0.6 * std::exp(-t * 60.0) * std::sin(2.0 * M_PI * 2000.0 * t));
        }
    }
    return samples;
}

const std::vector<double> kClickTimes{0.5, 1.0, 1.37, 2.0, 2.25, 2.9, 3.5, 4.1, 4.6, 5.3};

} // namespace

TEST(HeardOnsets, StepsOnTheClicksAreHeard) {
    const std::vector<double> onsets = DetectOnsets(Clicks(kClickTimes, 6.0), kRate);
    const std::vector<float> steps(kClickTimes.begin(), kClickTimes.end());
    const StepHearing hearing = HearSteps(steps, onsets);
    EXPECT_EQ(hearing.stepCount, steps.size());
    EXPECT_DOUBLE_EQ(hearing.heardShare, 1.0);
    EXPECT_LT(hearing.medianDistanceSec, 0.02);
    // Nothing is heard where there is only the hum (it may count once, where it starts).
    EXPECT_LE(onsets.size(), kClickTimes.size() + 1);
}

TEST(HeardOnsets, StepsAheadOfLateClicksFail) {
    std::vector<double> late = kClickTimes;
    for (double& time : late) {
        // The closest clicks are 0.25 s apart, so after this shift a step's own click, 0.08 s
        // away, is still nearer than the one before it, at least 0.17 s away.
        time += 0.08;
    }
    const std::vector<double> onsets = DetectOnsets(Clicks(late, 6.0), kRate);
    const std::vector<float> steps(kClickTimes.begin(), kClickTimes.end());
    const StepHearing hearing = HearSteps(steps, onsets);
    EXPECT_LT(hearing.heardShare, kMinHeardShare);
    EXPECT_GT(hearing.medianDistanceSec, 0.06);
}

TEST(HearSteps, MeasuresEachStepToItsNearestOnset) {
    // Steps 10 ms after, 40 ms before, 60 ms after and far from any onset.
    const StepHearing hearing = HearSteps({1.01f, 1.96f, 3.06f, 9.0f}, {1.0, 2.0, 3.0});
    EXPECT_DOUBLE_EQ(hearing.heardShare, 0.5);
    // The distances are 0.01, 0.04, 0.06 and about 6 s. With four values the median is the upper
    // middle one, 0.06, not the average 0.05.
    EXPECT_NEAR(hearing.medianDistanceSec, 0.06, 1e-6);
    EXPECT_DOUBLE_EQ(HearSteps({1.0f}, {}).heardShare, 0.0);
    EXPECT_EQ(HearSteps({}, {1.0}).stepCount, 0u);
}
