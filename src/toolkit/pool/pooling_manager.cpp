/*
 * Hands out pooled objects by key and takes them back through their own disable step. GetObject
 * makes sure the key is registered, picks a variant, takes a free instance or makes one, then
 * activates, parents, places and initialises it. The way back runs from BasePooling::OnDeactivated
 * to PushToPooler, which finds the queue from the item's poolName and index. For one key, entry i
 * of dictPoolItem, DisPoolers and variantRotations belongs to the same variant, so the variants
 * must be stored before CreatePool sizes the rest.
 */
#include "toolkit/pool/pooling_manager.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"

#include "toolkit/pool/base_pooling.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

namespace Varnel::ObjectPool {

namespace {

// Separate from CollectionRandom(), so seeding that one does not fix the variant picks made here.
std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

std::string ObjectName(const engine::Component& component) {
    return component.gameObject() ? component.gameObject()->name : std::string("none");
}

bool IsZeroRotation(engine::Quaternion rotation) {
    // The all-zero default is no rotation at all; test it before asking for
    // Euler angles of something that is not a rotation.
    if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 0.0f)
        return true;
    // The identity rotation also has zero Euler angles, so passing it to GetObject selects the
    // template's own rotation.
    return rotation.eulerAngles() == engine::Vector3::zero();
}

// poolName follows poolNameString when the two disagree. False, logged, when
// the text names no key: such an object is not pooled.
bool CheckEnum(BasePooling& item) {
    if (ToString(item.poolName) == item.poolNameString)
        return true;
    std::optional<ePoolKey> key = ParsePoolKey(item.poolNameString);
    if (!key) {
        engine::Debug::LogError(
            fmt::format("PoolingManager: '{}' (object '{}') is not a pool key; the object is not pooled",
                        item.poolNameString, ObjectName(item)));
        return false;
    }
    item.poolName = *key;
    return true;
}

} // namespace

void PoolingManager::RegisterInstance() {
    SingletonComponent<PoolingManager>::RegisterInstance();
    // If the base step has scheduled this object for destruction, no pools are built under it.
    if (gameObject()->IsDestroyScheduled())
        return;
    UpdateKey();
    Setup();
    if (Serializers) {
        // Instances stay active during this loop, so no queue has a free one and each call makes a
        // new object. An amount of 10 with two variants makes 20. Releasing them one by one here
        // would hand the same instance out again and again.
        for (const PoolAssetItem& row : Serializers->poolAsset) {
            const int variants = static_cast<int>(row.ListPooling.size());
            for (int variant = 0; variant < variants; ++variant)
                for (int i = 0; i < row.amount; ++i)
                    GetObject(row.key, nullptr, engine::Vector3::zero(), engine::Vector3::zero(),
                              engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f), variant);
        }
    }
    // Releases the whole batch at once; each item's disable step puts it in its queue.
    DisableAllObject();
}

void PoolingManager::UpdateKey() {
    dictPoolItem.clear();
    if (!Serializers)
        return;
    // When a key appears in two rows, try_emplace keeps the variants of the first.
    for (const PoolAssetItem& row : Serializers->poolAsset)
        dictPoolItem.try_emplace(row.key, row.ListPooling);
}

void PoolingManager::Setup() {
    for (const auto& [key, variants] : dictPoolItem)
        CreatePool(key);
}

// Needs dictPoolItem[key] filled in, since its size sets the number of queues and rotation slots.
// It starts the key afresh, with empty queues and no known instances.
void PoolingManager::CreatePool(ePoolKey key) {
    DisPoolers[key] = std::vector<FreeQueue>(dictPoolItem[key].size());
    ListObj[key].clear();
    variantRotations[key].assign(dictPoolItem[key].size(), std::nullopt);
    engine::GameObject* parent = engine::GameObject::Create(ToString(key) + "Parent", transform());
    parent->transform()->SetPosition(engine::Vector3::zero());
    parentPoolers[key] = parent;
}

void PoolingManager::DisableAllObject() {
    for (const auto& [key, instances] : ListObj) {
        // Disable is virtual and may run code that calls GetObject, which can append to this same
        // list; walking a copy keeps the iteration valid.
        const std::vector<engine::Ref<BasePooling>> snapshot = instances;
        for (const engine::Ref<BasePooling>& ref : snapshot) {
            if (BasePooling* item = ref.Get()) {
                item->ResetToParrent();
                item->Disable();
            }
        }
    }
}

void PoolingManager::UpdatePoolAsset(ePoolKey filename) {
    // A key that fails to register is not remembered, so each later request reads the table and
    // logs the failure again.
    if (!dictPoolItem.contains(filename))
        ReSetup(filename);
}

