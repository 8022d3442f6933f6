/*
 * Checks work that is spread over frames: routines hosted by a behaviour, delayed calls made with
 * Invoke, and tasks posted from other threads. The tests start the work, step the world by hand
 * with known frame times, and compare a journal or counter with the exact frame in which each
 * thing should happen. A routine runs at once up to its first wait and is then resumed from the
 * frame loop. Its life is tied to the game object of its host, so several tests deactivate or
 * destroy that object and look at what remains.
 */
#include "engine/objects/behaviour.h"
#include "engine/objects/test_recorder.h"
#include "engine/routines/main_thread_queue.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using engine::GameObject;
using engine::Routine;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Adds nothing to Behaviour; the tests only need a component that can host routines and delayed
// calls.
struct Host : engine::Behaviour {};

// Writes one entry per step and waits a frame after each, so n steps need the start and n further
// frames to reach "done". The journal is passed as a pointer, which is copied into the coroutine's
// frame; what it points to must outlive the routine.
Routine Count(Journal* journal, int steps) {
    for (int i = 0; i < steps; ++i) {
        journal->push_back("step" + std::to_string(i));
        co_await engine::NextFrame{};
    }
    journal->push_back("done");
}

} // namespace

TEST(Routine, FirstStepRunsInsideStartThenOneStepPerFrame) {
    // Declared before the world and therefore destroyed after it, so the journal is still there
    // while the world is torn down.
    Journal journal;
    engine::testing::World world;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    engine::Coroutine handle = host->StartCoroutine(Count(&journal, 2));
    EXPECT_THAT(journal, ElementsAre("step0"));
    EXPECT_TRUE(handle.IsRunning());
    world.Step();
    EXPECT_THAT(journal, ElementsAre("step0", "step1"));
    world.Step();
    EXPECT_THAT(journal, ElementsAre("step0", "step1", "done"));
    EXPECT_FALSE(handle.IsRunning());
    // A finished routine also leaves the scheduler; it is not just marked as ended.
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0);
}

TEST(Routine, StopsWhenObjectDeactivatedButNotWhenOnlyComponentDisabled) {
    Journal journal;
    engine::testing::World world;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    engine::Coroutine handle = host->StartCoroutine(Count(&journal, 100));

    host->SetEnabled(false);
    world.Step(2);
    // Three entries: step0 from the start and one for each of the two frames. The same number is
    // the baseline for the check after deactivation.
    EXPECT_EQ(journal.size(), 3u) << "a disabled behaviour's routine goes on";
    EXPECT_TRUE(handle.IsRunning());

    go->SetActive(false);
    // Switched on again before stepping, so an unchanged journal shows that the routine was ended
    // and not merely paused.
    go->SetActive(true);
    world.Step(2);
    EXPECT_EQ(journal.size(), 3u) << "deactivating the object ended it for good";
    EXPECT_FALSE(handle.IsRunning());

    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    engine::Coroutine childRoutine = child->AddComponent<Host>()->StartCoroutine(Count(&journal, 100));
    parent->SetActive(false);
    // Checked without a step in between: the deactivation ends the routine at once.
    EXPECT_FALSE(childRoutine.IsRunning()) << "an ancestor's deactivation counts too";
}

TEST(Routine, StartOnInactiveObjectIsRefused) {
    Journal journal;
    engine::testing::World world;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    go->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(Count(&journal, 1)));
    // Not even step0 was written, so the refusal comes before any of the routine's body runs.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "not active in the hierarchy"), 1);
}

TEST(Routine, EndsWithItsHostWithoutTouchingIt) {
    engine::testing::World world;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    // A coroutine lambda reaches its captures through the closure object and does not copy them
    // into its frame. This closure is a temporary, so StartCoroutine has to keep it for as long as
    // the routine lives.
    host->StartCoroutine([alive]() -> Routine {
        while (true) {
            ++*alive;
            co_await engine::NextFrame{};
        }
    });
    // Drops the test's own reference, so the number stays alive only through the routine. The weak
    // pointer watches it without holding it.
    alive.reset();
    world.Step(2);
    // One increment from the start and one from each of two frames.
    EXPECT_EQ(*watch.lock(), 3) << "the lambda and its captures live as long as the routine";
    engine::Object::Destroy(go);
    world.Step(2);
    EXPECT_TRUE(watch.expired()) << "the routine (and what it holds) went with its host";
}

