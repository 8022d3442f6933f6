/*
 * Implements the vector operations that are too long for the header: stepping towards a target,
 * angles, projection, length limiting and damping. The functions keep no state of their own; the
 * only thing written back is the velocity that the caller passes to SmoothDamp. Those that divide
 * by a length test it first, so zero vectors take an early return instead of producing NaN.
 */
#include "engine/math/vector.h"

namespace engine {

// Stepping from (0, 0) to (3, 4) with a delta of 2 covers 2 of the distance 5 and gives (1.2,
// 1.6). A step that would reach or pass the target returns the target exactly, so repeated calls
// do not oscillate around it.
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float distance = delta.magnitude();
    // The zero test matters for a negative delta, where the first test fails and the division
    // below would be 0 / 0.
    if (distance <= maxDistanceDelta || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN,
    // hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // This is the z of the cross product. Zero counts as positive, so exactly opposite vectors
    // give +180.
    const float sign = from.x * to.y - from.y * to.x >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = delta.magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 = 1.5 times the normal, or (3, 0, 0).
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < Mathf::Epsilon)
        return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    // Comparing squares spares the root for short vectors, and a zero vector leaves here before
    // the division.
    if (sqr <= maxLength * maxLength)
        return v;
    return v / std::sqrt(sqr) * maxLength;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f)
        return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    // Each axis is damped separately and gets the full maxSpeed, so the limit is not shared across
    // the vector's length.
    return {Mathf::SmoothDamp(current.x, target.x, currentVelocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, currentVelocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, currentVelocity.z, smoothTime, deltaTime, maxSpeed)};
}

} // namespace engine
