/*
 * Holds the live object world: who owns each scene's root objects, which behaviours get frame
 * callbacks, and what is waiting to start or be destroyed. A scene's objects come alive through
 * MakeLive, and RefreshActivity carries each activity change down the tree, enabling or disabling
 * components as it goes. Enabling puts a behaviour in the update list and the start queue; update
 * passes then call it once Start has been issued. Destruction runs disable steps, then OnDestroy,
 * then frees the object by taking it out of its owner's list. Callbacks can change nearly
 * everything here, so loops hold Ref handles or indices and test again after each call.
 */
#include "engine/objects/object_world.h"

#include "engine/core/log.h"
#include "engine/objects/template.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/time/time.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace engine {

SceneData::SceneData() = default;
SceneData::~SceneData() = default;

namespace {

struct DelayedDestroy {
    Ref<Object> target;
    // Absolute time on the Time::timeAsDouble clock, not a remaining delay.
    double dueSec = 0.0;
};

// One instance, reached through State(), is shared by all the functions below. Scenes and the
// persistent set are owned here; active and buildTarget only point at them, so UnloadScene clears
// those before freeing a scene.
struct WorldState {
    std::vector<std::unique_ptr<SceneData>> scenes;
    std::unique_ptr<SceneData> persistent;
    // Null means not chosen yet; ActiveScene then picks or creates one.
    SceneData* active = nullptr;
    SceneData* buildTarget = nullptr;
    // Shared by ordinary scenes and the persistent set, and not rewound by Reset, so a handle from
    // before a Reset does not match a later scene.
    int nextSceneHandle = 1;

    std::vector<Behaviour*> activeBehaviours; // enabled and active; null: removed
    // Above zero while ForEachStarted is walking activeBehaviours; entries must not move during
    // that time.
    int updateDepth = 0;
    // May hold the same behaviour twice if it was disabled and enabled again before its Start;
    // RunPendingStarts skips the repeat.
    std::vector<Ref<Behaviour>> pendingStarts;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    bool isTearingDown = false; // Reset: no callbacks into code that may already be gone
};

WorldState& State() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static WorldState& state = *new WorldState;
    return state;
}

// Writes the slot number back into the behaviour, so ForgetBehaviour can clear the slot without
// searching the list.
void AddActive(Behaviour* b, int& index) {
    WorldState& s = State();
    index = static_cast<int>(s.activeBehaviours.size());
    s.activeBehaviours.push_back(b);
}

// Closes the gaps left by ForgetBehaviour, keeping call order. [A, null, C] becomes [A, C], and
// C's stored index changes from 2 to 1. It does nothing during an update pass, because moving
// entries would make the pass skip some.
void CompactActive() {
    WorldState& s = State();
    if (s.updateDepth > 0)
        return;
    size_t out = 0;
    for (size_t i = 0; i < s.activeBehaviours.size(); ++i) {
        Behaviour* b = s.activeBehaviours[i];
        if (b == nullptr)
            continue;
        s.activeBehaviours[out] = b;
        ObjectWorld::SetActiveIndex(b, static_cast<int>(out));
        ++out;
    }
    s.activeBehaviours.resize(out);
}

// Calls one frame callback on each started behaviour in list order. Guarded catches what the
// callback throws, so one failure neither stops the pass nor leaves updateDepth raised.
template <class Call> void ForEachStarted(const char* callback, Call&& call) {
    WorldState& s = State();
    ++s.updateDepth;
    // The count is fixed up front: behaviours enabled during the pass are appended beyond it and
    // wait for the next pass. Entries are read by index because an append may reallocate the
    // vector.
    const size_t count = s.activeBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = s.activeBehaviours[i];
        if (b == nullptr || !ObjectWorld::IsStarted(b))
            continue;
        ObjectWorld::Guarded(b, callback, [&] { call(b); });
    }
    --s.updateDepth;
}

