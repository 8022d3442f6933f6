#include "engine/objects/behaviour.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using engine::Vector3;

// A level-sized track: pads (solid boxes), each carrying a small trigger
// box, spread along z.
void BuildTrack(int pads) {
    for (int i = 0; i < pads; ++i) {
        engine::GameObject* pad = engine::GameObject::Create("Pad");
        pad->transform()->SetPosition({std::sin(i * 0.3f) * 3.0f, 0.0f, i * 2.0f});
        pad->AddComponent<engine::BoxCollider>()->size = {1.5f, 0.2f, 1.5f};
        engine::GameObject* tap = engine::GameObject::Create("Tap", pad->transform());
        tap->transform()->SetLocalPosition({0.0f, 0.3f, 0.0f});
        auto* box = tap->AddComponent<engine::BoxCollider>();
        box->size = {0.3f, 0.3f, 0.3f};
        box->isTrigger = true;
    }
}

// A ball placed on its path by script at every fixed step, as the play does.
struct PathBall : engine::Behaviour {
    void FixedUpdate() override {
        const float z = step * 0.1f;
        transform()->SetPosition({std::sin(z * 0.15f) * 3.0f, 0.5f, z});
        GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 5.0f});
        ++step;
    }
    int step = 0;
};

engine::GameObject* AddBall() {
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->tag = "Ball";
    ball->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    ball->AddComponent<engine::Rigidbody>();
    ball->AddComponent<PathBall>();
    return ball;
}

// One fixed step (sync, Bullet step, write-back, trigger overlaps) of a track
// with a path-driven ball.
void BM_PhysicsStepOnTrack(benchmark::State& state) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    BuildTrack(static_cast<int>(state.range(0)));
    AddBall();
    world.Step(2, 0.02);
    for (auto _ : state)
        engine::PhysicsWorld::Step(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepOnTrack)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// A ray cast between steps, which first brings the query world up to date.
void BM_RaycastOnTrack(benchmark::State& state) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    BuildTrack(static_cast<int>(state.range(0)));
    world.Step(2, 0.02);
    engine::RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Physics::Raycast({0.0f, 5.0f, 10.0f}, Vector3::down(), hit));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastOnTrack)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
