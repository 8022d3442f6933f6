/*
 * Keeps the registered scene builders and turns load and unload requests into changes of
 * ObjectWorld. A request runs at once, waits in the deferred list until the frame ends, or becomes
 * an operation that UpdateOperations advances frame by frame. Loads by any of these ways meet in
 * PerformLoad, which clears old scenes for a single load, builds the new one, makes it live and
 * then tells the listeners. Builders and listeners may call back into the manager, so the lists
 * and functions in use are copied before they run.
 */
#include "engine/scenes/scene_manager.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/object_world.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

namespace engine {

namespace {

struct DeferredLoad {
    std::string name;
    LoadSceneMode mode;
};

template <class F> struct Listener {
    int id = 0;
    F call;
};

// The transparent comparator lets the builders be searched by string_view without making a string.
// One id counter serves both listener lists, so an id is never shared between them.
struct ManagerState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<std::shared_ptr<SceneOperation>> operations;
    std::vector<DeferredLoad> deferred;
    std::vector<Listener<std::function<void(Scene, LoadSceneMode)>>> loadedListeners;
    std::vector<Listener<std::function<void(const std::string&)>>> unloadedListeners;
    int nextListenerId = 1;
};

ManagerState& State() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static ManagerState& state = *new ManagerState;
    return state;
}

// Calls a copy of the list, because a listener may add or remove listeners while it runs. Such
// changes count from the next notification: a listener removed during this pass is still called.
void NotifyUnloaded(const std::string& name) {
    const auto listeners = State().unloadedListeners;
    for (const auto& listener : listeners)
        CallGuarded("SceneManager", "a sceneUnloaded listener", [&] { listener.call(name); });
}

// The name is copied first, as the scene data must not be read after UnloadScene.
void Unload(SceneData* scene) {
    const std::string name = scene->name;
    ObjectWorld::UnloadScene(scene);
    NotifyUnloaded(name);
}

// Builds and activates a registered scene. The name is known to be registered.
void PerformLoad(const std::string& name, LoadSceneMode mode) {
    ManagerState& s = State();
    // Copied, not referenced: a builder that registers its own name again would otherwise replace
    // the function being run.
    const SceneManager::Builder builder = s.builders.find(name)->second;
    if (mode == LoadSceneMode::Single) {
        // The pointers are gathered before the first unload, because unloading changes the list
        // being walked.
        std::vector<SceneData*> old;
        for (const auto& scene : ObjectWorld::LoadedScenes())
            old.push_back(scene.get());
        for (SceneData* scene : old)
            Unload(scene);
    }
    SceneData* scene = ObjectWorld::CreateScene(name);
    if (mode == LoadSceneMode::Single)
        ObjectWorld::SetActiveScene(scene);
    // The build target is set only around the builder. It is cleared before MakeLive, so Awake and
    // OnEnable run without it.
    ObjectWorld::SetBuildTarget(scene);
    CallGuarded("SceneManager", "the builder of scene '" + name + "'",
                [&] { builder(Scene(scene->handle)); });
    ObjectWorld::SetBuildTarget(nullptr);
    ObjectWorld::MakeLive(scene);
    const Scene handle(scene->handle);
    const auto listeners = s.loadedListeners;
    for (const auto& listener : listeners)
        CallGuarded("SceneManager", "a sceneLoaded listener", [&] { listener.call(handle, mode); });
}

} // namespace

// An empty std::function is refused here, so PerformLoad can call what it finds without checking.
void SceneManager::RegisterScene(std::string name, Builder builder) {
    if (!builder) {
        Debug::LogError("SceneManager: scene '" + name + "' registered without a builder; ignored");
        return;
    }
    State().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return State().builders.contains(name);
}

// The name is checked now, so the error appears at the call, and again when a deferred load runs.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Debug::LogError("SceneManager: no scene named '" + name + "' is registered; load skipped");
        return;
    }
    if (PlayerLoop::isInFrame()) {
        State().deferred.push_back({name, mode});
        return;
    }
    PerformLoad(name, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Debug::LogError("SceneManager: no scene named '" + name + "' is registered; load skipped");
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    operation->name = name;
    operation->mode = mode;
    // The list shares ownership with the caller, so dropping the returned pointer does not cancel
    // the operation.
    State().operations.push_back(operation);
    return operation;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name).IsValid()) {
        Debug::LogError("SceneManager: no loaded scene named '" + name + "'; unload skipped");
        return nullptr;
    }
    // sceneCount() creates the implicit first scene if there is none, so the comparison sees at
    // least that one.
    if (sceneCount() <= 1) {
        Debug::LogError("SceneManager: '" + name +
                        "' is the last loaded scene and cannot be unloaded; unload skipped");
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    operation->name = name;
    operation->isUnload = true;
    State().operations.push_back(operation);
    return operation;
}

