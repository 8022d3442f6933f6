#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/testing/world.h"

#include "toolkit/pool/base_pooling.h"
#include "toolkit/pool/pooling_manager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Varnel::ObjectPool::BasePooling;
using Varnel::ObjectPool::ePoolKey;
using Varnel::ObjectPool::PoolAsset;
using Varnel::ObjectPool::PoolingManager;

class Label : public BasePooling {};

// A tap-result label: a root with the pooled component and two children, as
// the play's labels have (text and glow).
std::shared_ptr<const engine::Template> LabelTemplate() {
    return std::make_shared<engine::Template>("Label", [] {
        auto root = engine::GameObject::CreateDetached("Label");
        root->AddComponent<Label>();
        engine::GameObject::Create("Text", root->transform());
        engine::GameObject::Create("Glow", root->transform());
        return root;
    });
}

// One label taken from a warm pool, placed, and released by disabling it:
// what every tap of a song costs the pool.
void BM_PooledSpawnAndReturn(benchmark::State& state) {
    engine::testing::World world;
    auto asset = std::make_shared<PoolAsset>();
    asset->poolAsset.push_back({"TextStatus", ePoolKey::TextStatus, {LabelTemplate()}, 10});
    engine::GameObject* object = engine::GameObject::Create("PoolingManager");
    object->SetActive(false);
    auto* manager = object->AddComponent<PoolingManager>();
    manager->Serializers = asset;
    object->SetActive(true);
    for (auto _ : state) {
        BasePooling* label = manager->GetObject(ePoolKey::TextStatus, nullptr, {1.0f, 2.0f, 0.0f},
                                                engine::Vector3::zero(), engine::Quaternion(0, 0, 0, 0), 0);
        benchmark::DoNotOptimize(label);
        label->Disable();
    }
}
BENCHMARK(BM_PooledSpawnAndReturn)->Repetitions(5)->ReportAggregatesOnly(true);

// The same label made and destroyed each time instead: what the pool saves.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::testing::World world;
    const auto original = LabelTemplate();
    for (auto _ : state) {
        engine::GameObject* label = engine::Object::Instantiate(original);
        label->transform()->SetPosition({1.0f, 2.0f, 0.0f});
        benchmark::DoNotOptimize(label);
        engine::Object::DestroyImmediate(label);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
