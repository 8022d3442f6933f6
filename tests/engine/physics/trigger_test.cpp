/*
 * Builds small physics scenes, steps them and checks which trigger callbacks fire, on whom and in
 * what order. Scenes come from MakeObject or Crossing, whose probes share one Journal and append
 * lines such as "Gate enter Ball": the hearer's name, then the other object's tag. Each scene
 * creates its World, installs the physics system and then adds objects, in that order. Hooks set
 * on a probe let a test move, destroy or throw from inside the simulation, and the journal is
 * compared once World::Step has returned.
 */
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics_probe.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Object;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Journal = std::vector<std::string>;
constexpr double kStepSec = 0.02;

// None means no Rigidbody at all, which makes the collider static; the other two add one and
// differ in isKinematic.
enum class BodyKind { None, Kinematic, Dynamic };

GameObject* MakeObject(const char* name, Vector3 position, bool isTrigger, BodyKind body, Journal* journal) {
    GameObject* go = GameObject::Create(name);
    // The name also becomes the tag, because a journal line shows the hearer by name and the other
    // side by tag. With both equal, expectations can use one word per object.
    go->tag = name;
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->isTrigger = isTrigger;
    if (body != BodyKind::None) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = body == BodyKind::Kinematic;
        // Without gravity a dynamic body stays where it was placed, so an overlap set up by a test
        // lasts through its steps.
        rb->useGravity = false;
    }
    go->AddComponent<PhysicsProbe>(journal);
    return go;
}

// A kinematic ball driven by its transform along x, and a trigger gate with
// no body at the origin: they overlap while |x| < 1.
struct Crossing {
    // The gate's name and tag differ on purpose here: it shows as "Gate" when it hears and as
    // "Finish" when the ball hears it.
    explicit Crossing(Journal* journal) {
        ball = GameObject::Create("Ball");
        ball->tag = "Ball";
        ball->transform()->SetPosition({-3.0f, 0.0f, 0.0f});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>()->isKinematic = true;
        ballProbe = ball->AddComponent<PhysicsProbe>(journal);
        // The hook captures this, so a Crossing must stay at its address and outlive the stepping;
        // copying it would leave the hook tied to the first instance. Each fixed update moves the
        // ball 0.1 to the right, starting from x = -3.
        ballProbe->onFixedUpdate = [this](int) { ball->transform()->Translate({0.1f, 0.0f, 0.0f}); };

        gate = GameObject::Create("Gate");
        gate->tag = "Finish";
        auto* box = gate->AddComponent<BoxCollider>();
        box->isTrigger = true;
        gateProbe = gate->AddComponent<PhysicsProbe>(journal);
    }
    GameObject* ball;
    GameObject* gate;
    PhysicsProbe* ballProbe;
    PhysicsProbe* gateProbe;
};

} // namespace

TEST(TriggerContacts, KinematicBodyMovedByItsTransformEntersOnceAndExitsOnce) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    Journal journal;
    Crossing crossing(&journal);
    float xAtEnter = 0.0f;
    // Records where the ball was at the moment of the callback, which tells an enter on the first
    // overlapping step from a late one.
    crossing.gateProbe->onEnter = [&](Collider* other) { xAtEnter = other->transform()->position().x; };

    // Long enough for the ball to pass right through the gate and leave it, so exits are covered
    // as well as enters.
    world.Step(100, kStepSec);

    // Both sides hear it, with the other's tag, and on the first step of the overlap.
    EXPECT_THAT(journal,
                ElementsAre("Ball enter Finish", "Gate enter Ball", "Ball exit Finish", "Gate exit Ball"));
    // After 20 moves the ball is at about -1, just touching; after 21 it is at -3 + 2.1 = -0.9,
    // the first clear overlap. The window allows either side of that step, and 1e-4 absorbs the
    // rounding of the repeated additions.
    EXPECT_GT(xAtEnter, -1.0f);
    EXPECT_LE(xAtEnter, -0.9f + 1e-4f);
    world.ExpectNoErrors();
}

