/*
 * Steps a World by known frame lengths and checks what the game clocks and the fixed-step loop
 * make of them. Time settings go in through static setters, a StepCounter behaviour or a player
 * loop system observes the frames, and the totals are compared with hand-worked numbers.
 */
#include "engine/loop/player_loop.h"
#include "engine/objects/behaviour.h"
#include "engine/testing/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Time;

namespace {

// Counts fixed steps and keeps the delta seen inside the last one; there deltaTime reads as the
// fixed step, not as the frame's length.
struct StepCounter : engine::Behaviour {
    int fixedSteps = 0;
    float lastFixedDelta = 0.0f;
    void FixedUpdate() override {
        ++fixedSteps;
        lastFixedDelta = Time::deltaTime();
    }
};

} // namespace

TEST(Time, FixedStepsAreDrawnFromScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        double frameSec;
        int expectedSteps;
    };
    // Steps are scaled time divided by 0.02 s, rounded down. The hitch gives 0.333 / 0.02 = 16.7,
    // so 16 steps; double speed makes 30 frames of 1/60 s last one scaled second, so 50.
    const Case cases[] = {
        {1.0f, 60, 1.0 / 60.0, 50}, // one second: 50 steps of 0.02 s
        {0.5f, 60, 1.0 / 60.0, 25}, // half speed: half the steps
        {0.0f, 60, 1.0 / 60.0, 0},  // paused: none
        {1.0f, 1, 2.0, 16},         // a 2 s hitch counts as 1/3 s at most
        {2.0f, 30, 1.0 / 60.0, 50}, // double speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.timeScale << ", " << c.frames << " frames of " << c.frameSec << " s");
        engine::testing::World world;
        auto* counter = engine::GameObject::Create("c")->AddComponent<StepCounter>();
        int physicsSteps = 0;
        const int system =
            engine::PlayerLoop::AddSystem(engine::LoopPhase::PhysicsStep, "count", [&] { ++physicsSteps; });
        Time::SetTimeScale(c.timeScale);
        world.Step(c.frames, c.frameSec);
        // The system refers to a counter local to this pass of the loop, so it must be gone before
        // the pass ends.
        engine::PlayerLoop::RemoveSystem(system);
        EXPECT_EQ(counter->fixedSteps, c.expectedSteps);
        EXPECT_EQ(physicsSteps, c.expectedSteps) << "the physics hook runs once per fixed step";
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
        }
    }
}

TEST(Time, ScaledAndUnscaledClocksAdvanceIndependently) {
    engine::testing::World world;
    Time::SetTimeScale(0.25f);
    // Four frames of 0.5 s are 2 s unscaled; at quarter speed each counts 0.125 s, 0.5 s in total.
    world.Step(4, 0.5);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 2.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 2.0f);
    EXPECT_EQ(Time::frameCount(), 4);
}

// A frame's times describe its start; what is read later in the frame (the
// heard position of a song) is that much further on.
TEST(Time, RealTimeSinceTheFrameBeganCountsFromEachFrameStart) {
    engine::testing::World world;
    std::vector<double> read;
    const int system = engine::PlayerLoop::AddSystem(engine::LoopPhase::Update, "read", [&] {
        read.push_back(Time::realtimeSinceFrameStart());
        // Moves the clock in mid-frame, so each frame gives two reads: before the advance at an
        // even index, after it at an odd one.
        world.clock().Advance(0.004);
        read.push_back(Time::realtimeSinceFrameStart());
    });
    world.Step(2, 1.0 / 60.0);
    engine::PlayerLoop::RemoveSystem(system);
    ASSERT_EQ(read.size(), 4u);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // Zero in the second frame too: the 4 ms of the first are not carried over.
        EXPECT_EQ(read[2 * frame], 0.0);
        EXPECT_NEAR(read[2 * frame + 1], 0.004, 1e-12);
    }
}

TEST(Time, ShorterFixedStepRunsMoreStepsAndBadValuesAreRefused) {
    engine::testing::World world;
    auto* counter = engine::GameObject::Create("c")->AddComponent<StepCounter>();
    Time::SetFixedDeltaTime(0.004f);
    Time::SetTimeScale(0.2f);
    world.Step(60); // 0.2 scaled seconds
    // 0.2 s / 0.004 s = 50 steps.
    EXPECT_EQ(counter->fixedSteps, 50);

    // A negative scale and a zero step are each logged and leave the earlier value in place. A
    // scale of zero, by contrast, is a valid pause.
    Time::SetTimeScale(-1.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "refused"), 2);
}
