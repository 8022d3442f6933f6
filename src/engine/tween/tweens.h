#pragma once

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

// How far a value travels, for speed-based tweens.
template <typename T> float TweenDistance(const T& change) {
    if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<float>(std::abs(change));
    } else if constexpr (requires { change.magnitude(); }) {
        return static_cast<float>(change.magnitude());
    } else if constexpr (requires { change.r, change.g, change.b, change.a; }) {
        return std::sqrt(change.r * change.r + change.g * change.g + change.b * change.b +
                         change.a * change.a);
    } else {
        return 0.0f;
    }
}

// The tween manager: every running tween, advanced once a frame on scaled or
// unscaled time. Main thread only. A tween made inside a tween callback is first
// advanced on the next frame; a killed one is dropped at the end of the update.
class Tweens {
public:
    // Tweens the value behind getter/setter from its value at start (after the
    // delay) to endValue. T needs +, - and * float.
    template <typename T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T endValue,
                    float durationSec) {
        auto core = std::make_shared<detail::ValueTweenCore<T>>(
            std::move(getter), std::move(setter), endValue,
            [](const T& change) { return TweenDistance(change); });
        core->durationSec = durationSec;
        Add(core);
        return Tween(core);
    }

    // A punch: the value swings towards value + punch and back, vibrato half
    // swings in all, fading to nothing at the end. elasticity (0..1) scales the
    // swings past the start on the far side. Ends where it began.
    template <typename T>
    static Tween Punch(std::function<T()> getter, std::function<void(const T&)> setter, T punch,
                       float durationSec, int vibrato = 10, float elasticity = 1.0f) {
        const int halfSwings = vibrato < 1 ? 1 : vibrato;
        auto offset = [punch, halfSwings, elasticity](float f) -> T {
            const float wave = std::sin(3.14159265f * static_cast<float>(halfSwings) * f);
            const float scale = (1.0f - f) * (wave < 0.0f ? wave * elasticity : wave);
            return punch * scale;
        };
        return Offset<T>(std::move(getter), std::move(setter), offset, durationSec, Ease::Linear);
    }

    // A value driven as base + offset(eased fraction); offset(0) and offset(1)
    // should be zero. The building block of punches and shakes.
    template <typename T>
    static Tween Offset(std::function<T()> getter, std::function<void(const T&)> setter,
                        std::function<T(float)> offset, float durationSec, Ease ease = Ease::Unset) {
        auto core = std::make_shared<detail::OffsetTweenCore<T>>(std::move(getter), std::move(setter),
                                                                 std::move(offset));
        core->durationSec = durationSec;
        core->ease = ease;
        Add(core);
        return Tween(core);
    }

    // Shakes the value around its start: vibrato moves per second, each turned at
    // most randomnessDeg from the way back, of up to strength per axis; fading
    // out shrinks them towards the end. Ends where it began. Deterministic for
    // a given seed.
    static Tween Shake(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                       Vector2 strength, float durationSec, int vibrato = 10, float randomnessDeg = 90.0f,
                       bool fadeOut = true, unsigned seed = 1);
    static Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                       Vector3 strength, float durationSec, int vibrato = 10, float randomnessDeg = 90.0f,
                       bool fadeOut = true, unsigned seed = 1);

    static Sequence NewSequence();

    // Each returns how many tweens it ended. complete: jump to the end first.
    static int Kill(const void* target, bool complete = false);
    // Matches tweens made with SetTarget(object).
    static int Kill(const Object* target, bool complete = false) { return Kill(Key(target), complete); }
    static int TweensOf(const Object* target) { return TweensOf(Key(target)); }
    static int Pause(const Object* target) { return Pause(Key(target)); }
    static int Play(const Object* target) { return Play(Key(target)); }
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Pause(const void* target);
    static int Play(const void* target);
    // Running (not killed, not complete) tweens with that target.
    static int TweensOf(const void* target);
    static int ActiveCount();

    // Advances every playing tween; the frame loop calls it once per frame.
    static void Update(float scaledDeltaSec, float unscaledDeltaSec);
    // Forgets every tween without any callback (world reset).
    static void Clear();

    static void Add(const std::shared_ptr<detail::TweenCore>& core);

private:
    // The key SetTarget(object) stores: the object's most-derived address.
    static const void* Key(const Object* object) {
        return object ? dynamic_cast<const void*>(object) : nullptr;
    }
};

} // namespace engine
