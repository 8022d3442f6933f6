#pragma once

#include "engine/objects/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// The kinds of component that every-frame walks over the whole world pick out
// (the behaviours to skip when disabled, what the renderer draws). The class
// of each kind marks it in its constructor, so a walk tests a bit instead of
// paying for a dynamic_cast per component per frame.
enum class ComponentKind : std::uint8_t {
    Behaviour = 1 << 0,
    Renderer = 1 << 1,
    Camera = 1 << 2,
    Light = 1 << 3,
    TrailRenderer = 1 << 4,
    MeshFilter = 1 << 5,
    Canvas = 1 << 6,
};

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

    bool IsKind(ComponentKind kind) const { return (kinds & static_cast<std::uint8_t>(kind)) != 0; }

protected:
    Component() = default;
    void MarkKind(ComponentKind kind) { kinds |= static_cast<std::uint8_t>(kind); }

    // Helper for Clone overrides of copyable components: copies the fields of
    // the most-derived type; the copy belongs to no object until it is added.
    template <class Derived> static std::unique_ptr<Component> CloneAs(const Derived& self) {
        return std::unique_ptr<Component>(new Derived(self));
    }
    // Lets a derived class be copy-constructed for Clone: gets a fresh
    // identity and no owner.
    Component(const Component& other) : Object(), kinds(other.kinds) {}

private:
    friend class GameObject;
    friend class ObjectWorld;

    GameObject* owner = nullptr;
    std::uint8_t kinds = 0;
};

} // namespace engine
