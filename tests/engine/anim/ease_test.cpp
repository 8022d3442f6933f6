/*
 * Checks the easing function by sampling it: end points for the listed curves, chosen values for a
 * few of them, and the course of the flash curve in small steps. Expected values come from the
 * curves' formulas, and SCOPED_TRACE puts the enum's number into a failure message, since the
 * loops share their checks.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Kept by hand: a new curve must be added here, or the end point test passes without trying it.
constexpr Ease kAllEases[] = {
    Ease::Unset,      Ease::Linear,       Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,  Ease::InQuart,
    Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,  Ease::OutQuint,  Ease::InOutQuint,  Ease::InExpo,
    Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,   Ease::OutCirc,   Ease::InOutCirc,   Ease::InBack,
    Ease::OutBack,    Ease::InOutBack,    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::Flash,
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAlsoOutsideTheRange) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // EXPECT_FLOAT_EQ leaves practically no slack around zero. The usual InExpo formula,
        // 2^(10(t-1)), gives about 0.001 at t = 0, so such curves need their ends pinned.
        EXPECT_FLOAT_EQ(EaseEvaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseEvaluate(ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseEvaluate(ease, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EaseEvaluate(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, NamedCurvesHaveTheirShapeAtTheMiddle) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Unset shares OutQuad's value, 1 - 0.5 * 0.5 = 0.75. InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
    // 0.125, and OutCubic at 0.5 is 1 - 0.125 = 0.875.
    for (const Case& c :
         {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
          Case{Ease::Unset, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
          Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::InOutSine, 0.5f, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-4f);
    }
    // Back curves leave the range on their far side, bounce never does.
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.8f), 1.0f);
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        EXPECT_GE(EaseEvaluate(Ease::OutBounce, t), 0.0f);
        EXPECT_LE(EaseEvaluate(Ease::OutBounce, t), 1.0f + 1e-5f);
    }
}

TEST(Ease, FlashReachesTheTargetAtHalfTimeSwellsTenPercentAndSettles) {
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.75f), 1.1f, 1e-5f);
    // Starting from 0 makes the first sample, at 0.01, already have to be above zero.
    float previous = 0.0f;
    for (float t = 0.01f; t < 0.5f; t += 0.01f) {
        const float v = EaseEvaluate(Ease::Flash, t);
        EXPECT_GT(v, previous) << t; // rises all through the first half
        previous = v;
    }
    // Starts just past the middle, where the value is 1; the small allowance on the upper bound
    // absorbs rounding at the 1.1 peak.
    for (float t = 0.51f; t < 1.0f; t += 0.01f) {
        EXPECT_GE(EaseEvaluate(Ease::Flash, t), 1.0f) << t; // never falls back below the target
        EXPECT_LE(EaseEvaluate(Ease::Flash, t), 1.1f + 1e-5f) << t;
    }
}

} // namespace
} // namespace engine
