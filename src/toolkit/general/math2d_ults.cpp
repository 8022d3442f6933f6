/*
 * Turns angles into directions and back, picks points out of sets, and runs ballistic jumps as
 * per-frame routines. Angles are measured from +x, except that LookEuler with direction 1 measures
 * from +y. The jump variants work out a flight time and hand it to JumpToTime, which does all the
 * moving and treats a time that is not finite as an impossible jump. HeightJumpTime signals such a
 * jump with NaN, so its callers need no separate failure path.
 */
#include "toolkit/general/math2d_ults.h"

#include "engine/math/mathf.h"
#include "engine/objects/ref.h"
#include "engine/time/time.h"

#include "toolkit/helper/list_extensions.h"

#include <cmath>
#include <random>

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kZeroForward = 0.00001f;

float Uniform(float from, float to) {
    // uniform_real_distribution needs its bounds in ascending order, so a range given as 5 to 2 is
    // drawn as 2 to 5.
    if (from > to)
        std::swap(from, to);
    // The upper end is included, as the platform's float draws do.
    std::uniform_real_distribution<float> draw(from, std::nextafter(to, std::numeric_limits<float>::max()));
    return draw(Kitforge::ExtensionMethods::CollectionRandom());
}

// The comparison must be strict for the first of several equally distant points to win. The first
// point is held from the start, so it needs no sentinel distance.
template <class Better> Vector2 PickPoint(Vector2 point, const std::vector<Vector2>& points, Better better) {
    if (points.empty())
        return {};
    Vector2 held = points.front();
    float heldDistance = Vector2::Distance(point, held);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float d = Vector2::Distance(point, points[i]);
        if (better(d, heldDistance)) {
            held = points[i];
            heldDistance = d;
        }
    }
    return held;
}

std::vector<Vector2> MidPoints(const std::vector<Vector2>& points) {
    std::vector<Vector2> mids;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. A single point
    // gives no midpoint, and the callers then return the zero vector.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        mids.push_back((points[i] + points[i + 1]) * 0.5f);
    return mids;
}

bool IsFinite(float value) {
    return std::isfinite(value);
}

} // namespace

Vector2 Math2DUlts::GetDirectionByAngle(float angle) {
    const float radians = angle * engine::Mathf::Deg2Rad;
    return {std::cos(radians), std::sin(radians)};
}

Vector2 Math2DUlts::GetPositionByAngle(float angle, Vector2 point, float radius) {
    return point + GetDirectionByAngle(angle) * radius;
}

// Gives the z rotation that turns local +y (direction 1) or local +x (any other value) towards
// forward. Vector2::Angle carries no sign, so the side that forward lies on supplies it: with
// direction 1, forward (1, 0) is 90 degrees from +y and becomes -90, a clockwise turn.
Vector3 Math2DUlts::LookEuler(Vector2 forward, int direction) {
    // A vector this short has no usable direction, so the answer is no rotation.
    if (forward.magnitude() < kZeroForward)
        return {};
    if (direction == 1) {
        float z = Vector2::Angle(Vector2(0.0f, 1.0f), forward);
        if (forward.x >= 0.0f)
            z = -z;
        return {0.0f, 0.0f, z};
    }
    float z = Vector2::Angle(Vector2(1.0f, 0.0f), forward);
    if (forward.y <= 0.0f)
        z = -z;
    return {0.0f, 0.0f, z};
}

engine::Quaternion Math2DUlts::LookAt(Vector2 forward, int direction) {
    return engine::Quaternion::Euler(LookEuler(forward, direction));
}

engine::Quaternion Math2DUlts::RotateTowards(engine::Quaternion from, Vector2 to, float delta,
                                             int direction) {
    const engine::Quaternion target = LookAt(to, direction);
    // The absolute value is taken because q and -q are the same rotation. Returning here also
    // keeps the division below away from an angle of about zero.
    if (std::fabs(engine::Quaternion::Dot(from, target)) > 0.999999f)
        return target;
    const float angle = engine::Quaternion::Angle(from, target);
    // Turns by at most delta: with an angle of 90 left and a delta of 30 the fraction is a third,
    // and the cap at 1 stops it passing the target.
    return engine::Quaternion::Slerp(from, target, std::min(1.0f, delta / angle));
}

Vector2 Math2DUlts::AddAngle(Vector2 forward, float _angle) {
    const float length = forward.magnitude();
    // Direction 0 measures from +x, as GetDirectionByAngle does; the default direction would be
    // off by 90 degrees. For (0, 2) plus 90 the sum is 180 and the result (-2, 0), with the length
    // kept.
    const float angle = LookEuler(forward, 0).z + _angle;
    return GetDirectionByAngle(angle) * length;
}

Vector2 Math2DUlts::GetRandomPositionCircle(Vector2 point, float radius) {
    return GetPositionByAngle(Uniform(-180.0f, 180.0f), point, radius);
}

