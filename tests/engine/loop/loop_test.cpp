/*
 * Records calls in a journal while the player loop steps, pauses or quits, then compares the
 * journal with the expected order. Systems, behaviours, posted work and listeners all write to
 * that one list, which shows how they interleave. One test instead checks that a test world resets
 * global state when it is created and when it is destroyed.
 */
#include "engine/loop/player_loop.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/test_recorder.h"
#include "engine/routines/main_thread_queue.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using engine::GameObject;
using engine::LoopPhase;
using engine::PlayerLoop;
using ::testing::ElementsAre;

TEST(PlayerLoop, RunsPhasesInFrameOrderAroundBehaviours) {
    // Declared before the world so that it is destroyed after it: the recorder inside the world
    // keeps a pointer to this vector.
    std::vector<std::string> journal;
    engine::testing::World world;
    std::vector<int> systems;
    // Registered in reverse frame order on purpose, so that the result can only come from the
    // phases and not from the order of registration.
    const std::pair<LoopPhase, const char*> phases[] = {
        {LoopPhase::EndOfFrame, "end"},  {LoopPhase::Audio, "audio"},   {LoopPhase::Render, "render"},
        {LoopPhase::LateUpdate, "late"}, {LoopPhase::Update, "update"}, {LoopPhase::PhysicsStep, "physics"},
        {LoopPhase::PreUpdate, "pre"},
    };
    for (const auto& [phase, name] : phases)
        systems.push_back(
            PlayerLoop::AddSystem(phase, name, [&journal, label = name] { journal.push_back(label); }));
    GameObject* go = GameObject::Create("p");
    go->AddComponent<Recorder>(&journal, true);
    engine::MainThreadQueue::Post([&] { journal.push_back("posted"); });
    // Drops whatever was recorded during setup, leaving only the calls of the one frame.
    journal.clear();
    // A step of 0.02 s gives exactly one FixedUpdate in the expected list.
    world.Step(1, 0.02);
    for (int id : systems)
        PlayerLoop::RemoveSystem(id);
    EXPECT_THAT(journal, ElementsAre("posted", "pre", "p.Start", "p.FixedUpdate", "physics", "p.Update",
                                     "update", "p.LateUpdate", "late", "render", "audio", "end"));
}

TEST(PlayerLoop, FailingSystemIsLoggedAndTheFrameGoesOn) {
    engine::testing::World world;
    int renders = 0;
    const int broken =
        PlayerLoop::AddSystem(LoopPhase::Update, "tweens", [] { throw std::runtime_error("bad ease"); });
    const int render = PlayerLoop::AddSystem(LoopPhase::Render, "render", [&] { ++renders; });
    world.Step(2);
    PlayerLoop::RemoveSystem(broken);
    PlayerLoop::RemoveSystem(render);
    EXPECT_EQ(renders, 2);
    // Two steps give two errors, so a throwing system stays registered and runs again in the next
    // frame.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "Update system 'tweens' threw 'bad ease'"), 2);
}

TEST(PlayerLoop, PauseReachesAwakeBehavioursOfActiveObjectsOnceThenListeners) {
    std::vector<std::string> journal;
    engine::testing::World world;
    GameObject::Create("on")->AddComponent<Recorder>(&journal);
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(&journal);
    off->SetActive(false);
    PlayerLoop::AddPauseListener(
        [&](bool paused) { journal.push_back(paused ? "listener paused" : "listener resumed"); });
    journal.clear();
    PlayerLoop::SetApplicationPaused(true);
    // The state is already paused, so this call must add nothing to the journal. The object "off"
    // was deactivated and stays out of both changes.
    PlayerLoop::SetApplicationPaused(true);
    PlayerLoop::SetApplicationPaused(false);
    EXPECT_THAT(journal, ElementsAre("on.Pause", "listener paused", "on.Resume", "listener resumed"));
}

TEST(TestWorld, ResetsEveryGlobalAndRunsResetHooksOnBothEnds) {
    struct Service : engine::Behaviour {};
    int hookRuns = 0;
    // The hook runs once when a world is built and once when it is destroyed, which gives the
    // counts 1 and 2 below.
    const int hook = engine::ResetHooks::Register("counter", [&] { ++hookRuns; });
    {
        engine::testing::World world;
        EXPECT_EQ(hookRuns, 1);
        GameObject::Create("leftover")->AddComponent<Service>();
        engine::Object::DontDestroyOnLoad(GameObject::Find("leftover"));
        engine::Time::SetTimeScale(0.0f);
        world.Step(3);
        // Posted after the last step, so it is still queued when this world ends. If it survived,
        // the step in the next world would run it and fail the test.
        engine::MainThreadQueue::Post([] { FAIL() << "work from an earlier test ran"; });
    }
    EXPECT_EQ(hookRuns, 2);
    engine::testing::World world;
    // The hook refers to the local hookRuns. Left registered, it would write to a dead variable
    // when a later test builds its world.
    engine::ResetHooks::Unregister(hook);
    EXPECT_EQ(engine::FindObjectOfType<Service>(true), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    world.Step();
    world.AllowError("expected in this test");
    engine::Debug::LogError("an error expected in this test");
    EXPECT_TRUE(world.UnexpectedErrors().empty());
    engine::Debug::LogError("a real fault");
    EXPECT_EQ(world.UnexpectedErrors().size(), 1u);
    // Removes the deliberate "a real fault" entry before the world is destroyed.
    world.log().Clear();
}

TEST(PlayerLoop, QuitReachesBehavioursAndListenersOnce) {
    std::vector<std::string> journal;
    engine::testing::World world;
    struct Saver : engine::Behaviour {
        std::vector<std::string>* journal = nullptr;
        void OnApplicationQuit() override { journal->push_back("saved"); }
    };
    GameObject::Create("saver")->AddComponent<Saver>()->journal = &journal;
    PlayerLoop::AddQuitListener([&] { journal.push_back("listener"); });
    // The second call must neither save again nor notify the listener again.
    PlayerLoop::Quit();
    PlayerLoop::Quit();
    EXPECT_THAT(journal, ElementsAre("saved", "listener"));
    EXPECT_TRUE(PlayerLoop::isQuitRequested());
}
