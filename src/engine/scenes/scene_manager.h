#pragma once

#include "engine/routines/async_operation.h"
#include "engine/scenes/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load or unload. A load's progress rises to 0.9 over
// the next frames and stops there while allowSceneActivation is false; once it
// is true, the scene is built and activated at the start of a frame, and the
// operation is done.
class SceneOperation final : public AsyncOperation {
public:
    const std::string& sceneName() const { return name; }

private:
    friend class SceneManager;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool isUnload = false;
    int framesLoading = 0;
};

// Scenes are registered builders by name. Loading one creates an empty scene,
// runs its builder (objects created without a parent go into it, and no
// lifecycle step runs yet), then makes its objects live, running Awake and
// OnEnable in tree order, then notifies sceneLoaded. A single load first
// destroys every object of the loaded scenes except the persistent set.
// Main thread only.
class SceneManager {
public:
    using Builder = std::function<void(Scene scene)>;

    // Replaces an earlier builder of the same name.
    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);

    // Outside a frame the load happens at once; inside one (from a callback)
    // it happens at the end of the frame, as the old scene's callbacks may be
    // on the stack. An unknown name logs an error and loads nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // nullptr (and an error) for an unknown name.
    static std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene at the start of the next frame, like any async
    // operation. nullptr (and an error) when no loaded scene has that name or when it is
    // the last loaded scene.
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);

    // The scene that receives new root objects; its name is what GetActiveScene().name() reports.
    static Scene GetActiveScene();
    // Only a loaded scene can be made active.
    static bool SetActiveScene(Scene scene);
    // The loaded scene with that name (the first loaded), or an invalid handle.
    static Scene GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene GetSceneAt(int index);

    // Called after a scene's objects have run Awake/OnEnable (before Start).
    // Returns an id for RemoveSceneLoaded.
    static int AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener);
    static void RemoveSceneLoaded(int id);
    // Called after a scene's objects are destroyed, with its former name.
    static int AddSceneUnloaded(std::function<void(const std::string&)> listener);
    static void RemoveSceneUnloaded(int id);

    // Frame loop: advances async operations (start of frame) and runs the
    // deferred synchronous loads (end of frame).
    static void UpdateOperations();
    static void RunDeferredLoads();
    // Drops every scene, builder, listener and operation; leaves one empty
    // active scene.
    static void Reset();
};

} // namespace engine
