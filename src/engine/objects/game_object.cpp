/*
 * Builds GameObjects, tells whether one is active and searches the world. Create passes through
 * Place, which hands ownership to a parent or scene and only then refreshes activity, so lifecycle
 * steps see a linked object. Searches by name or tag and component visits all run on WalkTree,
 * through the loaded scenes first and the persistent set last. A visitor returns false to stop,
 * and the loops above it pass that on.
 */
#include "engine/objects/game_object.h"

#include "engine/core/log.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/object_world.h"
#include "engine/objects/template.h"

#include <typeinfo>

namespace engine {

// The transform must not be null and becomes components[0]. Its raw pointer is saved first because
// the move empties the unique_ptr.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name(std::move(name)) {
    transformComponent = transform.get();
    transform->owner = this;
    components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Unregistering first makes handles to this object fail before its children and components are
    // torn down. The base destructor calls it again and finds the serial already zero.
    ReleaseIdentity();
    // Children first, then components last-added first, so a component's
    // destructor still finds the ones it was built on.
    while (!children.empty())
        children.pop_back();
    while (!components.empty())
        components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Place(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<Transform>())),
                 parent);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<Transform>()));
}

// A parent transform without an owner counts as no parent, so the object becomes a root of the
// creation scene. Activity is refreshed last since activeInHierarchy reads the links that
// attaching sets.
GameObject* GameObject::Place(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    if (parent != nullptr && parent->gameObject() != nullptr) {
        ObjectWorld::AttachChild(std::move(object), parent->gameObject());
        raw->transform()->NotifyPlaced();
    } else {
        ObjectWorld::AttachRoot(std::move(object), ObjectWorld::CreationScene());
    }
    ObjectWorld::RefreshActivity(raw);
    return raw;
}

// Only roots carry sceneData, so the loop climbs to the root before the scene is checked. An
// active grandchild under an inactive child gives false on the second pass, when the child's own
// switch is read. A detached root has null sceneData, so its whole tree is inactive.
bool GameObject::activeInHierarchy() const {
    const GameObject* go = this;
    while (go->parent != nullptr) {
        if (!go->isActiveSelf || go->isBeingDestroyed)
            return false;
        go = go->parent;
    }
    return go->isActiveSelf && !go->isBeingDestroyed && go->sceneData != nullptr && go->sceneData->isLoaded;
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value)
        return;
    isActiveSelf = value;
    ObjectWorld::RefreshActivity(this);
}

Scene GameObject::scene() const {
    SceneData* data = ObjectWorld::SceneOf(this);
    return data ? Scene(data->handle) : Scene();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    // components[0] must stay the one Transform, so a second is refused and destroyed along with
    // the parameter.
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        Debug::LogError("Objects: '" + name + "' already has a Transform; component not added");
        return nullptr;
    }
    Component* raw = component.get();
    // The owner is set before activation so that Awake and OnEnable can already reach the object.
    raw->owner = this;
    components.push_back(std::move(component));
    if (activeInHierarchy())
        ObjectWorld::ActivateComponent(raw);
    return raw;
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(components.size()))
        return nullptr;
    return components[static_cast<size_t>(index)].get();
}

GameObject* GameObject::GetChildObject(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return children[static_cast<size_t>(index)].get();
}

template <class Visit> void GameObject::WalkTree(bool includeInactive, Visit&& visit) const {
    // Iterative, so deep trees cannot overflow the stack.
    if (!includeInactive && !activeInHierarchy())
        return;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        // Below an object active in the hierarchy a child is active when it
        // is itself: no need to walk up from every object again.
        if (!includeInactive && go != this && (!go->isActiveSelf || go->isBeingDestroyed))
            continue;
        if (!visit(*go))
            return;
        // Pushed in reverse so that siblings pop in order: a root with children A and B, where A
        // has child A1, is visited as root, A, A1, B. An object skipped above never gets here,
        // which drops its whole subtree.
        for (auto it = go->children.rbegin(); it != go->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

void GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    WalkTree(includeInactive, visit);
}

namespace {

template <class Match> void VisitWorldObjects(Match&& match) {
    auto visitScene = [&](SceneData* scene) {
        for (const auto& root : scene->roots) {
            // The walk returns nothing, so this flag carries a stop out to the loops over roots
            // and scenes.
            bool keepGoing = true;
            root->VisitTree(false, [&](const GameObject& go) {
                keepGoing = match(const_cast<GameObject&>(go));
                return keepGoing;
            });
            if (!keepGoing)
                return false;
        }
        return true;
    };
    for (const auto& scene : ObjectWorld::LoadedScenes())
        if (scene->isLoaded && !visitScene(scene.get()))
            return;
    visitScene(ObjectWorld::PersistentScene());
}

} // namespace

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    VisitWorldObjects([&](GameObject& go) {
        if (go.name == name)
            found = &go;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitWorldObjects([&](GameObject& go) {
        if (go.tag == tag)
            found = &go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    VisitWorldObjects([&](GameObject& go) {
        if (go.tag == tag)
            found.push_back(&go);
        return true;
    });
    return found;
}

namespace detail {

void VisitWorldComponents(bool includeInactive, const std::function<bool(Component*)>& visit) {
    auto visitScene = [&](SceneData* scene) {
        for (const auto& root : scene->roots) {
            bool keepGoing = true;
            root->WalkTree(includeInactive, [&](const GameObject& go) {
                // The count is read again on each pass and components are fetched by index, so
                // visit may add components to this object without invalidating the loop.
                for (int i = 0; i < go.componentCount() && keepGoing; ++i) {
                    Component* c = go.GetComponentAt(i);
                    if (!includeInactive) {
                        if (c->IsKind(ComponentKind::Behaviour) && !static_cast<Behaviour*>(c)->enabled())
                            continue;
                    }
                    keepGoing = visit(c);
                }
                return keepGoing;
            });
            if (!keepGoing)
                return false;
        }
        return true;
    };
    for (const auto& scene : ObjectWorld::LoadedScenes())
        if ((scene->isLoaded || includeInactive) && !visitScene(scene.get()))
            return;
    visitScene(ObjectWorld::PersistentScene());
}

// Tries the same index first, which can tell apart two components of one type. CopyTree leaves out
// components that cannot be cloned, so indexes may shift: when Transform, A, B, C is copied as
// Transform, B, C, looking for B finds C at index 2, and the scan below returns B from index 1.
// typeid compares exact types, so a derived class does not match its base.
Component* MatchingComponent(const Component* component, GameObject* copy) {
    if (component == nullptr || copy == nullptr) {
        if (component == nullptr)
            Debug::LogError("Objects: Instantiate of a null component; nothing created");
        return nullptr;
    }
    const GameObject* original = component->gameObject();
    for (int i = 0; i < original->componentCount(); ++i) {
        if (original->GetComponentAt(i) != component)
            continue;
        Component* candidate = copy->GetComponentAt(i);
        if (candidate != nullptr && typeid(*candidate) == typeid(*component))
            return candidate;
        break;
    }
    for (int i = 0; i < copy->componentCount(); ++i) {
        Component* candidate = copy->GetComponentAt(i);
        if (typeid(*candidate) == typeid(*component))
            return candidate;
    }
    return nullptr;
}

} // namespace detail

} // namespace engine
