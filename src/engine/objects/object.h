#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/objects/ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Template;
class Transform;

// Base of everything that lives in the object world (GameObjects and their
// components). It carries the identity that Ref handles check and the world's
// static operations. Objects are created through GameObject::Create and
// GameObject::AddComponent, never with new. Main thread only.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique among live objects and never reused within a run.
    int GetInstanceID() const { return instanceId; }

    // True once Destroy has been called; the object stays usable until the end
    // of the frame.
    bool IsDestroyScheduled() const { return isDestroyScheduled; }

    // Schedules object (a GameObject with all its children and components, or
    // one component) for destruction at the end of the current frame, or after
    // delaySec of scaled time. Its disable and destroy steps run then; from then
    // on every Ref to it tests false. A null object is ignored.
    static void Destroy(Object* object, float delaySec = 0.0f);
    template <class T> static void Destroy(const Ref<T>& ref, float delaySec = 0.0f) {
        Destroy(static_cast<Object*>(ref.Get()), delaySec);
    }
    // Destroys at once. For tests and tools; never call it on an object whose
    // callbacks are on the stack.
    static void DestroyImmediate(Object* object);

    // Creates a copy of a template under parent (or as a root of the active
    // scene when parent is null) and runs the creation and enable steps of the
    // whole new tree before returning. A null or failing template logs an error
    // and gives nullptr.
    static GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const std::shared_ptr<const Template>& original,
                                   Transform* parent = nullptr, bool worldPositionStays = false);
    static GameObject* Instantiate(const std::shared_ptr<const Template>& original, Vector3 position,
                                   Quaternion rotation, Transform* parent = nullptr);
    // Copies an existing object tree. Objects built from a template are rebuilt
    // from it; other trees copy names, tags, layers, activity, transforms and
    // every component that supports Clone (others are skipped with an error).
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // Copies the object that carries component and returns the matching
    // component of the copy.
    template <class T>
    requires(!std::is_base_of_v<GameObject, T> && std::is_base_of_v<Object, T>) static T* Instantiate(
        const T* component, Transform* parent = nullptr, bool worldPositionStays = false);

    // Moves a root object (or the root object of a component) into the
    // persistent set, which single scene loads leave alone. A non-root object
    // is left where it is, with a warning.
    static void DontDestroyOnLoad(Object* object);

protected:
    Object();
    // Makes every Ref to this object test false from now on. Destructors of
    // classes that own other objects call it first, so handles to a parent do
    // not resolve while its children are being torn down.
    void ReleaseIdentity();

private:
    friend class ObjectWorld;
    template <class T> friend class Ref;

    std::uint32_t registryIndex = 0;
    std::uint64_t registrySerial = 0;
    int instanceId = 0;
    bool isDestroyScheduled = false;
};

template <class T> void Ref<T>::Assign(T* target) {
    if (target == nullptr)
        return;
    const Object* object = target;
    index = object->registryIndex;
    serial = object->registrySerial;
}

template <class T> bool Ref<T>::IsDestroyScheduled() const {
    const T* target = Get();
    return target != nullptr && static_cast<const Object*>(target)->IsDestroyScheduled();
}

} // namespace engine
