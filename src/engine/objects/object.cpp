/*
 * Gives each Object its registry slot and implements destroying and copying. Construction takes a
 * slot index and a fresh serial, which together identify the object. Each Instantiate overload for
 * templates and objects first gets a detached tree, from a template's Build or from CopyTree, and
 * sets it up while no lifecycle step can run. PlaceTree then attaches it and refreshes activity; a
 * null tree comes back as nullptr.
 */
#include "engine/objects/object.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object_world.h"
#include "engine/objects/template.h"

#include <vector>

namespace engine {

namespace {

// nextSerial starts at 1 because 0 marks a released identity. slots does not shrink: its size is
// liveCount plus the number of freeSlots.
struct RegistryState {
    std::vector<ObjectRegistry::Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
    std::uint32_t liveCount = 0;
    int nextInstanceId = 1;
};

RegistryState& Registry() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static RegistryState& state = *new RegistryState;
    return state;
}

} // namespace

// Register can grow the vector and move its array, so fetch this pointer again after creating an
// object.
const ObjectRegistry::Slot* ObjectRegistry::Data() {
    return Registry().slots.data();
}

std::uint32_t ObjectRegistry::Size() {
    return static_cast<std::uint32_t>(Registry().slots.size());
}

std::uint32_t ObjectRegistry::LiveCount() {
    return Registry().liveCount;
}

void ObjectRegistry::Register(Object* object, std::uint32_t& index, std::uint64_t& serial) {
    RegistryState& r = Registry();
    // The last freed slot is reused first. If the object at index 0 with serial 1 is released, the
    // next one takes index 0 with serial 2, so a handle holding 0 and 1 no longer matches.
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    serial = r.nextSerial++;
    r.slots[index] = Slot{object, serial};
    ++r.liveCount;
}

void ObjectRegistry::Unregister(std::uint32_t index) {
    RegistryState& r = Registry();
    if (index >= r.slots.size() || r.slots[index].object == nullptr)
        return;
    // The serial stays in the slot until reuse overwrites it, so stale
    // handles keep failing the serial check.
    r.slots[index].object = nullptr;
    r.slots[index].serial = 0;
    r.freeSlots.push_back(index);
    --r.liveCount;
}

Object::Object() {
    ObjectRegistry::Register(this, registryIndex, registrySerial);
    instanceId = Registry().nextInstanceId++;
}

Object::~Object() {
    ReleaseIdentity();
}

void Object::ReleaseIdentity() {
    // Makes a second call do nothing: ~GameObject releases early, and by the time ~Object runs the
    // slot may belong to a new object, which must not be unregistered.
    if (registrySerial == 0)
        return;
    ObjectRegistry::Unregister(registryIndex);
    registrySerial = 0;
}

void Object::Destroy(Object* object, float delaySec) {
    ObjectWorld::ScheduleDestroy(object, delaySec);
}

void Object::DestroyImmediate(Object* object) {
    ObjectWorld::DestroyNow(object);
}

namespace {

// Places a detached tree and runs its creation steps.
GameObject* PlaceTree(std::unique_ptr<GameObject> root, Transform* parent, bool worldPositionStays) {
    if (!root)
        return nullptr;
    GameObject* raw = root.get();
    Transform* t = raw->transform();
    // A detached root has no parent, so its local pose is its world pose; it is read before
    // attaching and written back as a world pose. Under an unrotated, unscaled parent at x = 2, a
    // tree at x = 5 stays at 5 in the world; without worldPositionStays it keeps 5 as its local
    // value and lands at 7.
    const Vector3 localPosition = t->localPosition();
    const Quaternion localRotation = t->localRotation();
    if (parent != nullptr && parent->gameObject() != nullptr) {
        ObjectWorld::AttachChild(std::move(root), parent->gameObject());
        if (worldPositionStays)
            t->SetPositionAndRotation(localPosition, localRotation);
        t->NotifyPlaced();
    } else {
        ObjectWorld::AttachRoot(std::move(root), ObjectWorld::CreationScene());
    }
    ObjectWorld::RefreshActivity(raw);
    return raw;
}

// A copy of a tree that was not built from a template: structure, activity,
// local transforms and every component that can clone itself.
std::unique_ptr<GameObject> CopyTree(const GameObject& original) {
    std::unique_ptr<Component> transformCopy = original.transform()->Clone();
    std::unique_ptr<Transform> transform(dynamic_cast<Transform*>(transformCopy.get()));
    if (transform) {
        // Both pointers hold the same transform here, so one must let go or it would be deleted
        // twice. If the cast failed, transformCopy still owns whatever Clone returned.
        transformCopy.release();
    } else {
        Debug::LogError("Objects: the " + ObjectWorld::TypeName(original.transform()) + " of '" +
                        original.name + "' cannot be copied; the copy gets a plain Transform");
        transform = std::make_unique<Transform>();
        transform->SetLocalPosition(original.transform()->localPosition());
        transform->SetLocalRotation(original.transform()->localRotation());
        transform->SetLocalScale(original.transform()->localScale());
    }
    std::unique_ptr<GameObject> copy = ObjectWorld::NewDetached(original.name, std::move(transform));
    copy->tag = original.tag;
    copy->layer = original.layer;
    // The copy is in no scene yet, so this records the switch without running enable steps.
    copy->SetActive(original.activeSelf());
    // Starts at 1 because the Transform at index 0 was copied above. A component left out moves
    // later ones down an index.
    for (int i = 1; i < original.componentCount(); ++i) {
        const Component* component = original.GetComponentAt(i);
        std::unique_ptr<Component> clone = component->Clone();
        if (!clone) {
            Debug::LogError("Objects: component " + ObjectWorld::TypeName(component) + " of '" +
                            original.name + "' cannot be copied; left out of the copy");
            continue;
        }
        copy->AttachComponent(std::move(clone));
    }
    for (int i = 0; i < original.childCount(); ++i) {
        // Recurses into CopyTree, not CopyForInstantiate, so a child that came from a template is
        // cloned component by component instead of being rebuilt.
        std::unique_ptr<GameObject> child = CopyTree(*original.GetChildObject(i));
        ObjectWorld::AttachChild(std::move(child), copy.get());
    }
    return copy;
}

} // namespace

