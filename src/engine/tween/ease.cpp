/*
 * Turns an Ease and a time fraction into a value fraction, and an ease's name into its enumerator.
 * EaseEvaluate clamps the fraction, answers both ends itself and sends the rest to a tweeny curve
 * through Run, or to FlashCurve. The name table and the switch are separate lists, so a new
 * enumerator needs a row in one and a case in the other.
 */
#include "engine/tween/ease.h"

// tweeny uses the fixed-width integer types without including their header.
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace engine {

namespace {

using tweeny::easing;

template <typename Curve> float Run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

float FlashCurve(float t) {
    if (t < 0.5f) {
        const float u = 1.0f - 2.0f * t;
        return 1.0f - u * u;
    }
    return 1.0f + 0.1f * std::sin(std::numbers::pi_v<float> * (2.0f * t - 1.0f));
}

// The views point at string literals, so they stay valid for the whole program. Unset has no row,
// so its name is not found.
constexpr std::pair<std::string_view, Ease> kEaseNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"Flash", Ease::Flash},
};

} // namespace

// Scans the table for an exact, case-sensitive match: "outquad" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [easeName, ease] : kEaseNames) {
        if (easeName == name)
            return ease;
    }
    return std::nullopt;
}

float EaseEvaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The library's curves are exact at 0 but some drift by an ulp at 1; callers
    // compare end values, so pin both ends.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return Run(easing::sinusoidalIn, t);
    case Ease::OutSine:
        return Run(easing::sinusoidalOut, t);
    case Ease::InOutSine:
        return Run(easing::sinusoidalInOut, t);
    case Ease::InQuad:
        return Run(easing::quadraticIn, t);
    // Unset shares this case instead of reading kDefaultEase, so the two must change together.
    case Ease::Unset:
    case Ease::OutQuad:
        return Run(easing::quadraticOut, t);
    case Ease::InOutQuad:
        return Run(easing::quadraticInOut, t);
    case Ease::InCubic:
        return Run(easing::cubicIn, t);
    case Ease::OutCubic:
        return Run(easing::cubicOut, t);
    case Ease::InOutCubic:
        return Run(easing::cubicInOut, t);
    case Ease::InQuart:
        return Run(easing::quarticIn, t);
    case Ease::OutQuart:
        return Run(easing::quarticOut, t);
    case Ease::InOutQuart:
        return Run(easing::quarticInOut, t);
    case Ease::InQuint:
        return Run(easing::quinticIn, t);
    case Ease::OutQuint:
        return Run(easing::quinticOut, t);
    case Ease::InOutQuint:
        return Run(easing::quinticInOut, t);
    case Ease::InExpo:
        return Run(easing::exponentialIn, t);
    case Ease::OutExpo:
        return Run(easing::exponentialOut, t);
    case Ease::InOutExpo:
        return Run(easing::exponentialInOut, t);
    case Ease::InCirc:
        return Run(easing::circularIn, t);
    case Ease::OutCirc:
        return Run(easing::circularOut, t);
    case Ease::InOutCirc:
        return Run(easing::circularInOut, t);
    case Ease::InBack:
        return Run(easing::backIn, t);
    case Ease::OutBack:
        return Run(easing::backOut, t);
    case Ease::InOutBack:
        return Run(easing::backInOut, t);
    case Ease::InBounce:
        return Run(easing::bounceIn, t);
    case Ease::OutBounce:
        return Run(easing::bounceOut, t);
    case Ease::InOutBounce:
        return Run(easing::bounceInOut, t);
    case Ease::InElastic:
        return Run(easing::elasticIn, t);
    case Ease::OutElastic:
        return Run(easing::elasticOut, t);
    case Ease::InOutElastic:
        return Run(easing::elasticInOut, t);
    case Ease::Flash:
        return FlashCurve(t);
    }
    // Reached when an integer cast to Ease matches no enumerator; the result is then linear.
    return t;
}

} // namespace engine
