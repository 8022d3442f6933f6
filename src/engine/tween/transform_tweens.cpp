/*
 * Builds ready-made tweens by pairing a getter, which supplies the current value, with a setter,
 * which writes the interpolated one. The transform versions capture a Ref and test it on every
 * call, so a late call on a destroyed transform does nothing. Most go through Linked, which ties
 * the tween to its target; punch and shake set the target themselves, and the time scale tween has
 * none. Rotation is the one that keeps state of its own, a start angle shared by its getter and
 * setter.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"

#include <algorithm>

namespace engine {

namespace {

// Taking Object* selects the SetTarget overload that stores the kill key and also installs the
// check that ends the tween with its object. A null target is not refused here: the tween then has
// no key and no such check.
template <typename T>
Tween Linked(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
             float dur) {
    return Tweens::To<T>(std::move(getter), std::move(setter), end, dur).SetTarget(target);
}

// Refs captured by getters and setters: a tween never touches a dead transform,
// even before the manager notices the death.
template <typename Get, typename SetFn>
Tween OnTransform(Transform* target, Vector3 end, float dur, Get get, SetFn set) {
    // Tested before anything is built, so a null transform gives an empty handle on which later
    // setters do nothing.
    if (!target)
        return {};
    Ref<Transform> ref(target);
    // The value type is spelled out because it can't be deduced from lambdas passed as
    // std::function parameters.
    return Linked<Vector3>(
        target, [ref, get]() { return ref ? get(*ref.Get()) : Vector3{}; },
        [ref, set](const Vector3& v) {
            if (ref)
                set(*ref.Get(), v);
        },
        end, dur);
}

// Gives an end that may lie outside 0..360 but is reached the short way: from 350 to 10 the signed
// difference is 20, so the end is 370.
Vector3 ShortestEnd(Vector3 from, Vector3 to) {
    return {from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
            from.z + Mathf::DeltaAngle(from.z, to.z)};
}

// The tween itself runs the plain way from the start angles to endEulerDeg, and the setter bends
// that onto the short way for Fast. This needs the getter to run before the setter, since the
// getter records the start that the setter measures from.
Tween Rotation(Transform* target, Vector3 endEulerDeg, float durationSec, RotateMode mode, bool local) {
    if (!target)
        return {};
    Ref<Transform> ref(target);
    // The start is read at startup, so the end for the short way is chosen then.
    auto start = std::make_shared<Vector3>();
    // Each call on a live transform overwrites the shared start, so reading the getter in
    // mid-tween would shift the base of the setter's remapping.
    auto getter = [ref, local, start, endEulerDeg, mode]() {
        if (!ref)
            return Vector3{};
        *start = local ? ref->localEulerAngles() : ref->eulerAngles();
        return *start;
    };
    auto setter = [ref, local, start, endEulerDeg, mode](const Vector3& v) {
        if (!ref)
            return;
        // v runs from start to endEulerDeg; for Fast, remap onto the short way.
        Vector3 angles = v;
        // FastBeyond360 skips this and applies v as it comes, which keeps whole turns.
        if (mode == RotateMode::Fast) {
            const Vector3 change = endEulerDeg - *start;
            const Vector3 shortChange = ShortestEnd(*start, endEulerDeg) - *start;
            // Turns value back into a fraction of the full change and applies that fraction to the
            // short one. From 350 to 10, full is -340 and shortened is 20; halfway value is 180,
            // the fraction 0.5 and the result 360. Fractions beyond 1 from an overshooting ease
            // carry over too. An axis with no change would divide by zero, so its value passes
            // through.
            auto remap = [](float value, float s, float full, float shortened) {
                return full == 0.0f ? value : s + (value - s) / full * shortened;
            };
            angles = {remap(v.x, start->x, change.x, shortChange.x),
                      remap(v.y, start->y, change.y, shortChange.y),
                      remap(v.z, start->z, change.z, shortChange.z)};
        }
        if (local) {
            ref->SetLocalEulerAngles(angles);
        } else {
            ref->SetEulerAngles(angles);
        }
    };
    // The lambdas are copied here, but the copies hold the same shared_ptr and so still see one
    // start.
    return Linked<Vector3>(target, getter, setter, endEulerDeg, durationSec);
}

} // namespace

// Writes the whole vector at each step, so changes made elsewhere to one axis are overwritten
// while it runs.
Tween TweenScale(Transform* target, Vector3 endValue, float durationSec) {
    return OnTransform(
        target, endValue, durationSec, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

// The axes share an end but keep their own starts: (1, 2, 1) going to 3 is at (2, 2.5, 2) when the
// value fraction is 0.5.
Tween TweenScale(Transform* target, float endValue, float durationSec) {
    return TweenScale(target, Vector3{endValue, endValue, endValue}, durationSec);
}

// Works in world space, so the end stays fixed even if a parent moves; TweenLocalMove follows the
// parent instead.
Tween TweenMove(Transform* target, Vector3 endValue, float durationSec) {
    return OnTransform(
        target, endValue, durationSec, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tween TweenLocalMove(Transform* target, Vector3 endValue, float durationSec) {
    return OnTransform(
        target, endValue, durationSec, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

// Tweens x alone, so it can run beside TweenLocalMoveY on one transform.
Tween TweenLocalMoveX(Transform* target, float endValue, float durationSec) {
    if (!target)
        return {};
    Ref<Transform> ref(target);
    return TweenFloat(
        target, [ref] { return ref ? ref->localPosition().x : 0.0f; },
        [ref](const float& x) {
            if (!ref)
                return;
            // The position is read again at each step and written back with a new x; a copy kept
            // from the start would undo other changes to y and z.
            Vector3 p = ref->localPosition();
            p.x = x;
            ref->SetLocalPosition(p);
        },
        endValue, durationSec);
}

Tween TweenLocalMoveY(Transform* target, float endValue, float durationSec) {
    if (!target)
        return {};
    Ref<Transform> ref(target);
    return TweenFloat(
        target, [ref] { return ref ? ref->localPosition().y : 0.0f; },
        [ref](const float& y) {
            if (!ref)
                return;
            // Same read, change and write as in TweenLocalMoveX, leaving x and z as they are now.
            Vector3 p = ref->localPosition();
            p.y = y;
            ref->SetLocalPosition(p);
        },
        endValue, durationSec);
}

Tween TweenRotate(Transform* target, Vector3 endEulerDeg, float durationSec, RotateMode mode) {
    return Rotation(target, endEulerDeg, durationSec, mode, false);
}

Tween TweenLocalRotate(Transform* target, Vector3 endEulerDeg, float durationSec, RotateMode mode) {
    return Rotation(target, endEulerDeg, durationSec, mode, true);
}

Tween TweenPunchScale(Transform* target, Vector3 punch, float durationSec, int vibrato, float elasticity) {
    if (!target)
        return {};
    Ref<Transform> ref(target);
    // Punch does not pass through Linked, so SetTarget is chained on to make the tween end with
    // its transform and be found by target.
    return Tweens::Punch<Vector3>([ref] { return ref ? ref->localScale() : Vector3::one(); },
                                  [ref](const Vector3& v) {
                                      if (ref)
                                          ref->SetLocalScale(v);
                                  },
                                  punch, durationSec, vibrato, elasticity)
        .SetTarget(target);
}

Tween TweenShakePosition(Transform* target, float durationSec, Vector3 strength, int vibrato,
                         float randomnessDeg, bool fadeOut) {
    if (!target)
        return {};
    Ref<Transform> ref(target);
    // Shakes the local position, so movement of a parent still shows during the shake.
    return Tweens::Shake([ref] { return ref ? ref->localPosition() : Vector3{}; },
                         [ref](const Vector3& v) {
                             if (ref)
                                 ref->SetLocalPosition(v);
                         },
                         strength, durationSec, vibrato, randomnessDeg, fadeOut)
        .SetTarget(target);
}

// Drives all four channels, alpha included, so a TweenAlpha on the same colour at the same time
// would compete for a.
Tween TweenColor(Object* owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                 Color endValue, float durationSec) {
    return Linked<Color>(owner, std::move(getter), std::move(setter), endValue, durationSec);
}

Tween TweenAlpha(Object* owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                 float endAlpha, float durationSec) {
    // The getter is copied into both lambdas because the setter needs it as well. Calling an empty
    // std::function throws, hence the tests.
    auto get = [getter] { return getter ? getter().a : 0.0f; };
    auto set = [getter, setter](const float& alpha) {
        if (!getter || !setter)
            return;
        // Fetched at each step so that r, g and b changed meanwhile are kept.
        Color c = getter();
        c.a = alpha;
        setter(c);
    };
    return Linked<float>(owner, get, set, endAlpha, durationSec);
}

Tween TweenFloat(Object* owner, std::function<float()> getter, std::function<void(const float&)> setter,
                 float endValue, float durationSec) {
    return Linked<float>(owner, std::move(getter), std::move(setter), endValue, durationSec);
}

Tween TweenVector2(Object* owner, std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                   Vector2 endValue, float durationSec) {
    return Linked<Vector2>(owner, std::move(getter), std::move(setter), endValue, durationSec);
}

// Time::SetTimeScale refuses negative values with an error, and an overshooting ease can produce
// them: from 1 to 0, a fraction of 1.1 gives -0.1, which is raised to 0.
Tween TweenTimeScale(float endValue, float durationSec) {
    return Tweens::To<float>([] { return Time::timeScale(); },
                             [](const float& scale) { Time::SetTimeScale(std::max(0.0f, scale)); }, endValue,
                             durationSec);
}

} // namespace engine