TEST(Routine, NestedRoutineFinishesBeforeTheOuterGoesOn) {
    Journal journal;
    engine::testing::World world;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine([&]() -> Routine {
        journal.push_back("outer begins");
        co_await Count(&journal, 2);
        journal.push_back("outer ends");
    });
    // The inner routine's first step runs inside the outer's start, with no frame lost at the
    // co_await.
    EXPECT_THAT(journal, ElementsAre("outer begins", "step0"));
    world.Step(2);
    // The second frame writes both "done" and "outer ends": the outer goes on in the frame in
    // which the inner finishes.
    EXPECT_THAT(journal, ElementsAre("outer begins", "step0", "step1", "done", "outer ends"));
}

TEST(Routine, WaitsResumeAtTheirPlaceInTheFrame) {
    Journal journal;
    engine::testing::World world;
    GameObject* go = GameObject::Create("p");
    Recorder* recorder = go->AddComponent<Recorder>(&journal, true);
    // The first frame is run and its entries cleared, so the list below holds only what happens
    // after the routine starts.
    world.Step(1, 0.001);
    journal.clear();
    recorder->StartCoroutine([&]() -> Routine {
        co_await engine::WaitForEndOfFrame{};
        journal.push_back("end of frame");
        co_await engine::WaitForFixedUpdate{};
        journal.push_back("after fixed step");
        co_await engine::NextFrame{};
        journal.push_back("after update");
    });
    world.Step(1, 0.001);
    // Frames of 0.001 s are too short for a fixed step, and this one is long enough for one. The
    // routine resumes after FixedUpdate and then waits for NextFrame, which this frame's Update
    // does not satisfy; "after update" therefore appears in the third frame.
    world.Step(1, 0.02);
    world.Step(1, 0.001);
    EXPECT_THAT(journal,
                ElementsAre("p.Update", "p.LateUpdate", "end of frame", "p.FixedUpdate", "after fixed step",
                            "p.Update", "p.LateUpdate", "p.Update", "after update", "p.LateUpdate"))
        << "a routine resumed by a fixed step waits for the next frame's Update";
}

TEST(Routine, WaitForSecondsFollowsTimeScaleAndRealtimeDoesNot) {
    struct Case {
        float timeScale;
        bool realtime;
        int expectedFrames; // 60 fps frames until a 1 s wait ends
    };
    // At 60 frames a second, 1 s takes 60 frames; at scale 0.5 scaled time needs 120. Scale 0 is
    // tried with realtime only, because a scaled wait would not end.
    for (const Case& c :
         {Case{1.0f, false, 60}, Case{0.5f, false, 120}, Case{0.5f, true, 60}, Case{0.0f, true, 60}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.realtime ? " realtime" : " scaled"));
        engine::testing::World world;
        engine::Time::SetTimeScale(c.timeScale);
        Host* host = GameObject::Create("h")->AddComponent<Host>();
        bool finished = false;
        host->StartCoroutine([&]() -> Routine {
            if (c.realtime) {
                co_await engine::WaitForSecondsRealtime(1.0f);
            } else {
                co_await engine::WaitForSeconds(1.0f);
            }
            finished = true;
        });
        // Stops one frame short and then steps once more, so a wait that ends too early fails as
        // well as one that ends too late.
        world.Step(c.expectedFrames - 1);
        EXPECT_FALSE(finished);
        world.Step(1);
        EXPECT_TRUE(finished);
    }
}

TEST(Routine, WaitUntilAndWhileCheckOncePerFrame) {
    engine::testing::World world;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    int checks = 0;
    bool open = false;
    Journal journal;
    host->StartCoroutine([&]() -> Routine {
        // A condition that already holds does not suspend, so the next line runs inside
        // StartCoroutine.
        co_await engine::WaitUntil([&] { return true; });
        journal.push_back("until(true) did not wait");
        co_await engine::WaitUntil([&] {
            ++checks;
            return open;
        });
        journal.push_back("opened");
        co_await engine::WaitWhile([&] { return open; });
        journal.push_back("closed");
    });
    EXPECT_THAT(journal, ElementsAre("until(true) did not wait"));
    world.Step(3);
    EXPECT_EQ(checks, 4) << "once at the await, then once per frame";
    open = true;
    // Opening ends the first wait, but open is still true when WaitWhile begins, so closing needs
    // a step of its own.
    world.Step();
    open = false;
    world.Step();
    EXPECT_THAT(journal, ElementsAre("until(true) did not wait", "opened", "closed"));
}

