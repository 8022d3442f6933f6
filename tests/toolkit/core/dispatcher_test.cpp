/*
 * Checks that work handed to the dispatcher waits for the next frame and then runs on the main
 * thread. Actions are queued with BeginInvoke, and stepping the world runs them.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "toolkit/core/dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;
using Varnel::Dispatcher;

TEST(Dispatcher, ActionsFromOtherThreadsRunOnTheMainThreadInOrder) {
    engine::testing::World world;
    Dispatcher* dispatcher = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    ASSERT_EQ(Dispatcher::Current(), dispatcher);

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran; // touched by the actions only, on the main thread
    bool allOnMain = true;
    constexpr int kThreads = 4;
    constexpr int kActions = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kActions; ++i) {
                // The thread and action numbers are copied, because the action runs after the
                // worker and its lambda have finished.
                dispatcher->BeginInvoke([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    ran.emplace_back(t, i);
                });
            }
        });
    }
    // Joining first means that all 800 actions are queued before the frame that has to run them.
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_TRUE(ran.empty());
    world.Step();

    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kActions));
    EXPECT_TRUE(allOnMain);
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : ran) {
        // Threads may interleave freely, but the actions of one thread must keep their order: its
        // numbers have to come as 0, 1, 2 and so on.
        EXPECT_EQ(i, next[t]++);
    }
    world.ExpectNoErrors();
}

TEST(Dispatcher, AFailingActionDoesNotStopTheBatch) {
    engine::testing::World world;
    Dispatcher* dispatcher = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    int ran = 0;
    dispatcher->BeginInvoke([&] { ++ran; });
    dispatcher->BeginInvoke([] { throw std::runtime_error("lost connection"); });
    dispatcher->BeginInvoke([&] { ++ran; });
    world.Step();
    // The action after the throwing one ran as well, in the same frame.
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "lost connection"), 1);
}

TEST(Dispatcher, ANewDispatcherReplacesTheCurrentOne) {
    engine::testing::World world;
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<Dispatcher> first = GameObject::Create("First")->AddComponent<Dispatcher>();
    engine::Ref<GameObject> firstObject = first->gameObject();
    Dispatcher* second = GameObject::Create("Second")->AddComponent<Dispatcher>();
    EXPECT_EQ(Dispatcher::Current(), second);
    world.Step();
    // The newer dispatcher takes over at once. After a frame the older component is gone, while
    // the game object that carried it stays.
    EXPECT_FALSE(first);
    EXPECT_TRUE(firstObject);
    world.ExpectNoErrors();
}

} // namespace