// Flags the whole subtree before any callback runs, so a DestroyNow on one of its objects from
// inside a callback returns at once instead of starting a second teardown.
void MarkDestroying(GameObject* go) {
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        ObjectWorld::SetBeingDestroyed(current);
        for (int i = 0; i < current->childCount(); ++i)
            stack.push_back(current->GetChildObject(i));
    }
}

// Every behaviour of the subtree, in tree order, as handles.
std::vector<Ref<Behaviour>> BehavioursOf(GameObject* go) {
    std::vector<Ref<Behaviour>> found;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        for (int i = 0; i < current->componentCount(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(current->GetComponentAt(i)))
                found.emplace_back(b);
        // Children are pushed in reverse so that the first child is popped first. A parent with
        // children A and B gives parent, A, A's descendants, then B.
        for (int i = current->childCount() - 1; i >= 0; --i)
            stack.push_back(current->GetChildObject(i));
    }
    return found;
}

// The mark comes first in the condition, so the behaviour counts as destroyed even during
// teardown, when OnDestroy itself is not called.
void CallOnDestroy(Behaviour* b) {
    if (!ObjectWorld::MarkDestroyCalled(b) || State().isTearingDown)
        return;
    ObjectWorld::Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
}

} // namespace

// Scenes.

SceneData* ObjectWorld::CreateScene(std::string name) {
    // The new scene starts with isLoaded false. MakeLive, or a caller that sets the flag, turns it
    // on; until then ActiveScene does not pick it and AwakeBehaviours passes over it.
    WorldState& s = State();
    auto scene = std::make_unique<SceneData>();
    scene->handle = s.nextSceneHandle++;
    scene->name = std::move(name);
    SceneData* raw = scene.get();
    s.scenes.push_back(std::move(scene));
    return raw;
}

SceneData* ObjectWorld::FindScene(int handle) {
    WorldState& s = State();
    for (const auto& scene : s.scenes)
        if (scene->handle == handle)
            return scene.get();
    // Looks at the persistent set only if it exists already; a lookup does not create it.
    if (s.persistent && s.persistent->handle == handle)
        return s.persistent.get();
    return nullptr;
}

SceneData* ObjectWorld::PersistentScene() {
    WorldState& s = State();
    if (!s.persistent) {
        s.persistent = std::make_unique<SceneData>();
        s.persistent->handle = s.nextSceneHandle++;
        s.persistent->name = "DontDestroyOnLoad";
        s.persistent->isLoaded = true;
        s.persistent->isPersistent = true;
    }
    return s.persistent.get();
}

const std::vector<std::unique_ptr<SceneData>>& ObjectWorld::LoadedScenes() {
    return State().scenes;
}

SceneData* ObjectWorld::ActiveScene() {
    WorldState& s = State();
    // With no active scene set, the first loaded scene in creation order is taken and remembered,
    // so later calls return the same one until it is unloaded or replaced.
    if (s.active == nullptr) {
        for (const auto& scene : s.scenes)
            if (scene->isLoaded) {
                s.active = scene.get();
                break;
            }
    }
    if (s.active == nullptr) {
        // There is always a scene to put objects in, as in any engine.
        SceneData* untitled = CreateScene("Untitled");
        untitled->isLoaded = true;
        s.active = untitled;
    }
    return s.active;
}

void ObjectWorld::SetActiveScene(SceneData* scene) {
    State().active = scene;
}

void ObjectWorld::SetBuildTarget(SceneData* scene) {
    State().buildTarget = scene;
}

SceneData* ObjectWorld::CreationScene() {
    WorldState& s = State();
    return s.buildTarget ? s.buildTarget : ActiveScene();
}

// Does nothing for a scene that is already loaded. The flag is set before the walk, so a nested
// call from an Awake returns at once.
void ObjectWorld::MakeLive(SceneData* scene) {
    if (scene == nullptr || scene->isLoaded)
        return;
    scene->isLoaded = true;
    // Awake and OnEnable may add or remove roots, which would invalidate an iterator over
    // scene->roots, so the walk goes over handles and skips roots that have died.
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : scene->roots)
        roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots)
        if (GameObject* go = root.Get())
            RefreshActivity(go);
}

