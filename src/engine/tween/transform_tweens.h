#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tweens.h"

#include <functional>

namespace engine {

class Transform;

// Ready-made tweens of transforms and common values. Each takes its target as
// the tween's target (so Tweens::Kill(target) stops it) and ends quietly once
// the target object is destroyed. A null target logs nothing and gives an empty
// tween.

// Euler tweens: Fast takes the short way round each axis; FastBeyond360 turns
// by the full difference (so 0 -> 720 spins twice).
enum class RotateMode { Fast, FastBeyond360 };

Tween TweenScale(Transform* target, Vector3 endValue, float durationSec);
Tween TweenScale(Transform* target, float endValue, float durationSec);
Tween TweenMove(Transform* target, Vector3 endValue, float durationSec);
Tween TweenLocalMove(Transform* target, Vector3 endValue, float durationSec);
Tween TweenLocalMoveX(Transform* target, float endValue, float durationSec);
Tween TweenLocalMoveY(Transform* target, float endValue, float durationSec);
Tween TweenRotate(Transform* target, Vector3 endEulerDeg, float durationSec,
                  RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotate(Transform* target, Vector3 endEulerDeg, float durationSec,
                       RotateMode mode = RotateMode::Fast);
Tween TweenPunchScale(Transform* target, Vector3 punch, float durationSec, int vibrato = 10,
                      float elasticity = 1.0f);
Tween TweenShakePosition(Transform* target, float durationSec, Vector3 strength, int vibrato = 10,
                         float randomnessDeg = 90.0f, bool fadeOut = true);

// Colour and alpha of anything exposing them (an image, a sprite, a text), with
// owner as the target. Alpha tweens keep r, g, b as they are at each step.
Tween TweenColor(Object* owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                 Color endValue, float durationSec);
Tween TweenAlpha(Object* owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                 float endAlpha, float durationSec);
// A float behind getter/setter owned by owner (volume, a mixer parameter, a fill
// amount, a canvas group's alpha, a scroll position).
Tween TweenFloat(Object* owner, std::function<float()> getter, std::function<void(const float&)> setter,
                 float endValue, float durationSec);
Tween TweenVector2(Object* owner, std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                   Vector2 endValue, float durationSec);

// The game's time scale. Usually wants SetUpdate(true), or it would slow itself.
Tween TweenTimeScale(float endValue, float durationSec);

} // namespace engine