bool PoolingManager::ReSetup(ePoolKey filename) {
    const std::string name = ToString(filename);
    std::optional<PoolingTable> table = PoolingTable::Load();
    if (!table) {
        engine::Debug::LogError(fmt::format(
            "PoolingManager: no \"PoolingTable\" resource to find '{}' in; nothing pooled", name));
        return false;
    }
    const auto row = std::find_if(table->Serializers.begin(), table->Serializers.end(),
                                  [&](const PoolSerializer& s) { return s.key == name; });
    if (row == table->Serializers.end()) {
        engine::Debug::LogError(fmt::format(
            "PoolingManager: no pool for '{}' (no row in the pool asset or \"PoolingTable\"); nothing pooled",
            name));
        return false;
    }
    // Collected locally and stored only once every path has loaded, so a failure leaves the key
    // unregistered instead of holding part of its variants. Path order becomes the variant index.
    std::vector<std::shared_ptr<const engine::Template>> variants;
    for (const std::string& path : row->ItemPooling.resourcePaths) {
        std::shared_ptr<const engine::Template> variant = engine::Resources::LoadTemplate(path);
        if (!variant) {
            engine::Debug::LogError(fmt::format(
                "PoolingManager: pool '{}' names template '{}', which does not load; nothing pooled", name,
                path));
            return false;
        }
        variants.push_back(std::move(variant));
    }
    dictPoolItem[filename] = std::move(variants);
    CreatePool(filename);
    return true;
}

BasePooling* PoolingManager::GetObject(ePoolKey objectName, engine::Transform* parent,
                                       engine::Vector3 position, engine::Vector3 scale,
                                       engine::Quaternion rotation, int index) {
    UpdatePoolAsset(objectName);
    const auto found = dictPoolItem.find(objectName);
    if (found == dictPoolItem.end() || found->second.empty())
        return nullptr;
    const int variants = static_cast<int>(found->second.size());
    int variant = index;
    if (index == -1)
        variant = std::uniform_int_distribution<int>(0, variants - 1)(Random());
    // With two variants, indices 0 and 1 pass, while 2 or -2 is refused; -1 has already been
    // replaced by a random pick.
    if (variant < 0 || variant >= variants) {
        engine::Debug::LogError(
            fmt::format("PoolingManager: pool '{}' has {} variant(s), no variant {}; nothing "
                        "handed out",
                        ToString(objectName), variants, index));
        return nullptr;
    }

    BasePooling* item = TakeFree(objectName, variant);
    if (item == nullptr)
        item = MakeInstance(objectName, variant);
    if (item == nullptr)
        return nullptr;
    // MakeInstance lists what it makes, but an object made elsewhere can reach a queue through its
    // own disable step. It is listed here on its first hand-out, so DisableAllObject finds it too.
    std::vector<engine::Ref<BasePooling>>& instances = ListObj[objectName];
    if (std::find(instances.begin(), instances.end(), item) == instances.end())
        instances.emplace_back(item);

    engine::Ref<BasePooling> ref(item);
    // Cleared before activation; otherwise OnActivated would take this for an outside enable and
    // search the queue the item has already left.
    item->SetIsInPool(false);
    item->gameObject()->SetActive(true);
    if (!ref) // destroyed by its own enable step
        return nullptr;

    if (parent != nullptr) {
        item->transform()->SetParent(parent, true);
        // Under a hidden parent its disable step has queued it again, yet it
        // is the caller's now: take it back out so it is not handed out twice.
        if (item->IsInPool())
            OutThePooler(item);
    } else if (!item->gameObject()->activeInHierarchy()) {
        // It was released under some other object that is hidden now: take it
        // home and look once more.
        item->ResetToParrent();
        if (!item->gameObject()->activeInHierarchy()) {
            engine::Debug::LogError(
                fmt::format("PoolingManager: pool '{}' sits under an inactive object; nothing handed out",
                            ToString(objectName)));
            // The item is already inactive in the hierarchy, so switching it off brings no disable
            // step to queue it; the push below does that by hand.
            item->gameObject()->SetActive(false);
            PushToPooler(item);
            return nullptr;
        }
    }

    engine::Transform* t = item->transform();
    // Placed after parenting, so the new parent cannot shift the final position.
    t->SetPosition(position);
    // Only a scale of zero on all three axes becomes one; (0, 1, 1) is applied as given.
    t->SetLocalScale(scale == engine::Vector3::zero() ? engine::Vector3::one() : scale);
    t->SetRotation(IsZeroRotation(rotation)
                       ? variantRotations[objectName][variant].value_or(engine::Quaternion::identity())
                       : rotation);
    // Runs last, so an override sees the final parent and placement. The result is read through
    // ref again because an override may destroy the object.
    item->Init({});
    return ref.Get();
}