void ObjectWorld::UnloadScene(SceneData* scene) {
    if (scene == nullptr)
        return;
    WorldState& s = State();
    // Copy the root handles: destroy steps may create or destroy objects.
    while (!scene->roots.empty()) {
        // The list is read anew on each round, last root first, so a root that a destroy step adds
        // to this scene is destroyed as well.
        GameObject* root = scene->roots.back().get();
        DestroyNow(root);
        // DestroyNow returns without detaching a root that is already being destroyed. Dropping
        // the entry here keeps the loop from meeting the same root forever.
        if (!scene->roots.empty() && scene->roots.back().get() == root)
            scene->roots.pop_back();
    }
    if (s.active == scene)
        s.active = nullptr;
    if (s.buildTarget == scene)
        s.buildTarget = nullptr;
    if (scene == s.persistent.get()) {
        s.persistent.reset();
        return;
    }
    std::erase_if(s.scenes, [&](const auto& owned) { return owned.get() == scene; });
}

// Tree edits.

void ObjectWorld::SetSourceTemplate(GameObject* root, std::shared_ptr<const Template> source) {
    root->builtFrom = std::move(source);
}

std::unique_ptr<GameObject> ObjectWorld::NewDetached(std::string name, std::unique_ptr<Transform> transform) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(transform)));
}

// Takes ownership and sets the links, but runs no lifecycle steps; RefreshActivity does that. If
// scene is null, the object is freed on return, since the parameter owns it.
void ObjectWorld::AttachRoot(std::unique_ptr<GameObject> object, SceneData* scene) {
    if (!object || scene == nullptr)
        return;
    object->parent = nullptr;
    object->sceneData = scene;
    scene->roots.push_back(std::move(object));
}

void ObjectWorld::AttachChild(std::unique_ptr<GameObject> object, GameObject* parent, int index) {
    if (!object || parent == nullptr)
        return;
    object->parent = parent;
    // Only roots carry a scene pointer; SceneOf finds a child's scene by climbing to its root.
    object->sceneData = nullptr;
    // A negative index or one past the last child appends. With three children, index 1 inserts
    // between the first and second, while index 3 appends.
    if (index < 0 || index >= parent->childCount()) {
        parent->children.push_back(std::move(object));
    } else {
        parent->children.insert(parent->children.begin() + index, std::move(object));
    }
}

// Hands ownership to the caller, who frees the object by dropping the result. Null means no parent
// or scene list holds it, which is how DestroyNow recognises a template build.
std::unique_ptr<GameObject> ObjectWorld::Detach(GameObject* object) {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (object->parent != nullptr) {
        list = &object->parent->children;
    } else if (object->sceneData != nullptr) {
        list = &object->sceneData->roots;
    }
    if (list == nullptr)
        return nullptr;
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& owned) { return owned.get() == object; });
    if (it == list->end())
        return nullptr;
    // Ownership must leave the slot before the erase, which would otherwise delete the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    object->parent = nullptr;
    object->sceneData = nullptr;
    return owned;
}

SceneData* ObjectWorld::SceneOf(const GameObject* object) {
    while (object != nullptr && object->parent != nullptr)
        object = object->parent;
    return object ? object->sceneData : nullptr;
}

// Lifecycle.

