#pragma once

#include "engine/objects/object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Something attached to a GameObject. The GameObject owns it; it is created by
// GameObject::AddComponent and lives until it or its object is destroyed.
// Plain components have no lifecycle; derive from Behaviour for one.
class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    // The owning object's tag and name.
    const std::string& tag() const;
    const std::string& name() const;
    bool CompareTag(const std::string& otherTag) const;

    // Forwarded to the owning GameObject (see there).
    template <class T> T* GetComponent() const;
    template <class T> bool TryGetComponent(T*& out) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // A copy of this component for Object::Instantiate of a tree that was not
    // built from a template. The default cannot copy and returns nullptr;
    // components that are plain data override it (see CloneAs below).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    Component() = default;

    // Helper for Clone overrides of copyable components: copies the fields of
    // the most-derived type; the copy belongs to no object until it is added.
    template <class Derived> static std::unique_ptr<Component> CloneAs(const Derived& self) {
        return std::unique_ptr<Component>(new Derived(self));
    }
    // Lets a derived class be copy-constructed for Clone: gets a fresh
    // identity and no owner.
    Component(const Component&) : Object() {}

private:
    friend class GameObject;
    friend class ObjectWorld;

    GameObject* owner = nullptr;
};

} // namespace engine