// The radius is drawn evenly, not the area, so points lie denser towards the inner radius.
Vector2 Math2DUlts::GetRandomPositionCircle(Vector2 point, float radiusFrom, float radiusTo) {
    return GetPositionByAngle(Uniform(-180.0f, 180.0f), point, Uniform(radiusFrom, radiusTo));
}

Vector2 Math2DUlts::GetRandomPositionCircle(Vector2 point, float angleFrom, float angleTo, float radius) {
    return GetPositionByAngle(Uniform(angleFrom, angleTo), point, radius);
}

Vector2 Math2DUlts::GetRandomPositionCircle(Vector2 point, float angleFrom, float angleTo, float radiusFrom,
                                            float radiusTo) {
    return GetPositionByAngle(Uniform(angleFrom, angleTo), point, Uniform(radiusFrom, radiusTo));
}

Vector2 Math2DUlts::Random() {
    std::uniform_int_distribution<int> draw(-1, 0);
    auto& random = Kitforge::ExtensionMethods::CollectionRandom();
    const int x = draw(random);
    return {static_cast<float>(x), static_cast<float>(draw(random))};
}

Vector2 Math2DUlts::Random(float minx, float miny, float maxx, float maxy) {
    const float x = Uniform(minx, maxx);
    return {x, Uniform(miny, maxy)};
}

Vector2 Math2DUlts::GetCenter(const std::vector<Vector2>& points) {
    if (points.empty())
        return {};
    Vector2 sum;
    for (Vector2 p : points)
        sum = sum + p;
    return sum / static_cast<float>(points.size());
}

Vector2 Math2DUlts::MaxDistance(Vector2 point, const std::vector<Vector2>& points) {
    return PickPoint(point, points, [](float d, float held) { return d > held; });
}

Vector2 Math2DUlts::MinDistance(Vector2 point, const std::vector<Vector2>& points) {
    return PickPoint(point, points, [](float d, float held) { return d < held; });
}

Vector2 Math2DUlts::MinDistanceMidPointOfPolygon(Vector2 point, const std::vector<Vector2>& points) {
    return MinDistance(point, MidPoints(points));
}

Vector2 Math2DUlts::MaxDistanceMidPointOfPolygon(Vector2 point, const std::vector<Vector2>& points) {
    return MaxDistance(point, MidPoints(points));
}

// Finds the circles of the given radius that pass through two neighbouring points, and returns the
// centre nearest to pos. Half the chord over the radius is the cosine of the angle at p between
// the chord and the centre. For (0, 0), (6, 0) and radius 5 the ratio is 0.6, the angle about
// 53.13, and the centres are (3, 4) and (3, -4).
Vector2 Math2DUlts::MinCircleCut(Vector2 pos, float radius, const std::vector<Vector2>& points) {
    std::vector<Vector2> centres;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 p = points[i];
        const Vector2 half = (points[i + 1] - p) * 0.5f;
        const float ratio = half.magnitude() / radius;
        // The negated test also drops NaN, which equal points with a zero radius produce.
        if (!(ratio <= 1.0f))
            continue;
        const float theta = std::acos(ratio) * engine::Mathf::Rad2Deg;
        centres.push_back(p + AddAngle(half, theta).normalized() * radius);
        centres.push_back(p + AddAngle(half, -theta).normalized() * radius);
    }
    return MinDistance(pos, centres);
}

engine::Routine Math2DUlts::JumpToTime(engine::Transform* transform, Vector3 startPos, Vector3 endPos,
                                       float timeX, float scaleG, Callback callback) {
    // The transform may be destroyed while the routine waits between frames, so it is fetched
    // again through this reference after each wait.
    engine::Ref<engine::Transform> target(transform);
    // Also catches the NaN of HeightJumpTime and the result of JumpTo dividing by a zero speed.
    // The callback is not called.
    if (!IsFinite(timeX))
        co_return;
    const float g = kGravity * scaleG;
    float vx = 0.0f;
    float vy = 0.0f;
    if (timeX > 0.0f) {
        vx = std::fabs(endPos.x - startPos.x) / timeX;
        if (endPos.x < startPos.x)
            vx = -vx;
        // Solves end = start + vy * T - g * T^2 / 2 for vy. A level jump of 2 seconds at g = 9.81
        // gives vy = 9.81. A time of zero or less skips this and goes straight to the end point.
        vy = (endPos.y - startPos.y + 0.5f * g * timeX * timeX) / timeX;
    }
    Vector3 position = startPos;
    if (engine::Transform* live = target.Get())
        live->SetPosition(position);
    while (timeX > 0.0f) {
        const float dt = engine::Time::deltaTime();
        // Moves with the speed from before this frame's drop, so the path runs slightly above the
        // exact parabola; z stays at its start value. Setting endPos after the loop removes both
        // differences.
        position = position + Vector3(vx * dt, vy * dt, 0.0f);
        vy -= g * dt;
        timeX -= dt;
        engine::Transform* live = target.Get();
        if (live == nullptr)
            co_return;
        live->SetPosition(position);
        co_await engine::NextFrame{};
    }
    engine::Transform* live = target.Get();
    if (live == nullptr)
        co_return;
    live->SetPosition(endPos);
    if (callback)
        callback();
}