void ObjectWorld::RefreshActivity(GameObject* object) {
    // Brings the subtree in line with activeInHierarchy. isActivated records the state last
    // applied, so a repeated call with no change does nothing and stops the descent there.
    if (object == nullptr)
        return;
    const bool desired = object->activeInHierarchy();
    if (desired == object->isActivated)
        return;
    // Recorded before any callback, so a callback that toggles the object again starts a nested
    // walk, and this one sees the mismatch and gives up.
    object->isActivated = desired;
    Ref<GameObject> self(object);
    if (!desired)
        RoutineScheduler::StopAllOn(object);

    // Handles are copied because callbacks may add or remove components while the walk is under
    // way.
    std::vector<Ref<Component>> components;
    components.reserve(object->components.size());
    for (const auto& c : object->components)
        components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        if (!self || object->isActivated != desired)
            return; // a nested call took over
        Component* c = ref.Get();
        if (c == nullptr)
            continue;
        if (desired) {
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
        }
    }
    if (!self || object->isActivated != desired)
        return;

    std::vector<Ref<GameObject>> children;
    children.reserve(object->children.size());
    for (const auto& child : object->children)
        children.emplace_back(child.get());
    for (const Ref<GameObject>& ref : children) {
        if (!self || object->isActivated != desired)
            return;
        GameObject* child = ref.Get();
        // A callback may have moved the child elsewhere; it is then no longer this walk's to
        // update.
        if (child != nullptr && child->parent == object)
            RefreshActivity(child);
    }
}

// Runs Awake once in a behaviour's life, then the enable step if it is enabled. A disabled
// behaviour on an active object therefore gets Awake but not OnEnable.
void ObjectWorld::ActivateComponent(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (b == nullptr || b->isDestroyCalled || State().isTearingDown)
        return;
    GameObject* go = b->gameObject();
    if (go == nullptr || !go->activeInHierarchy())
        return;
    Ref<Behaviour> ref(b);
    if (!b->isAwake) {
        // Set before the call so that a nested activation from inside Awake cannot run it again.
        b->isAwake = true;
        Guarded(b, "Awake", [&] { b->Awake(); });
        if (!ref)
            return;
    }
    // Everything is tested again because Awake may have disabled the behaviour, deactivated its
    // object or already caused the enable step.
    if (b->isEnabled && !b->isEnableCalled && !b->isDestroyCalled && go->activeInHierarchy()) {
        b->isEnableCalled = true;
        // Listed before OnEnable runs, so a disable from inside OnEnable finds the slot and
        // removes it.
        AddActive(b, b->activeListIndex);
        if (!b->isStarted)
            State().pendingStarts.push_back(ref);
        Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    }
}

void ObjectWorld::DeactivateComponent(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    // Pairs each disable with an earlier enable step: a behaviour that was not enabled, or was
    // already disabled, gets no OnDisable.
    if (b == nullptr || !b->isEnableCalled)
        return;
    b->isEnableCalled = false;
    ForgetBehaviour(b);
    if (!State().isTearingDown)
        Guarded(b, "OnDisable", [&] { b->OnDisable(); });
}

// Empties the slot rather than erasing it, so a running update pass keeps its indices;
// CompactActive removes the gap later. The slot must still hold this behaviour, otherwise a stale
// index could wipe out another's entry.
void ObjectWorld::ForgetBehaviour(Behaviour* behaviour) {
    WorldState& s = State();
    const int index = behaviour->activeListIndex;
    if (index >= 0 && index < static_cast<int>(s.activeBehaviours.size()) &&
        s.activeBehaviours[static_cast<size_t>(index)] == behaviour)
        s.activeBehaviours[static_cast<size_t>(index)] = nullptr;
    behaviour->activeListIndex = -1;
}

void ObjectWorld::SetActiveIndex(Behaviour* behaviour, int index) {
    behaviour->activeListIndex = index;
}

bool ObjectWorld::IsStarted(const Behaviour* behaviour) {
    return behaviour->isStarted;
}

void ObjectWorld::SetBeingDestroyed(GameObject* object) {
    object->isBeingDestroyed = true;
}

// Sets the flag in both cases. A behaviour that never woke gets no OnDestroy, and the flag also
// keeps ActivateComponent from waking it later.
bool ObjectWorld::MarkDestroyCalled(Behaviour* behaviour) {
    if (!behaviour->isAwake || behaviour->isDestroyCalled) {
        behaviour->isDestroyCalled = true;
        return false;
    }
    behaviour->isDestroyCalled = true;
    return true;
}

// Frame phases.

