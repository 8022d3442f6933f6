#pragma once

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/objects/transform.h"
#include "engine/scenes/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class Template;
struct SceneData;

// A node of the object world. It owns its Transform, its other components and
// its children. A root belongs to a scene; a tree built by a template builder
// (CreateDetached) belongs to none until Instantiate places it, and until then
// runs no lifecycle step at all.
//
// Activity: activeSelf is the object's own switch; activeInHierarchy is true
// when it and every ancestor are active and the tree is in a loaded scene.
class Component;
namespace detail {
void VisitWorldComponents(bool includeInactive, const std::function<bool(Component*)>& visit);
} // namespace detail

// Only objects active in the hierarchy get Awake/OnEnable/Update and friends.
class GameObject final : public Object {
public:
    // A new object under parent, or a root of the active scene (of the scene
    // being built, inside a scene builder). Its creation and enable steps run
    // as components are added. Returns a borrowed pointer: keep a Ref.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same, with a derived transform type (e.g. a RectTransform).
    template <class TTransform>
    requires std::is_base_of_v<Transform, TTransform>
    static GameObject* Create(std::string name, Transform* parent = nullptr) {
        return Place(
            std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<TTransform>())),
            parent);
    }
    // The root of a tree that is not in any scene yet: what template builders
    // return. Children are added with Create(name, root->transform()).
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");
    template <class TTransform>
    requires std::is_base_of_v<Transform, TTransform>
    static std::unique_ptr<GameObject> CreateDetached(std::string name) {
        return std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<TTransform>()));
    }

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const;
    // Runs the enable or disable steps, synchronously and in tree order, of
    // every object of this subtree whose activeInHierarchy changes. Safe to call
    // from inside those steps.
    void SetActive(bool value);
    bool CompareTag(std::string_view otherTag) const { return tag == otherTag; }

    Transform* transform() const { return transformComponent; }
    // The scene of this object's root: invalid for a detached tree; the
    // persistent set reports the name "DontDestroyOnLoad".
    Scene scene() const;
    GameObject* parentObject() const { return parent; }

    // Creates a component of type T (constructed from args) on this object.
    // When the object is active in the hierarchy, a Behaviour's Awake and (if
    // enabled) OnEnable run before this returns. Returns a borrowed pointer.
    template <class T, class... Args>
    requires(std::is_base_of_v<Component, T> &&
             !std::is_base_of_v<Transform, T>) T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Adds a component made elsewhere (e.g. by Clone). Same steps as AddComponent.
    Component* AttachComponent(std::unique_ptr<Component> component);

    // The first component of type T on this object (the Transform included), or nullptr.
    template <class T> T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    // The first component of a kind (see ComponentKind), as the class that
    // marks it: a bit test per component, for lookups made every frame.
    template <class T> T* GetComponentOfKind(ComponentKind kind) const {
        for (const auto& c : components)
            if (c->IsKind(kind))
                return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T> bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        return found;
    }
    // Depth first from this object; objects inactive in the hierarchy are
    // skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitTree(includeInactive, [&](const GameObject& go) {
            for (const auto& c : go.components)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    found.push_back(t);
            return true;
        });
        return found;
    }
    // This object, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go != nullptr; go = go->parent)
            if (includeInactive || go->activeInHierarchy())
                if (T* t = go->GetComponent<T>())
                    return t;
        return nullptr;
    }

    int componentCount() const { return static_cast<int>(components.size()); }
    // Component at index (0 is the Transform), nullptr when out of range.
    Component* GetComponentAt(int index) const;
    int childCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChildObject(int index) const;

    // First object active in the hierarchy with this name (root-first search of
    // the loaded scenes and the persistent set), or nullptr.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Calls visit for this object and its descendants in tree order until it
    // returns false; with includeInactive false, inactive subtrees are skipped.
    void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    // The template this tree was built from (set on its root), or nullptr.
    const std::shared_ptr<const Template>& sourceTemplate() const { return builtFrom; }

private:
    friend class ObjectWorld;
    friend class Transform;
    friend class Object;
    // VisitTree's walk for any callable, so that walks made every frame call
    // their visitor directly (defined in the source).
    template <class Visit> void WalkTree(bool includeInactive, Visit&& visit) const;
    friend void detail::VisitWorldComponents(bool includeInactive,
                                             const std::function<bool(Component*)>& visit);

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* Place(std::unique_ptr<GameObject> object, Transform* parent);

    std::vector<std::unique_ptr<Component>> components; // [0] is the Transform
    std::vector<std::unique_ptr<GameObject>> children;  // sibling order
    Transform* transformComponent = nullptr;
    GameObject* parent = nullptr;
    SceneData* sceneData = nullptr; // roots only
    std::shared_ptr<const Template> builtFrom;
    bool isActiveSelf = true;
    bool isActivated = false; // the enable steps have run for the current activity
    bool isBeingDestroyed = false;
};

// Forwarding from components.
template <class T> T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}
template <class T> bool Component::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return owner ? owner->GetComponents<T>() : std::vector<T*>{};
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner ? owner->GetComponentInParent<T>(includeInactive) : nullptr;
}

namespace detail {
// Walks the loaded scenes (in load order), then the persistent set, visiting
// components of objects active in the hierarchy (all objects with
// includeInactive) in tree order; a disabled Behaviour is skipped unless
// includeInactive. Stops when visit returns false.
void VisitWorldComponents(bool includeInactive, const std::function<bool(Component*)>& visit);
// The component at the same place in copy as component is in its own tree.
Component* MatchingComponent(const Component* component, GameObject* copy);
} // namespace detail

// The first component of type T that is active and enabled, in the loaded
// scenes and then the persistent set; nullptr when there is none.
template <class T> T* FindFirstActive() {
    T* found = nullptr;
    detail::VisitWorldComponents(false, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::VisitWorldComponents(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    detail::VisitWorldComponents(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c))
            found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
requires(!std::is_base_of_v<GameObject, T> &&
         std::is_base_of_v<Object, T>) T* Object::Instantiate(const T* component, Transform* parent,
                                                              bool worldPositionStays) {
    if (component == nullptr)
        return static_cast<T*>(detail::MatchingComponent(nullptr, nullptr));
    GameObject* copy = Instantiate(component->gameObject(), parent, worldPositionStays);
    return dynamic_cast<T*>(detail::MatchingComponent(component, copy));
}

} // namespace engine