void SceneManager::UpdateOperations() {
    ManagerState& s = State();
    // Loading takes two frames to reach 0.9, like a small scene on a device;
    // activation then waits for allowSceneActivation.
    constexpr float kProgressPerFrame = 0.45f;
    constexpr float kHeldProgress = 0.9f;
    // Loads and unloads run builders and listeners that may start operations. Walking a copy keeps
    // the iteration valid, and new operations get their first step in the next call.
    const auto operations = s.operations;
    for (const auto& op : operations) {
        if (op->isDone())
            continue;
        if (op->isUnload) {
            // Looked up again by name, since the scene may have gone since the request. In that
            // case there is nothing to unload and the operation just completes.
            SceneData* scene = nullptr;
            for (const auto& loaded : ObjectWorld::LoadedScenes())
                if (loaded->name == op->name) {
                    scene = loaded.get();
                    break;
                }
            if (scene != nullptr)
                Unload(scene);
            op->Complete();
            continue;
        }
        // The first step gives 0.45 and the second 0.9, so a load allowed to activate is built in
        // its second update. A held one stays at 0.9 and is tested again each frame.
        if (op->progress() < kHeldProgress) {
            ++op->framesLoading;
            op->SetProgress(
                std::min(kHeldProgress, kProgressPerFrame * static_cast<float>(op->framesLoading)));
        }
        if (op->progress() >= kHeldProgress && op->allowSceneActivation) {
            if (HasScene(op->name)) {
                PerformLoad(op->name, op->mode);
            } else {
                Debug::LogError("SceneManager: scene '" + op->name +
                                "' was unregistered while loading; load skipped");
            }
            op->Complete();
        }
    }
    // Tests the live list, not the copy, so operations added during the loop are kept.
    std::erase_if(s.operations, [](const auto& op) { return op->isDone(); });
}

void SceneManager::RunDeferredLoads() {
    ManagerState& s = State();
    while (!s.deferred.empty()) {
        // The request is copied and removed before it runs, since the load may append to the same
        // list. Loads deferred meanwhile are run by this loop too, in the order they were asked
        // for.
        const DeferredLoad load = s.deferred.front();
        s.deferred.erase(s.deferred.begin());
        if (HasScene(load.name))
            PerformLoad(load.name, load.mode);
    }
}

Scene SceneManager::GetActiveScene() {
    return Scene(ObjectWorld::ActiveScene()->handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    SceneData* data = ObjectWorld::FindScene(scene.handle());
    // A handle can also find the persistent scene, or one whose objects are not live yet; both are
    // refused and the active scene stays as it was.
    if (data == nullptr || !data->isLoaded || data->isPersistent) {
        Debug::LogError("SceneManager: only a loaded scene can be made active ('" + scene.name() +
                        "'); unchanged");
        return false;
    }
    ObjectWorld::SetActiveScene(data);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : ObjectWorld::LoadedScenes())
        if (scene->name == name)
            return Scene(scene->handle);
    return Scene();
}

int SceneManager::sceneCount() {
    // Ensures the implicit first scene exists, as the count then includes it.
    ObjectWorld::ActiveScene();
    return static_cast<int>(ObjectWorld::LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    const auto& scenes = ObjectWorld::LoadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
        Debug::LogError("SceneManager: scene index " + std::to_string(index) +
                        " out of range; none returned");
        return Scene();
    }
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

int SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener) {
    ManagerState& s = State();
    const int id = s.nextListenerId++;
    s.loadedListeners.push_back({id, std::move(listener)});
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    // An id that is not in the list removes nothing.
    std::erase_if(State().loadedListeners, [&](const auto& l) { return l.id == id; });
}

int SceneManager::AddSceneUnloaded(std::function<void(const std::string&)> listener) {
    ManagerState& s = State();
    const int id = s.nextListenerId++;
    s.unloadedListeners.push_back({id, std::move(listener)});
    return id;
}

void SceneManager::RemoveSceneUnloaded(int id) {
    std::erase_if(State().unloadedListeners, [&](const auto& l) { return l.id == id; });
}

// The listener id counter keeps running, so an id kept from before cannot remove a listener added
// later.
void SceneManager::Reset() {
    ManagerState& s = State();
    s.builders.clear();
    s.operations.clear();
    s.deferred.clear();
    s.loadedListeners.clear();
    s.unloadedListeners.clear();
}

} // namespace engine
