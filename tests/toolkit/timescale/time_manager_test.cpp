/*
 * Drives TimeManager through the event bus and by direct calls, and checks the engine's global
 * time scale and physics step. The fixture creates a manager and runs one frame, after which
 * posted events reach it. Slow motion begins at a low scale and climbs back to 1 as frames are
 * stepped; pause, continue and reset interrupt that climb. The physics step shrinks with the scale
 * and is restored at the end.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/timescale/time_manager.h"

#include <gtest/gtest.h>

namespace {

using engine::Time;
using Varnel::EventDispatcher;
using Varnel::EventID;

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        world.Step(); // its first frame: listeners and the physics step are taken
    }

    // Posts without a sender. Leaving out values sends no payload at all, which is a different
    // case from an empty payload.
    static void Post(EventID id, std::optional<Varnel::EventParams> values = std::nullopt) {
        EventDispatcher::PostEvent(id, nullptr, std::move(values));
    }

    engine::testing::World world;
    TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, SlowMotionStartsAtItsFactorAndRecoversOverRealTime) {
    const int linesBefore = world.log().Count(engine::LogLevel::Info, "Timescale : ");
    Post(EventID::Slomotion);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The step is 0.02 times the scale: 0.02 * 0.2 = 0.004.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f);
    EXPECT_TRUE(world.log().Contains("Timescale : 0.2"));

    // 0.8 to go at 0.5 per real second: 1.6 s.
    world.StepSeconds(1.5);
    // After 1.5 s the scale is 0.2 + 1.5 * 0.5 = 0.95. The further 0.12 s passes the 1.6 s mark,
    // where it must stop at exactly 1.
    EXPECT_NEAR(Time::timeScale(), 0.95f, 0.01f);
    EXPECT_TRUE(manager->isSlomotion);
    world.StepSeconds(0.12);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // The recovery takes 1.6 s, which at 60 frames a second is 96 frames.
    EXPECT_FALSE(manager->isSlomotion);
    // One line per frame of the slow motion, at least.
    EXPECT_GE(world.log().Count(engine::LogLevel::Info, "Timescale : ") - linesBefore, 96);
    world.ExpectNoErrors();
}

TEST_F(TimeManagerTest, SlowMotionPayloadChoosesTheStartingScale) {
    struct Case {
        const char* name;
        std::optional<Varnel::EventParams> values;
        float expectedScale;
    };
    const Case cases[] = {
        {"none", std::nullopt, 0.2f},
        {"empty", Varnel::EventParams{}, 0.2f},
        {"integer", Varnel::EventParams{1}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the slow motion left by the previous case, so each case starts from normal speed.
        // No frame is stepped in this loop, so the checks see the starting scale before any
        // recovery.
        manager->DoNormal();
        Post(EventID::Slomotion, c.values);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.expectedScale);
        EXPECT_FLOAT_EQ(manager->currentTimeScale, c.expectedScale);
    }
    Post(EventID::Slomotion, Varnel::EventParams{0.5f}); // not an integer: logged, default used
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "where an integer scale belongs"), 1);
    // Allowing the text after the error was logged is enough, as long as it comes before
    // ExpectNoErrors.
    world.AllowError("where an integer scale belongs");
    world.ExpectNoErrors();
}

TEST_F(TimeManagerTest, PauseFreezesASlowMotionUntilContinue) {
    Post(EventID::Slomotion);
    world.StepSeconds(0.5);
    // About 0.45 by now: 0.2 plus half a second at 0.5 per second. The pause must hold this value
    // while the engine's own scale is 0.
    const float reached = manager->currentTimeScale;
    Post(EventID::PauseGame);
    EXPECT_TRUE(TimeManager::isPause);
    world.StepSeconds(2.0);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(manager->currentTimeScale, reached);

    Post(EventID::ContinueGame);
    EXPECT_FALSE(TimeManager::isPause);
    // Continue sets the full scale at once. The unfinished slow motion takes over again on the
    // next frame, with about 0.458.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    world.Step();
    EXPECT_NEAR(Time::timeScale(), reached + 0.5f / 60.0f, 1e-4) << "the slow motion resumes where it was";
    world.ExpectNoErrors();
}

TEST_F(TimeManagerTest, ResetTimeEndsPauseAndSlowMotion) {
    Post(EventID::Slomotion);
    Post(EventID::PauseGame);
    Post(EventID::ResetTime);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(TimeManager::isPause);
    EXPECT_FALSE(manager->isSlomotion);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // Half a second of further frames shows that the slow motion has ended and does not write the
    // scale again.
    world.StepSeconds(0.5);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    world.ExpectNoErrors();
}

TEST(TimeManager, RestoresThePhysicsStepItFoundOnItsFirstFrame) {
    engine::testing::World world;
    // The manager takes the step on its first frame, so this must be set beforehand. The fixture
    // has already run that frame, which is why this test builds its own world.
    Time::SetFixedDeltaTime(0.01f);
    auto* manager = engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    world.Step();
    manager->DoSlomotion(0.25f);
    // During slow motion the step comes from 0.02, not from the 0.01 found: 0.02 * 0.25 = 0.005.
    // The found value returns when the scale reaches 1, after 0.75 / 0.5 = 1.5 s.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    world.StepSeconds(1.7);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Destroyed, it no longer answers the bus.
    engine::Object::Destroy(manager->gameObject());
    world.Step();
    EventDispatcher::PostEvent(EventID::PauseGame, nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    world.ExpectNoErrors();
}

} // namespace
