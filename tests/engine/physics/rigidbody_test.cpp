/*
 * Checks rigid body motion against values worked out by hand: free fall, forces, the kinematic
 * switch, resting contact and pushing. Each test installs the physics system in a new world and
 * builds a Ball, whose probe counts the fixed steps that really ran. Where a result depends on
 * time, the tests derive it from that count instead of assuming one fixed step per frame.
 */
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include "physics_probe.h"

using engine::BoxCollider;
using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

namespace {

// Frame length for most tests, equal to the 0.02 s fixed step that the expected values use.
constexpr double kStepSec = 0.02;

// A sphere with a dynamic body and a probe. The object is placed before the collider and body are
// added, so the simulation starts from the given position.
struct Ball {
    explicit Ball(Vector3 position) {
        object = GameObject::Create("Ball");
        object->transform()->SetPosition(position);
        object->AddComponent<SphereCollider>();
        body = object->AddComponent<Rigidbody>();
        probe = object->AddComponent<PhysicsProbe>();
    }
    Vector3 position() const { return object->transform()->position(); }

    GameObject* object;
    Rigidbody* body;
    PhysicsProbe* probe;
};

} // namespace

TEST(Rigidbody, FallsAsTheClosedFormUnderTheGravityItUses) {
    struct Case {
        const char* name;
        bool useGravity;
        Vector3 gravity;
    };
    // "default" after "custom": a world reset puts the default gravity back.
    for (const Case& c : {Case{"custom", true, Vector3{2.0f, -3.0f, 0.0f}},
                          Case{"default", true, Vector3{0.0f, -9.81f, 0.0f}},
                          Case{"gravity off", false, Vector3{0.0f, -9.81f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::PhysicsSystem::Install();
        if (c.name != std::string("default"))
            Physics::SetGravity(c.gravity);
        Ball ball({0.0f, 100.0f, 0.0f});
        ball.body->useGravity = c.useGravity;
        const Vector3 v0{1.0f, 4.0f, 0.0f};
        ball.body->SetVelocity(v0);

        world.Step(50, kStepSec);

        const float t = static_cast<float>(ball.probe->fixedSteps * kStepSec);
        // Fifty frames amount to about 1 s. This guard stops the test from passing on a body that
        // was hardly stepped.
        ASSERT_GT(t, 0.9f);
        const Vector3 g = c.useGravity ? c.gravity : Vector3::zero();
        const Vector3 expected = Vector3{0.0f, 100.0f, 0.0f} + v0 * t + g * (0.5f * t * t);
        // Stepped integration runs ahead of the closed form by |g| dt t / 2.
        const float tolerance = g.magnitude() * static_cast<float>(kStepSec) * t * 0.5f + 1e-3f;
        // For default gravity and t = 1 the tolerance is 9.81 * 0.02 * 1 / 2 + 0.001, about 0.099.
        // With gravity off only 0.001 is left.
        EXPECT_NEAR(ball.position().x, expected.x, tolerance);
        EXPECT_NEAR(ball.position().y, expected.y, tolerance);
        // Constant acceleration adds up to g * t whatever the step size, so velocity gets a much
        // tighter bound than position.
        EXPECT_NEAR(ball.body->velocity().x, v0.x + g.x * t, 1e-3f);
        EXPECT_NEAR(ball.body->velocity().y, v0.y + g.y * t, 1e-3f);
        world.ExpectNoErrors();
    }
}

TEST(Rigidbody, DoesNotMoveWhileTimeScaleIsZero) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    Ball ball({0.0f, 10.0f, 0.0f});
    engine::Time::SetTimeScale(0.0f);

    world.Step(30, kStepSec);
    // Frames go by, but no scaled time does, so no fixed step runs. The exact comparisons below
    // hold because nothing touches the body.
    EXPECT_EQ(ball.probe->fixedSteps, 0);
    EXPECT_EQ(ball.position().y, 10.0f);
    EXPECT_EQ(ball.body->velocity().y, 0.0f);

    engine::Time::SetTimeScale(1.0f);
    world.Step(10, kStepSec);
    EXPECT_LT(ball.position().y, 10.0f);
}

TEST(Rigidbody, AddForceChangesVelocityByMode) {
    struct Case {
        ForceMode mode;
        float drag;
        float expectedVelocityX; // after one 0.02 s step, force (4, 0, 0), mass 2
    };
    // Force gives 4 / 2 * 0.02 = 0.04. Acceleration leaves out the mass: 0.08. Impulse leaves out
    // the time: 4 / 2 = 2. VelocityChange leaves out both: 4. Drag then divides by 1 + drag * dt,
    // so the last case gives 4 / 1.02, about 3.92.
    for (const Case& c : {Case{ForceMode::Force, 0.0f, 4.0f / 2.0f * 0.02f},
                          Case{ForceMode::Acceleration, 0.0f, 4.0f * 0.02f},
                          Case{ForceMode::Impulse, 0.0f, 2.0f}, Case{ForceMode::VelocityChange, 0.0f, 4.0f},
                          Case{ForceMode::VelocityChange, 1.0f, 4.0f / (1.0f + 1.0f * 0.02f)}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SCOPED_TRACE(c.drag);
        engine::testing::World world;
        engine::PhysicsSystem::Install();
        Ball ball(Vector3::zero());
        ball.body->useGravity = false;
        ball.body->mass = 2.0f;
        ball.body->drag = c.drag;
        // No case expects a negative speed, so the test fails if the second fixed step never
        // comes.
        float seen = -1.0f;
        // The probe calls this before the step is simulated. A force added in step 0 therefore
        // shows in the velocity only when step 1 begins.
        ball.probe->onFixedUpdate = [&](int step) {
            if (step == 0)
                ball.body->AddForce({4.0f, 0.0f, 0.0f}, c.mode);
            if (step == 1)
                seen = ball.body->velocity().x;
        };
        world.Step(5, kStepSec);
        EXPECT_NEAR(seen, c.expectedVelocityX, 1e-4f);
    }
}

TEST(Rigidbody, KinematicSwitchFreezesFollowsTransformAndResumesFromIt) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    Ball ball({0.0f, 10.0f, 0.0f});
    world.Step(10, kStepSec);
    // Makes sure the ball is really falling, so that keeping the velocity and later clearing it
    // both mean something.
    ASSERT_LT(ball.body->velocity().y, -1.0f);

    // A script moving a dynamic body: it goes on from there, velocity kept.
    const Vector3 before = ball.body->velocity();
    ball.object->transform()->SetPosition({5.0f, 10.0f, 0.0f});
    // Uses shorter frames and stops after one fixed step, because the next check predicts the
    // result of exactly one.
    RunFixedSteps(world, *ball.probe, 1);
    EXPECT_NEAR(ball.position().x, 5.0f, 1e-4f);
    // Velocity is updated first and then moves the body. With before.y = -1.962 the new speed is
    // -2.1582, and the ball drops by about 0.043.
    EXPECT_NEAR(ball.position().y, 10.0f + (before.y - 9.81f * 0.02f) * 0.02f, 1e-4f);

    ball.body->isKinematic = true;
    // Gives the engine a frame to apply the switch before the velocity is read and the position is
    // taken as the one to hold.
    world.Step(1, kStepSec);
    EXPECT_EQ(ball.body->velocity(), Vector3::zero());
    const Vector3 held = ball.position();
    world.Step(10, kStepSec);
    EXPECT_EQ(ball.position(), held);
    // A kinematic body takes its place from the transform, so the move must stay and not be
    // overwritten by the old simulated position.
    ball.object->transform()->SetPosition({0.0f, 20.0f, 0.0f});
    world.Step(3, kStepSec);
    EXPECT_EQ(ball.position(), (Vector3{0.0f, 20.0f, 0.0f}));

    ball.body->isKinematic = false;
    ball.body->SetVelocity({3.0f, 0.0f, 0.0f});
    // The probe has been counting since the start of the test, so the earlier steps are subtracted
    // to get the time since the switch back.
    const int stepsBefore = ball.probe->fixedSteps;
    world.Step(10, kStepSec);
    const float t = static_cast<float>((ball.probe->fixedSteps - stepsBefore) * kStepSec);
    EXPECT_NEAR(ball.position().x, 3.0f * t, 1e-3f);
    EXPECT_LT(ball.position().y, 20.0f);
    world.ExpectNoErrors();
}

TEST(Rigidbody, ComesToRestOnAStaticBox) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    GameObject* floor = GameObject::Create("Floor");
    // The floor is 1 high and centred at -0.5, so its top is at y = 0 and the ball's centre should
    // rest one radius, 0.5, above it.
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->size = {10.0f, 1.0f, 10.0f};
    Ball ball({0.0f, 3.0f, 0.0f});

    // Falling 2.5 units takes about 0.7 s, which leaves more than 2 s for the ball to settle.
    world.StepSeconds(3.0);

    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.body->velocity().y, 0.0f, 0.1f);
}