engine::Routine Math2DUlts::JumpTo(engine::Transform* transform, Vector3 startPos, Vector3 endPos,
                                   float speedX, float scaleG, Callback callback) {
    // Only the horizontal distance counts: 10 units at speed 5 take 2 seconds, while a purely
    // vertical jump takes none and lands at once.
    const float time = std::fabs(endPos.x - startPos.x) / speedX;
    return JumpToTime(transform, startPos, endPos, time, scaleG, std::move(callback));
}

// First finds the launch speed u that peaks at maxHeight, then the time at which that flight comes
// down to the end height. With start and end at 0, maxHeight 4.905 and scaleG 1, u is 9.81 and the
// time is 2 seconds.
float Math2DUlts::HeightJumpTime(Vector3 startPos, Vector3 endPos, float maxHeight, float scaleG) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float rise = 2.0f * kGravity * scaleG * (maxHeight - startPos.y);
    if (!(rise > 0.0f))
        return nan;
    const float u = std::sqrt(rise);
    const float a = 0.5f * kGravity * scaleG;
    // Equals 2g * (maxHeight - endPos.y), so it is negative when the end lies above the peak and
    // zero when the end is the peak itself, where both roots meet.
    const float discriminant = u * u + 4.0f * a * (startPos.y - endPos.y);
    if (discriminant < 0.0f)
        return nan;
    if (discriminant == 0.0f)
        return u / (kGravity * scaleG);
    // The larger root of -a T^2 + u T + (start - end) = 0: the way down to the end.
    return (u + std::sqrt(discriminant)) / (2.0f * a);
}

engine::Routine Math2DUlts::JumpToHeight(engine::Transform* transform, Vector3 startPos, Vector3 endPos,
                                         float maxHeight, float scaleG, Callback callback) {
    const float time = HeightJumpTime(startPos, endPos, maxHeight, scaleG);
    return JumpToTime(transform, startPos, endPos, time, scaleG, std::move(callback));
}

engine::Routine Math2DUlts::JumpToAngle(engine::Transform* transform, Vector3 startPos, Vector3 endPos,
                                        float angle, float scaleG, Callback callback) {
    // How far the end lies above the straight launch line. Gravity must cover that gap, so it has
    // to be negative: 10 units level at 45 degrees gives -10 and about 1.43 seconds. An end above
    // the line makes the root NaN, and JumpToTime then does nothing.
    const float rise =
        endPos.y - startPos.y - std::fabs(endPos.x - startPos.x) * std::tan(angle * engine::Mathf::Deg2Rad);
    const float time = std::sqrt(rise / (-0.5f * kGravity * scaleG));
    return JumpToTime(transform, startPos, endPos, time, scaleG, std::move(callback));
}

float Math2DUlts::GetTimeOfJump(engine::Transform*, Vector3 startPos, Vector3 endPos, float maxHeight,
                                float scaleG, Callback) {
    const float time = HeightJumpTime(startPos, endPos, maxHeight, scaleG);
    return std::isfinite(time) ? time : 0.0f;
}

// Uses the same launch formula as JumpToTime; the two must change together for the velocity to
// match the real jump.
JumpInfo Math2DUlts::GetJumpInfoByTime(Vector3 startPos, Vector3 endPos, float timeX, float scaleG) {
    if (!(timeX > 0.0f) || !std::isfinite(timeX))
        return {};
    float vx = std::fabs(endPos.x - startPos.x) / timeX;
    if (endPos.x < startPos.x)
        vx = -vx;
    const float vy = (endPos.y - startPos.y + 0.5f * kGravity * scaleG * timeX * timeX) / timeX;
    return {Vector3(vx, vy, 0.0f)};
}

engine::Routine Math2DUlts::Shrink(engine::Transform* transform, float velocity, float gravityScale) {
    engine::Ref<engine::Transform> target(transform);
    if (!target)
        co_return;
    const Vector3 start = target->position();
    const float v = velocity;
    while (true) {
        engine::Transform* live = target.Get();
        if (live == nullptr)
            co_return;
        const float dt = engine::Time::deltaTime();
        Vector3 position = live->position();
        position.y += velocity * dt;
        live->SetPosition(position);
        velocity += gravityScale * -kGravity * dt;
        if ((v < 0.0f && velocity > -v) || (v > 0.0f && velocity < -v)) {
            // Frame steps do not land exactly on the start, so the whole position is put back, x
            // and z included.
            live->SetPosition(start);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