TEST(Routine, StopFromInsideAndExceptionsEndOnlyThatRoutine) {
    engine::testing::World world;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    Journal journal;
    engine::Coroutine self;
    // The routine captures self by reference, and the handle is assigned only when StartCoroutine
    // returns. The wait before StopCoroutine makes sure it is set by the time it is used.
    self = host->StartCoroutine([&]() -> Routine {
        co_await engine::NextFrame{};
        host->StopCoroutine(self);
        // Stopping itself does not cut the routine off in mid-run; it ends at the next co_await,
        // so this entry is written and "never" is not.
        journal.push_back("still runs to the next suspension");
        co_await engine::NextFrame{};
        journal.push_back("never");
    });
    // The exception ends this routine and is logged with its text; it must not reach Step or the
    // routine started after it.
    host->StartCoroutine([&]() -> Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("lost clip");
    });
    engine::Coroutine survivor = host->StartCoroutine(Count(&journal, 100));
    world.Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "still runs to the next suspension"), 1);
    EXPECT_TRUE(survivor.IsRunning());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "lost clip"), 1);
}

TEST(Routine, AwaitsAnAsyncOperation) {
    struct Download : engine::AsyncOperation {
        // Lets the test decide when the operation completes, so the waiting frames before it can
        // be checked first.
        void Finish() { Complete(); }
    };
    engine::testing::World world;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    auto download = std::make_shared<Download>();
    bool resumed = false;
    host->StartCoroutine([&]() -> Routine {
        co_await download;
        resumed = true;
    });
    world.Step(3);
    EXPECT_FALSE(resumed);
    download->Finish();
    world.Step();
    EXPECT_TRUE(resumed);
}

TEST(Invoke, CallsByNameOnScaledTimeAndCancels) {
    engine::testing::World world;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    int shows = 0, ticks = 0;
    host->RegisterInvokable("Show", [&] { ++shows; });
    // This form brings its function along, while "Show" is looked up among the names registered
    // beforehand.
    host->Invoke(
        "Tick", [&] { ++ticks; }, 0.5f);
    host->Invoke("Show", 1.0f);
    EXPECT_TRUE(host->IsInvoking("Show"));

    go->SetActive(false); // delayed calls go on while inactive
    // After 0.6 s the 0.5 s Tick has run and the 1 s Show is still pending, so it can be
    // cancelled. The further 1.0 s would have passed its due time.
    world.StepSeconds(0.6);
    EXPECT_EQ(ticks, 1);
    host->CancelInvoke("Show");
    EXPECT_FALSE(host->IsInvoking("Show"));
    world.StepSeconds(1.0);
    EXPECT_EQ(shows, 0);

    engine::Time::SetTimeScale(0.0f);
    host->Invoke("Show", 0.1f);
    world.StepSeconds(1.0);
    EXPECT_EQ(shows, 0) << "scaled time stands still";
    engine::Time::SetTimeScale(1.0f);
    // The 0.1 s delay made no progress during the second at scale 0; it runs out within these 0.2
    // s.
    world.StepSeconds(0.2);
    EXPECT_EQ(shows, 1);
    world.ExpectNoErrors();
}

TEST(Invoke, RepeatsUntilCancelledAndEndsWithItsHost) {
    engine::testing::World world;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    int beats = 0;
    host->RegisterInvokable("Beat", [&] { ++beats; });
    host->InvokeRepeating("Beat", 0.25f, 0.25f);
    world.StepSeconds(1.01);
    // Due at 0.25, 0.5, 0.75 and 1.0 s. The extra 0.01 s keeps rounding from losing the fourth,
    // and the fifth would come at 1.25 s.
    EXPECT_EQ(beats, 4);
    engine::Object::Destroy(go);
    world.StepSeconds(1.0);
    EXPECT_EQ(beats, 4);

    Host* other = GameObject::Create("o")->AddComponent<Host>();
    other->Invoke("Missing", 0.1f);
    // Logged by the Invoke call itself, with no step in between, and not when the delay runs out.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no method 'Missing'"), 1);
}

TEST(MainThreadQueue, RunsWorkPostedFromOtherThreadsAtTheNextFrameInOrder) {
    engine::testing::World world;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            engine::MainThreadQueue::Post([&seen, i] { seen.push_back(i); });
    });
    // All hundred tasks are posted once the thread has been joined. They run later inside Step on
    // the test's thread, so the vector needs no lock.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs off the frame";
    world.Step();
    ASSERT_EQ(seen.size(), 100u);
    // The numbers were posted in rising order, so a sorted list means they ran in the order they
    // were posted.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    engine::MainThreadQueue::Post([] { throw std::runtime_error("callback failed"); });
    engine::MainThreadQueue::Post([&] { seen.push_back(-1); });
    world.Step();
    // Both tasks run in the one step, the throwing one first; the exception must not leave Step or
    // drop the rest of the queue.
    EXPECT_EQ(seen.back(), -1) << "a throwing task does not stop the next";
}