TEST(Rigidbody, KinematicMovePositionPushesADynamicBody) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    GameObject* paddle = GameObject::Create("Paddle");
    // The paddle's right face is at -0.5, where the ball's left side is, so contact begins with
    // the first movement.
    paddle->transform()->SetPosition({-1.0f, 0.0f, 0.0f});
    paddle->AddComponent<BoxCollider>();
    auto* paddleBody = paddle->AddComponent<Rigidbody>();
    paddleBody->isKinematic = true;
    Ball ball(Vector3::zero());
    ball.body->useGravity = false;

    auto* driver = paddle->AddComponent<PhysicsProbe>();
    driver->onFixedUpdate = [&](int) {
        // A kinematic body is not moved by forces, so it is driven by 0.05 per fixed step, which
        // is 2.5 units a second.
        paddleBody->MovePosition(paddle->transform()->position() + Vector3{0.05f, 0, 0});
    };
    world.Step(40, kStepSec);

    EXPECT_GT(paddle->transform()->position().x, 0.0f);
    // In contact the centres are 1 apart, half a box plus a radius. The 0.9 allows for a slight
    // overlap while the paddle pushes.
    EXPECT_GT(ball.position().x, paddle->transform()->position().x + 0.9f);
    EXPECT_GT(ball.body->velocity().x, 0.5f);
}
