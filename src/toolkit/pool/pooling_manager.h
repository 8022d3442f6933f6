#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"
#include "toolkit/pool/e_pool_key.h"
#include "toolkit/pool/pool_asset.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Template;
class Transform;
} // namespace engine

namespace Varnel::ObjectPool {

class BasePooling;

// The scene's object pools, by key. Each key has one or more template
// variants and each variant a first-in first-out queue of free instances.
// Pools never shrink and the manager never destroys an instance; a request
// that finds its queue empty makes one more. Main thread only.
class PoolingManager : public SingletonComponent<PoolingManager> {
public:
    using FreeQueue = std::deque<engine::Ref<BasePooling>>;

    // Set before the component is created (on an inactive object or in a
    // template): its rows are registered and filled in advance at creation.
    std::shared_ptr<PoolAsset> Serializers;
    std::map<ePoolKey, std::vector<std::shared_ptr<const engine::Template>>> dictPoolItem;
    std::map<ePoolKey, std::vector<FreeQueue>> DisPoolers;
    std::map<ePoolKey, std::vector<engine::Ref<BasePooling>>> ListObj;
    std::map<ePoolKey, engine::Ref<engine::GameObject>> parentPoolers;

    void RegisterInstance() override;

    // An active instance of the key: of variant index, or a random variant
    // for -1. It is placed at position (world), under parent when given
    // (keeping its world position first), scaled by scale (one for zero) and
    // turned to rotation (the template's own rotation when its Euler angles
    // are zero, as for the all-zero default). None, logged, when the key
    // cannot be set up or index names no variant.
    BasePooling* GetObject(ePoolKey objectName, engine::Transform* parent = nullptr,
                           engine::Vector3 position = engine::Vector3::zero(),
                           engine::Vector3 scale = engine::Vector3::zero(),
                           engine::Quaternion rotation = engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f),
                           int index = -1);

    // The item was just disabled: it joins the back of its variant's queue.
    void PushToPooler(BasePooling* item);
    // The item was enabled by other code while free: it leaves its queue.
    void OutThePooler(BasePooling* item);
    // Registers a key from "PoolingTable" the first time it is met.
    void UpdatePoolAsset(ePoolKey filename);

    void UpdateKey();
    void Setup();
    void DisableAllObject();

private:
    bool ReSetup(ePoolKey filename);
    void CreatePool(ePoolKey key);
    BasePooling* MakeInstance(ePoolKey key, int variant);
    BasePooling* TakeFree(ePoolKey key, int variant);
    // The queue of item's variant; nullptr (logged) when its key fields
    // name no registered pool or variant.
    FreeQueue* QueueOf(BasePooling& item);

    // Each variant's own rotation, read from its first instance.
    std::map<ePoolKey, std::vector<std::optional<engine::Quaternion>>> variantRotations;
};

} // namespace Varnel::ObjectPool