GameObject* Object::Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    return PlaceTree(original.Build(), parent, worldPositionStays);
}

GameObject* Object::Instantiate(const std::shared_ptr<const Template>& original, Transform* parent,
                                bool worldPositionStays) {
    if (!original) {
        Debug::LogError("Objects: Instantiate of a missing template; nothing created");
        return nullptr;
    }
    std::unique_ptr<GameObject> root = original->Build();
    if (root)
        ObjectWorld::SetSourceTemplate(root.get(), original);
    return PlaceTree(std::move(root), parent, worldPositionStays);
}

GameObject* Object::Instantiate(const std::shared_ptr<const Template>& original, Vector3 position,
                                Quaternion rotation, Transform* parent) {
    if (!original) {
        Debug::LogError("Objects: Instantiate of a missing template; nothing created");
        return nullptr;
    }
    std::unique_ptr<GameObject> root = original->Build();
    if (!root)
        return nullptr;
    ObjectWorld::SetSourceTemplate(root.get(), original);
    // Passing true below makes PlaceTree keep this as the world pose, even under a parent.
    root->transform()->SetLocalPositionAndRotation(position, rotation);
    return PlaceTree(std::move(root), parent, true);
}

namespace {

// A detached copy of original, rebuilt from its template when it has one.
std::unique_ptr<GameObject> CopyForInstantiate(const GameObject* original) {
    if (original == nullptr) {
        Debug::LogError("Objects: Instantiate of a null object; nothing created");
        return nullptr;
    }
    if (!original->sourceTemplate())
        return CopyTree(*original);
    // A rebuild starts from the template's state. Only the root's name, tag, layer, active switch
    // and local transform are carried over, so later changes to the original's components or
    // children are not in the copy.
    std::unique_ptr<GameObject> copy = original->sourceTemplate()->Build();
    if (!copy)
        return nullptr;
    ObjectWorld::SetSourceTemplate(copy.get(), original->sourceTemplate());
    copy->name = original->name;
    copy->tag = original->tag;
    copy->layer = original->layer;
    copy->SetActive(original->activeSelf());
    Transform* t = copy->transform();
    t->SetLocalPositionAndRotation(original->transform()->localPosition(),
                                   original->transform()->localRotation());
    t->SetLocalScale(original->transform()->localScale());
    return copy;
}

} // namespace

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    std::unique_ptr<GameObject> copy = CopyForInstantiate(original);
    // A null original gives a null copy, so original is not dereferenced below. Scale is not
    // converted: the copy keeps the original's local scale. With worldPositionStays false the
    // local pose is kept too, relative to the new parent.
    if (copy && worldPositionStays) {
        // The copy starts where the original is in the world.
        copy->transform()->SetLocalPositionAndRotation(original->transform()->position(),
                                                       original->transform()->rotation());
    }
    return PlaceTree(std::move(copy), parent, worldPositionStays);
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    std::unique_ptr<GameObject> copy = CopyForInstantiate(original);
    if (copy)
        copy->transform()->SetLocalPositionAndRotation(position, rotation);
    return PlaceTree(std::move(copy), parent, true);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr)
        return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (go == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object))
            go = component->gameObject();
    }
    if (go == nullptr)
        return;
    // Checked before sceneData, which only roots carry: a child would otherwise be reported as a
    // template build.
    if (go->parentObject() != nullptr) {
        Debug::LogWarning("Objects: DontDestroyOnLoad needs a root object, '" + go->name +
                          "' has a parent; left in its scene");
        return;
    }
    SceneData* persistent = ObjectWorld::PersistentScene();
    if (go->sceneData == persistent)
        return;
    if (go->sceneData == nullptr) {
        Debug::LogWarning("Objects: DontDestroyOnLoad on '" + go->name +
                          "', which is not in a scene (a template build); ignored");
        return;
    }
    // Detach hands back ownership, which keeps the tree alive between the two scenes. Activity is
    // worked out again last because it depends on the root's scene.
    std::unique_ptr<GameObject> owned = ObjectWorld::Detach(go);
    ObjectWorld::AttachRoot(std::move(owned), persistent);
    ObjectWorld::RefreshActivity(go);
}

} // namespace engine