TEST(TriggerContacts, ReportOnlyPairsWithATriggerAndABody) {
    struct Case {
        const char* name;
        bool aTrigger;
        BodyKind aBody;
        bool bTrigger;
        BodyKind bBody;
        bool isReported;
    };
    // The rule behind the table: a pair is reported when at least one side is a trigger and at
    // least one side has a body. It does not matter whether both are on the same object, nor
    // whether the body is kinematic or dynamic.
    const Case cases[] = {
        {"trigger vs kinematic", true, BodyKind::None, false, BodyKind::Kinematic, true},
        {"trigger vs dynamic", true, BodyKind::None, false, BodyKind::Dynamic, true},
        {"trigger on a body vs static", true, BodyKind::Kinematic, false, BodyKind::None, true},
        {"two triggers, one with a body", true, BodyKind::Dynamic, true, BodyKind::None, true},
        {"trigger vs static", true, BodyKind::None, false, BodyKind::None, false},
        {"two static triggers", true, BodyKind::None, true, BodyKind::None, false},
        {"no trigger", false, BodyKind::Dynamic, false, BodyKind::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::PhysicsSystem::Install();
        Journal journal;
        MakeObject("A", Vector3::zero(), c.aTrigger, c.aBody, &journal);
        // Centres 0.5 apart make the two boxes overlap from the start, so only the trigger and
        // body flags decide the outcome.
        MakeObject("B", {0.5f, 0.0f, 0.0f}, c.bTrigger, c.bBody, &journal);
        // The overlap lasts for several steps, yet one enter per side is expected: staying in
        // contact must not repeat it.
        world.Step(5, kStepSec);
        if (c.isReported)
            EXPECT_THAT(journal, ElementsAre("A enter B", "B enter A"));
        else
            EXPECT_THAT(journal, IsEmpty());
    }
}

TEST(TriggerContacts, CollidersOfOneBodyDoNotTouchEachOtherAndTheBodyHearsItsChildren) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    Journal journal;
    GameObject* ball = MakeObject("Ball", Vector3::zero(), false, BodyKind::Kinematic, &journal);
    // The sensor is a child without a Rigidbody of its own, so its collider counts as part of the
    // ball's body.
    GameObject* sensor = GameObject::Create("Sensor", ball->transform());
    sensor->tag = "Sensor";
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    sensor->AddComponent<PhysicsProbe>(&journal);
    world.Step(5, kStepSec);
    // The sensor overlaps the ball's box, and a trigger and a body are both present, so only their
    // shared body keeps this pair silent.
    EXPECT_THAT(journal, IsEmpty());

    // A disabled script still hears contacts, so that one can switch it back on.
    ball->GetComponent<PhysicsProbe>()->SetEnabled(false);
    // At 0.9 the wall is within reach of the sensor, since half a unit from each side gives 1.0.
    // The contact is heard by the sensor, by the object owning its body and by the wall, which is
    // told of the sensor rather than of the ball.
    MakeObject("Wall", {0.0f, 0.0f, 0.9f}, false, BodyKind::None, &journal);
    world.Step(5, kStepSec);
    // The sensor reaches the wall (the ball's own box does not: it is solid, the wall static).
    EXPECT_THAT(journal, ElementsAre("Sensor enter Wall", "Ball enter Wall", "Wall enter Sensor"));
}

