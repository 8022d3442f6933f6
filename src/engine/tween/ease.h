#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves for tweens and keyed clips. Every curve maps a time fraction t in
// [0, 1] to a value fraction that starts at 0 for t = 0 and ends at 1 for t = 1;
// the back, elastic and flash curves leave [0, 1] on the way.
//
// Flash is our own curve for "pop" effects: the value reaches its target in the
// first half (decelerating, like OutQuad squeezed into t = 0..0.5), flashes past it
// by 10 % at t = 0.75, and settles exactly on the target at t = 1. A popup scaled
// 0.6 -> 1 with it snaps open, swells a little and comes to rest.
enum class Ease {
    Unset, // the tween takes the default ease
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    Flash,
};

// The ease a tween takes when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The enumerator's name ("OutQuad", "Flash"); none for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

// t is clamped to [0, 1]; Unset evaluates as kDefaultEase.
float EaseEvaluate(Ease ease, float t);

} // namespace engine
