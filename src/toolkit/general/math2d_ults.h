#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/objects/transform.h"
#include "engine/routines/routine.h"

#include <functional>
#include <limits>
#include <vector>

// The launch velocity of a timed jump.
struct JumpInfo {
    engine::Vector3 initVelocity;
};

// 2D geometry and ballistic jumps under 9.81 x scaleG units/s^2. Angles are
// degrees, counter-clockwise. The jumps are routines that the caller starts
// on one of its behaviours; each takes its first step at once, moves the
// transform once per frame on scaled time, and ends at the end point (then
// calls its callback), or at once without moving when the jump is impossible.
// Point-set operations on an empty array give the zero vector (or none).
// Random draws use the toolkit's shared generator. Main thread only.
class Math2DUlts {
public:
    using Callback = std::function<void()>;
    static constexpr float kGravity = 9.81f;

    static engine::Vector2 GetDirectionByAngle(float angle);
    static engine::Vector2 GetPositionByAngle(float angle, engine::Vector2 point, float radius);
    static engine::Vector3 LookEuler(engine::Vector2 forward, int direction = 1);
    static engine::Quaternion LookAt(engine::Vector2 forward, int direction = 1);
    static engine::Quaternion RotateTowards(engine::Quaternion from, engine::Vector2 to, float delta,
                                            int direction = 1);
    static engine::Vector2 AddAngle(engine::Vector2 forward, float _angle);

    static engine::Vector2 GetRandomPositionCircle(engine::Vector2 point, float radius);
    static engine::Vector2 GetRandomPositionCircle(engine::Vector2 point, float radiusFrom, float radiusTo);
    static engine::Vector2 GetRandomPositionCircle(engine::Vector2 point, float angleFrom, float angleTo,
                                                   float radius);
    static engine::Vector2 GetRandomPositionCircle(engine::Vector2 point, float angleFrom, float angleTo,
                                                   float radiusFrom, float radiusTo);
    static engine::Vector2 Random();
    static engine::Vector2 Random(float minx, float miny, float maxx, float maxy);

    static engine::Vector2 GetCenter(const std::vector<engine::Vector2>& points);
    static engine::Vector2 MaxDistance(engine::Vector2 point, const std::vector<engine::Vector2>& points);
    static engine::Vector2 MinDistance(engine::Vector2 point, const std::vector<engine::Vector2>& points);
    // By world position; none for an empty list. The first of equals wins.
    template <class C>
    static engine::Transform* MaxDistance(const engine::Transform& point, const std::vector<C*>& points) {
        C* best = Pick(point, points, [](float d, float held) { return d > held; });
        return best != nullptr ? best->transform() : nullptr;
    }
    template <class C> static C* MinDistance(const engine::Transform& point, const std::vector<C*>& points) {
        return Pick(point, points, [](float d, float held) { return d < held; });
    }
    static engine::Vector2 MinDistanceMidPointOfPolygon(engine::Vector2 point,
                                                        const std::vector<engine::Vector2>& points);
    static engine::Vector2 MaxDistanceMidPointOfPolygon(engine::Vector2 point,
                                                        const std::vector<engine::Vector2>& points);
    // Pairs farther apart than two radii have no such circle and are skipped.
    static engine::Vector2 MinCircleCut(engine::Vector2 pos, float radius,
                                        const std::vector<engine::Vector2>& points);

    static engine::Routine JumpToTime(engine::Transform* transform, engine::Vector3 startPos,
                                      engine::Vector3 endPos, float timeX, float scaleG = 1.0f,
                                      Callback callback = {});
    static engine::Routine JumpTo(engine::Transform* transform, engine::Vector3 startPos,
                                  engine::Vector3 endPos, float speedX, float scaleG = 1.0f,
                                  Callback callback = {});
    static engine::Routine JumpToHeight(engine::Transform* transform, engine::Vector3 startPos,
                                        engine::Vector3 endPos, float maxHeight, float scaleG = 1.0f,
                                        Callback callback = {});
    static engine::Routine JumpToAngle(engine::Transform* transform, engine::Vector3 startPos,
                                       engine::Vector3 endPos, float angle, float scaleG = 1.0f,
                                       Callback callback = {});
    // The flight time JumpToHeight uses; 0 when the end is out of reach.
    static float GetTimeOfJump(engine::Transform* transform, engine::Vector3 startPos, engine::Vector3 endPos,
                               float maxHeight, float scaleG = 1.0f, Callback callback = {});
    static JumpInfo GetJumpInfoByTime(engine::Vector3 startPos, engine::Vector3 endPos, float timeX,
                                      float scaleG = 1.0f);
    // Moves out along y and back until the speed has fully reversed.
    static engine::Routine Shrink(engine::Transform* transform, float velocity, float gravityScale = -1.0f);

private:
    template <class C, class Better>
    static C* Pick(const engine::Transform& point, const std::vector<C*>& points, Better better) {
        C* held = nullptr;
        float heldDistance = 0.0f;
        for (C* candidate : points) {
            if (candidate == nullptr)
                continue;
            const float d = engine::Vector3::Distance(point.position(), candidate->transform()->position());
            if (held == nullptr || better(d, heldDistance)) {
                held = candidate;
                heldDistance = d;
            }
        }
        return held;
    }
    // NaN when there is no real flight time.
    static float HeightJumpTime(engine::Vector3 startPos, engine::Vector3 endPos, float maxHeight,
                                float scaleG);
};