TEST(TriggerContacts, ColliderLeavingEndsItsContactsWithoutExit) {
    struct Case {
        const char* name;
        void (*leave)(GameObject* gate);
        void (*comeBack)(GameObject* gate); // nullptr: gone for good
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // of Case.
    const Case cases[] = {
        {"collider disabled", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"object deactivated", [](GameObject* g) { g->SetActive(false); },
         [](GameObject* g) { g->SetActive(true); }},
        {"trigger switched off", [](GameObject* g) { g->GetComponent<BoxCollider>()->isTrigger = false; },
         [](GameObject* g) { g->GetComponent<BoxCollider>()->isTrigger = true; }},
        {"collider destroyed", [](GameObject* g) { Object::Destroy(g->GetComponent<BoxCollider>()); },
         nullptr},
        {"object destroyed", [](GameObject* g) { Object::Destroy(g); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::PhysicsSystem::Install();
        Journal journal;
        MakeObject("Ball", Vector3::zero(), false, BodyKind::Kinematic, &journal);
        GameObject* gate = MakeObject("Gate", Vector3::zero(), true, BodyKind::None, &journal);
        world.Step(3, kStepSec);
        // The contact must exist before it can be ended, so a failure here stops the whole test
        // and not just this case.
        ASSERT_THAT(journal, ElementsAre("Ball enter Gate", "Gate enter Ball"));
        // Cleared so that the next expectation sees only what leaving caused, not the first enter.
        journal.clear();

        c.leave(gate);
        world.Step(3, kStepSec);
        // Ending as a plain trigger is a real exit: both still take part.
        if (c.name == std::string("trigger switched off"))
            EXPECT_THAT(journal, ElementsAre("Ball exit Gate", "Gate exit Ball"));
        else
            EXPECT_THAT(journal, IsEmpty());
        journal.clear();

        if (c.comeBack == nullptr)
            continue;
        c.comeBack(gate);
        world.Step(3, kStepSec);
        // A returning collider starts a fresh contact, so both sides hear enter again although
        // neither object has moved.
        EXPECT_THAT(journal, ElementsAre("Ball enter Gate", "Gate enter Ball"));
        world.ExpectNoErrors();
    }
}

TEST(TriggerContacts, HandlerMayDestroyEitherObject) {
    struct Case {
        const char* name;
        bool isImmediate;
    };
    for (const Case& c : {Case{"at the end of the frame", false}, Case{"at once", true}}) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::PhysicsSystem::Install();
        Journal journal;
        Crossing crossing(&journal);
        // The ball hears first, so its handler decides whether the gate is still there for its own
        // turn. A deferred Destroy leaves both objects alive until the frame ends and the gate
        // still hears; DestroyImmediate removes it before that. No exit follows in either case.
        crossing.ballProbe->onEnter = [&](Collider* other) {
            if (c.isImmediate) {
                Object::DestroyImmediate(other->gameObject());
            } else {
                Object::Destroy(other->gameObject());
                Object::Destroy(crossing.ballProbe->gameObject());
            }
        };
        // Long frames: several fixed steps run after the handler, in the same frame.
        world.Step(20, 0.1);

        if (c.isImmediate)
            EXPECT_THAT(journal, ElementsAre("Ball enter Finish"));
        else
            EXPECT_THAT(journal, ElementsAre("Ball enter Finish", "Gate enter Ball"));
        world.ExpectNoErrors();
    }
}

TEST(TriggerContacts, ThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    world.AllowError("threw 'broken handler'");
    Journal journal;
    Crossing crossing(&journal);
    // Only the enter hook throws, so the ball's exit goes through normally and one error is
    // expected in the log, naming the object and the callback.
    crossing.ballProbe->onEnter = [](Collider*) { throw std::runtime_error("broken handler"); };

    world.Step(100, kStepSec);

    EXPECT_THAT(journal,
                ElementsAre("Ball enter Finish", "Gate enter Ball", "Ball exit Finish", "Gate exit Ball"));
    EXPECT_EQ(
        world.log().Count(engine::LogLevel::Error, "Physics: 'Ball' OnTriggerEnter threw 'broken handler'"),
        1);
    world.ExpectNoErrors();
}

// More touching pairs at once than Bullet keeps pooled: the rest come from the
// heap and are heard all the same.
TEST(TriggerContacts, ManyTriggersTouchedAtOnceAreAllHeard) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    Journal journal;
    constexpr int kGates = 300;
    // Gates lie 0.001 apart, the last at 0.299, so the ball at the origin overlaps all 300. The
    // gates overlap one another too, but having no bodies those pairs are not reported.
    for (int i = 0; i < kGates; ++i)
        MakeObject("Gate", {0.001f * static_cast<float>(i), 0.0f, 0.0f}, true, BodyKind::None, &journal);
    MakeObject("Ball", Vector3::zero(), false, BodyKind::Kinematic, &journal);

    world.Step(3, kStepSec);

    // Counts are compared instead of the full journal, so the order among gates is left open while
    // a lost or doubled enter still fails.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Gate enter Ball"), kGates);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Ball enter Gate"), kGates);
    world.ExpectNoErrors();
}
