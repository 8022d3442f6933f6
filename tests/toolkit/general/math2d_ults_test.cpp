/*
 * Tests the 2D helpers for jumps, point sets and directions. Jumps are coroutines, so they run on
 * a Jumper component inside a stepped world, and the landing callback is counted to tell a jump
 * that lands once from one that never lands or lands twice. The remaining helpers are plain calls
 * checked against values worked out by hand, with small tolerances where trigonometry or roots are
 * involved.
 */
#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "toolkit/general/math2d_ults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector2;
using engine::Vector3;

// Hosts one jump and counts its callbacks.
class Jumper : public engine::Behaviour {
public:
    int landings = 0;
};

// One jump in a world of its own. The members are built in the order they are declared, and that
// order is needed: the world must exist before the object, and the object before its host.
struct JumpRun {
    engine::testing::World world;
    engine::GameObject* object = engine::GameObject::Create("Ball");
    Jumper* host = object->AddComponent<Jumper>();

    // Start receives the transform and the landing callback and returns the coroutine. With the
    // default frame time, 600 steps cover ten seconds, far beyond the flights tested here, so a
    // second landing would be counted too.
    template <class Start> void Run(Start start, double frameSec = 1.0 / 60.0) {
        host->StartCoroutine(start(object->transform(), [this] { ++host->landings; }));
        world.Step(600, frameSec);
    }
};

TEST(Math2DUlts, JumpToHeightLandsExactlyOnceOrNeverWhenTheEndIsOutOfReach) {
    struct Case {
        const char* name;
        Vector3 end;
        float maxHeight;
        float scaleG;
        int expectLandings;
    };
    // The third case asks for an end 3 high with a peak of 2, and the fourth has nothing to bring
    // the ball down. Neither jump can be solved, so neither may call back.
    for (const Case& c :
         {Case{"level ground", {3, 0, 0}, 2.0f, 1.0f, 1}, Case{"down a step", {-2, -1, 0}, 1.0f, 4.0f, 1},
          Case{"end above the peak", {3, 3, 0}, 2.0f, 1.0f, 0},
          Case{"no gravity", {3, 0, 0}, 2.0f, 0.0f, 0}}) {
        SCOPED_TRACE(c.name);
        JumpRun run;
        run.Run([&](engine::Transform* t, std::function<void()> done) {
            return Math2DUlts::JumpToHeight(t, Vector3::zero(), c.end, c.maxHeight, c.scaleG,
                                            std::move(done));
        });
        EXPECT_EQ(run.host->landings, c.expectLandings);
        const Vector3 at = run.object->transform()->position();
        if (c.expectLandings == 1) {
            EXPECT_EQ(at, c.end);
        } else {
            EXPECT_EQ(at, Vector3::zero()) << "an impossible jump does not move";
        }
    }
    // Up 2 and down again under 9.81: u = sqrt(39.24), flight 2u / 9.81 (about 1.277 s).
    EXPECT_NEAR(Math2DUlts::GetTimeOfJump(nullptr, Vector3::zero(), {3, 0, 0}, 2.0f),
                2.0f * std::sqrt(39.24f) / 9.81f, 1e-4f);
    // An end above the peak has no flight time, and the answer is 0, not a NaN from the root of a
    // negative number.
    EXPECT_EQ(Math2DUlts::GetTimeOfJump(nullptr, Vector3::zero(), {3, 3, 0}, 2.0f), 0.0f);
}

TEST(Math2DUlts, AJumpWithNoTimeLandsInItsFirstStep) {
    for (const float time : {0.0f, -1.0f}) {
        engine::testing::World world;
        engine::GameObject* object = engine::GameObject::Create("Ball");
        auto* host = object->AddComponent<Jumper>();
        host->StartCoroutine(Math2DUlts::JumpToTime(object->transform(), Vector3::zero(), {1, 2, 0}, time,
                                                    1.0f, [host] { ++host->landings; }));
        // There is no world step before this check: StartCoroutine runs the jump up to its first
        // wait, and with zero or negative time that is already the landing.
        EXPECT_EQ(host->landings, 1);
        EXPECT_EQ(object->transform()->position(), Vector3(1, 2, 0));
    }
}

TEST(Math2DUlts, PointSetsKeepTheFirstOfEqualsAndEmptySetsGiveZero) {
    // The first two points are both 1 away from the origin and the last two both 3 away, so the
    // nearest and farthest queries each meet a tie and must return the earlier point.
    const std::vector<Vector2> points{{1, 0}, {0, 1}, {-3, 0}, {0, -3}};
    EXPECT_EQ(Math2DUlts::MinDistance(Vector2(), points), Vector2(1, 0));
    EXPECT_EQ(Math2DUlts::MaxDistance(Vector2(), points), Vector2(-3, 0));
    EXPECT_EQ(Math2DUlts::GetCenter(points), Vector2(-0.5f, -0.5f));
    // Midpoints of consecutive members only: (0.5, 0.5), (-1.5, 0.5), (-1.5, -1.5); not the closing pair.
    EXPECT_EQ(Math2DUlts::MaxDistanceMidPointOfPolygon(Vector2(), points), Vector2(-1.5f, -1.5f));
    EXPECT_EQ(Math2DUlts::MinDistanceMidPointOfPolygon(Vector2(), points), Vector2(0.5f, 0.5f));
    // The answer for an empty set is the zero vector, not the reference point (1, 1).
    EXPECT_EQ(Math2DUlts::MinDistance(Vector2(1, 1), {}), Vector2());
    EXPECT_EQ(Math2DUlts::GetCenter({}), Vector2());
    // Two points farther apart than two radii have no circle through both.
    EXPECT_EQ(Math2DUlts::MinCircleCut(Vector2(), 1.0f, {{-5, 0}, {5, 0}}), Vector2());
    // The two points are exactly two radii apart, so one circle passes through both. Its centre is
    // their midpoint, the origin, because the offset sqrt(1 - 1) is zero.
    const Vector2 cut = Math2DUlts::MinCircleCut(Vector2(0, 5), 1.0f, {{-1, 0}, {1, 0}});
    EXPECT_NEAR(cut.x, 0.0f, 1e-4f);
    EXPECT_NEAR(cut.y, 0.0f, 1e-3f);
}

TEST(Math2DUlts, DirectionsAndRandomCirclePoints) {
    const Vector2 up = Math2DUlts::GetDirectionByAngle(90.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    // The angle is measured from the up axis, counterclockwise positive: facing right is -90 and
    // facing left is 90. A zero direction gives no rotation.
    EXPECT_NEAR(Math2DUlts::LookEuler({1, 0}).z, -90.0f, 1e-4f);
    EXPECT_NEAR(Math2DUlts::LookEuler({-1, 0}).z, 90.0f, 1e-4f);
    EXPECT_EQ(Math2DUlts::LookEuler({0, 0}), Vector3());
    // A quarter turn counterclockwise takes (2, 0) to (0, 2) and keeps the length.
    const Vector2 turned = Math2DUlts::AddAngle({2, 0}, 90.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-5f);
    for (int i = 0; i < 50; ++i) {
        const Vector2 p = Math2DUlts::GetRandomPositionCircle({3, 4}, 2.5f);
        // The point lies on the rim, at the full radius from the centre, and not somewhere inside
        // the circle.
        EXPECT_NEAR(Vector2::Distance(p, {3, 4}), 2.5f, 1e-4f);
        const Vector2 r = Math2DUlts::Random();
        EXPECT_TRUE((r.x == -1.0f || r.x == 0.0f) && (r.y == -1.0f || r.y == 0.0f));
    }
}

} // namespace