// Expects a registered key and a variant already checked by GetObject, as neither is checked here.
// The returned item still carries its in-pool flag, which GetObject clears.
BasePooling* PoolingManager::TakeFree(ePoolKey key, int variant) {
    FreeQueue& queue = DisPoolers[key][variant];
    while (!queue.empty()) {
        engine::Ref<BasePooling> ref = queue.front();
        queue.pop_front();
        // An instance destroyed while free (or about to be, at the end of this
        // frame) is dropped from the queue.
        BasePooling* item = ref.Get();
        if (item != nullptr && !item->IsDestroyScheduled() && !item->gameObject()->IsDestroyScheduled())
            return item;
    }
    return nullptr;
}

BasePooling* PoolingManager::MakeInstance(ePoolKey key, int variant) {
    // Like TakeFree, relies on GetObject having checked key and variant.
    const std::shared_ptr<const engine::Template>& original = dictPoolItem[key][variant];
    engine::GameObject* keyParent = parentPoolers[key].Get();
    if (keyParent == nullptr) {
        engine::Debug::LogError(fmt::format(
            "PoolingManager: the parent object of pool '{}' is gone; nothing handed out", ToString(key)));
        return nullptr;
    }
    engine::GameObject* object = engine::Object::Instantiate(original, keyParent->transform());
    if (object == nullptr)
        return nullptr;
    auto* item = object->GetComponent<BasePooling>();
    if (item == nullptr) {
        engine::Debug::LogError(fmt::format("PoolingManager: template '{}' of pool '{}' has no pooled "
                                            "component on its root; instance dropped",
                                            original->name(), ToString(key)));
        engine::Object::Destroy(object);
        return nullptr;
    }
    // Read from the first instance before GetObject turns it, so it is the template's rotation and
    // not a caller's.
    std::optional<engine::Quaternion>& rotation = variantRotations[key][variant];
    if (!rotation)
        rotation = object->transform()->localRotation();
    // These fields are the item's way home: PushToPooler finds its queue from them, so changing
    // poolNameString or index later sends it to another queue. They replace whatever the template
    // carried.
    item->poolName = key;
    item->poolNameString = ToString(key);
    item->index = variant;
    item->SetParrentTrans(keyParent->transform());
    ListObj[key].emplace_back(item);
    return item;
}

PoolingManager::FreeQueue* PoolingManager::QueueOf(BasePooling& item) {
    // Uses find, since operator[] would add an empty entry for a key that failed to register.
    const auto pools = DisPoolers.find(item.poolName);
    if (pools == DisPoolers.end())
        return nullptr; // UpdatePoolAsset has logged why
    if (item.index < 0 || static_cast<std::size_t>(item.index) >= pools->second.size()) {
        engine::Debug::LogError(
            fmt::format("PoolingManager: object '{}' claims variant {} of pool '{}', which has "
                        "{}; the object is not pooled",
                        ObjectName(item), item.index, ToString(item.poolName), pools->second.size()));
        return nullptr;
    }
    return &pools->second[static_cast<std::size_t>(item.index)];
}

void PoolingManager::PushToPooler(BasePooling* item) {
    if (item == nullptr || !CheckEnum(*item))
        return;
    // An object that was not made here can be the first of its key to arrive, so the pool may have
    // to be registered now.
    UpdatePoolAsset(item->poolName);
    if (FreeQueue* queue = QueueOf(*item)) {
        // No search for an earlier entry is made, so this must run once per release; a second
        // entry would let the item be handed out twice.
        queue->emplace_back(item);
        item->SetIsInPool(true);
    }
}

void PoolingManager::OutThePooler(BasePooling* item) {
    if (item == nullptr || !CheckEnum(*item))
        return;
    UpdatePoolAsset(item->poolName);
    FreeQueue* queue = QueueOf(*item);
    if (queue == nullptr)
        return;
    // One turn from the front: the entries before the item go to the back,
    // the item leaves. Not found: a full turn restores the order.
    const std::size_t count = queue->size();
    // With items 1 2 3 4 queued, taking out 3 moves 1 and 2 to the back and leaves 4 1 2. The
    // count is fixed beforehand because the queue changes during the turn.
    for (std::size_t i = 0; i < count; ++i) {
        engine::Ref<BasePooling> entry = queue->front();
        queue->pop_front();
        if (entry == item) {
            item->SetIsInPool(false);
            return;
        }
        queue->push_back(entry);
    }
}

} // namespace Varnel::ObjectPool
