#include "engine/loop/player_loop.h"
#include "engine/objects/behaviour.h"
#include "engine/routines/routine.h"
#include "engine/testing/world.h"

#include <benchmark/benchmark.h>

namespace {

struct Idle : engine::Behaviour {
    void Update() override {}
};

struct Waiter : engine::Behaviour {};

engine::Routine WaitForever() {
    while (true)
        co_await engine::NextFrame{};
}

// One frame over many active behaviours whose Update does nothing: the cost
// of the frame loop itself.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    engine::testing::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("idle")->AddComponent<Idle>();
    world.Step(); // runs every Start
    for (auto _ : state)
        world.Step(1, 0.001);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame resuming many routines that each wait for the next frame.
void BM_FrameResumingWaitingRoutines(benchmark::State& state) {
    engine::testing::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("waiter")->AddComponent<Waiter>()->StartCoroutine(WaitForever());
    world.Step();
    for (auto _ : state)
        world.Step(1, 0.001);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameResumingWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