void ObjectWorld::RunPendingStarts() {
    WorldState& s = State();
    // Starts may enable more behaviours; those start in this same pass.
    while (!s.pendingStarts.empty()) {
        std::vector<Ref<Behaviour>> batch = std::move(s.pendingStarts);
        s.pendingStarts.clear();
        for (const Ref<Behaviour>& ref : batch) {
            Behaviour* b = ref.Get();
            // A behaviour disabled before its turn is dropped from the queue here. Since isStarted
            // stays false, enabling it again queues it anew.
            if (b == nullptr || b->isStarted || !b->isEnableCalled)
                continue;
            b->isStarted = true;
            Guarded(b, "Start", [&] { b->Start(); });
        }
    }
}

void ObjectWorld::RunFixedUpdate() {
    ForEachStarted("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
}

void ObjectWorld::RunUpdate() {
    ForEachStarted("Update", [](Behaviour* b) { b->Update(); });
}

void ObjectWorld::RunLateUpdate() {
    ForEachStarted("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
}

void ObjectWorld::ProcessDestroyQueue() {
    WorldState& s = State();
    if (!s.delayedDestroys.empty()) {
        // The small margin absorbs rounding in the time sum: at time 2.0, an entry due at
        // 2.0000005 already counts as due.
        const double now = Time::timeAsDouble() + 1e-6;
        for (DelayedDestroy& d : s.delayedDestroys)
            if (d.dueSec <= now && d.target)
                s.destroyQueue.push_back(d.target);
        // Must use the same now as the loop above, so each entry is either moved to the queue or
        // kept, never both. Entries whose target died early are dropped too.
        std::erase_if(s.delayedDestroys,
                      [&](const DelayedDestroy& d) { return d.dueSec <= now || !d.target; });
    }
    // Destroy steps may schedule more destruction; it all happens now.
    while (!s.destroyQueue.empty()) {
        // Taking the batch out leaves destroyQueue free to receive new entries while destroy steps
        // run; the outer loop then handles those.
        std::vector<Ref<Object>> batch = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (const Ref<Object>& ref : batch)
            if (Object* object = ref.Get())
                DestroyNow(object);
    }
    CompactActive();
}

void ObjectWorld::BroadcastApplicationPause(bool paused) {
    // Works on a snapshot of handles, so a callback may destroy other behaviours; those are
    // skipped when their turn comes.
    for (const Ref<Behaviour>& ref : AwakeBehaviours())
        if (Behaviour* b = ref.Get())
            Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void ObjectWorld::BroadcastApplicationQuit() {
    for (const Ref<Behaviour>& ref : AwakeBehaviours())
        if (Behaviour* b = ref.Get())
            Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

std::vector<Ref<Behaviour>> ObjectWorld::AwakeBehaviours() {
    std::vector<Ref<Behaviour>> found;
    auto collect = [&](SceneData* scene) {
        if (!scene->isLoaded)
            return;
        for (const auto& root : scene->roots)
            for (const Ref<Behaviour>& ref : BehavioursOf(root.get())) {
                // No callback runs between collecting the handles and this read, so the handle
                // still resolves.
                Behaviour* b = ref.Get();
                if (b->isAwake && !b->isDestroyCalled && b->gameObject()->activeInHierarchy())
                    found.push_back(ref);
            }
    };
    for (const auto& scene : State().scenes)
        collect(scene.get());
    collect(PersistentScene());
    return found;
}

// Queues the object for ProcessDestroyQueue and runs no callbacks itself. The scheduled flag is
// set at once, even when the destruction is delayed.
void ObjectWorld::ScheduleDestroy(Object* object, float delaySec) {
    if (object == nullptr)
        return;
    if (dynamic_cast<Transform*>(object) != nullptr) {
        Debug::LogError("Objects: a Transform cannot be destroyed on its own (object='" +
                        static_cast<Transform*>(object)->name() + "'); destroy its GameObject");
        return;
    }
    WorldState& s = State();
    object->isDestroyScheduled = true;
    if (delaySec > 0.0f) {
        // A delay of 0.5 requested at time 10.0 is stored as due at 10.5. Zero or negative delays
        // skip this list and go straight to the queue.
        s.delayedDestroys.push_back({Ref<Object>(object), Time::timeAsDouble() + delaySec});
        return;
    }
    // A second Destroy queues the object again; destroying is idempotent.
    s.destroyQueue.emplace_back(object);
}

// Tears down one GameObject tree or one component before returning. Every step that runs callbacks
// is followed by a handle check, since a callback may have destroyed the target.
void ObjectWorld::DestroyNow(Object* object) {
    if (object == nullptr)
        return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->isBeingDestroyed)
            return;
        Ref<GameObject> self(go);
        // Must precede RefreshActivity, so the tree is already flagged when the disable callbacks
        // run.
        MarkDestroying(go);
        // Disable steps (and routine stops) for what was live, in tree order.
        RefreshActivity(go);
        for (const Ref<Behaviour>& ref : BehavioursOf(go))
            if (Behaviour* b = ref.Get())
                CallOnDestroy(b);
        if (!self)
            return;
        // Leaves the parent's or scene's list first; the object and its children are then freed
        // when owned goes out of scope.
        std::unique_ptr<GameObject> owned = Detach(go);
        // A detached root is owned by whoever built it; it cannot be freed here.
        if (!owned)
            Debug::LogError("Objects: '" + go->name + "' is a template build; its builder owns it");
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (component == nullptr)
        return;
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Debug::LogError("Objects: a Transform cannot be destroyed on its own (object='" + component->name() +
                        "'); destroy its GameObject");
        return;
    }
    Ref<Component> self(component);
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        // Routines stop first, then OnDisable, then OnDestroy, while the component is still
        // attached to its owner.
        RoutineScheduler::StopAll(b);
        DeactivateComponent(b);
        if (!self)
            return;
        CallOnDestroy(b);
        if (!self)
            return;
    }
    GameObject* owner = component->gameObject();
    if (owner == nullptr)
        return;
    auto& list = owner->components;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == component; });
    if (it == list.end())
        return;
    // Moved out before the erase so that the destructor runs on return, when the owner's list no
    // longer contains the component.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

