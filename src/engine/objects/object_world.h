#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/scenes/scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A loaded scene's storage. The persistent set is one more SceneData, never
// counted among the loaded scenes.
struct SceneData {
    SceneData();
    ~SceneData();
    int handle = 0;
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool isLoaded = false; // objects are live
    bool isPersistent = false;
};

// The engine's side of the object model: scene storage, the activity walk,
// the lists of behaviours to update, pending starts and the destroy queue.
// Internal to the engine layer; game code uses GameObject, Behaviour and
// SceneManager.
class ObjectWorld {
public:
    // Scenes.
    static SceneData* CreateScene(std::string name);
    static SceneData* FindScene(int handle);
    static SceneData* PersistentScene();
    static const std::vector<std::unique_ptr<SceneData>>& LoadedScenes();
    static SceneData* ActiveScene();
    static void SetActiveScene(SceneData* scene);
    // Scene that receives new roots (the scene being built, else the active one).
    static void SetBuildTarget(SceneData* scene);
    static SceneData* CreationScene();
    // Makes the scene's objects live (Awake/OnEnable in tree order).
    static void MakeLive(SceneData* scene);
    // Destroys every object of the scene at once and removes it.
    static void UnloadScene(SceneData* scene);

    // Tree edits.
    static void SetSourceTemplate(GameObject* root, std::shared_ptr<const Template> source);
    static std::unique_ptr<GameObject> NewDetached(std::string name, std::unique_ptr<Transform> transform);
    static void AttachRoot(std::unique_ptr<GameObject> object, SceneData* scene);
    static void AttachChild(std::unique_ptr<GameObject> object, GameObject* parent, int index = -1);
    static std::unique_ptr<GameObject> Detach(GameObject* object);
    static SceneData* SceneOf(const GameObject* object);

    // Lifecycle.
    static void RefreshActivity(GameObject* object);
    static void ActivateComponent(Component* component);
    static void DeactivateComponent(Component* component);
    // Drops a behaviour from the frame lists without callbacks (its destructor).
    static void ForgetBehaviour(Behaviour* behaviour);
    static void SetActiveIndex(Behaviour* behaviour, int index);
    static bool IsStarted(const Behaviour* behaviour);
    static void SetBeingDestroyed(GameObject* object);
    // Marks OnDestroy as done; true when it should run now (Awake ran, not yet destroyed).
    static bool MarkDestroyCalled(Behaviour* behaviour);
    // Awake behaviours of objects active in the hierarchy, in scene and tree order.
    static std::vector<Ref<Behaviour>> AwakeBehaviours();

    // Frame phases.
    static void RunPendingStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void ProcessDestroyQueue();
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

    static void ScheduleDestroy(Object* object, float delaySec);
    static void DestroyNow(Object* object);

    // Destroys everything and empties every list. No disable or destroy step
    // runs: this is teardown (tests, shutdown), and the code those steps would
    // call into may already be gone.
    static void Reset();

    // Logs "<Type>.<callback> on '<object>' threw ..." for exceptions escaping call.
    template <class F> static void Guarded(Component* component, const char* callback, F&& call) {
        try {
            call();
        } catch (...) {
            LogCallbackException(component, callback);
        }
    }
    static void LogCallbackException(const Component* component, const char* callback);
    static std::string TypeName(const Object* object);
};

} // namespace engine