void ObjectWorld::Reset() {
    WorldState& s = State();
    // Raised first: while it is set, unloading frees objects without Awake, OnEnable, OnDisable or
    // OnDestroy. It is lowered last so that new objects behave normally again.
    s.isTearingDown = true;
    s.buildTarget = nullptr;
    while (!s.scenes.empty())
        UnloadScene(s.scenes.back().get());
    if (s.persistent)
        UnloadScene(s.persistent.get());
    s.scenes.clear();
    s.persistent.reset();
    s.active = nullptr;
    s.activeBehaviours.clear();
    s.updateDepth = 0;
    s.pendingStarts.clear();
    s.destroyQueue.clear();
    s.delayedDestroys.clear();
    s.isTearingDown = false;
}

std::string ObjectWorld::TypeName(const Object* object) {
    if (object == nullptr)
        return "null";
    // Objects are polymorphic, so typeid gives the most derived type even through an Object
    // pointer.
    const char* mangled = typeid(*object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle returns a malloc'd buffer that the caller must free; on failure it is null,
    // which free accepts.
    std::free(demangled);
    // Strips the prefix only at the very start: "engine::Camera" becomes "Camera", 8 characters
    // shorter.
    if (name.rfind("engine::", 0) == 0)
        name.erase(0, 8);
    return name;
}

// Call it only from inside a catch block, as Guarded does. The bare throw raises the current
// exception again to read its message; with no exception in flight it would end the program.
void ObjectWorld::LogCallbackException(const Component* component, const char* callback) {
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Debug::LogError("Loop: " + TypeName(component) + "." + callback + " on '" +
                    (component ? component->name() : std::string()) + "' threw '" + message + "'; skipped");
}

} // namespace engine
