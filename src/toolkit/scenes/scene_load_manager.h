#pragma once

#include "engine/scenes/scene_manager.h"

#include "toolkit/core/singleton_component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every change of scene: the scene loads in the background with its
// activation held back, and activates only once its load is allowed to (at
// once for an ordinary load, later for a pre-load). An ordinary load hides
// behind the transition overlay: cover, then the load, then uncover once the
// new scene is active. Just before a load may activate, running tweens are
// cleared, the displayed counters refreshed and ResetTime posted; right after
// it, UpdateCanvas is posted.
//
// It never registers itself as the instance (Instance() finds it), and its
// object must outlive the single-mode loads it runs (keep it persistent).
// Creating it fixes the number and date formats of the whole program to the
// invariant "en-us" style. Main thread only.
class SceneLoadManager : public SingletonComponent<SceneLoadManager> {
public:
    using Callback = std::function<void()>;

    static inline const std::string nameSceneSpl = "SPL";
    static inline const std::string nameSceneHome = "Home";
    static inline const std::string nameSceneGamePlay = "GamePlay";
    static inline const std::string nameSceneLevel = "Level_";
    static inline const std::string nameSceneRecord = "RecordScene";

    // One pending load.
    struct SceneInfo {
        std::string sceneName;
        bool conditionActiveScene = false;
        std::shared_ptr<engine::SceneOperation> loadingOperation;
        std::vector<Callback> callbackStartLoadScene;
        std::vector<Callback> callbackEndLoadScene;
        // The overlay covers the screen for this load and must be lifted if it fails.
        bool isCovered = false;
    };

    // In registration order.
    std::vector<std::shared_ptr<SceneInfo>> listSceneInfo;

    void LoadSceneWithName(const std::string& name, bool conditionActiveScene = true,
                           engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                           bool useTransitionFX = true);
    void LoadSceneHome(bool conditionActiveScene = true,
                       engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                       bool useTransitionFX = true);
    void LoadSceneGamePlay(bool conditionActiveScene = true,
                           engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                           bool useTransitionFX = true);
    void LoadSceneLevel(int level, bool conditionActiveScene = true,
                        engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                        bool useTransitionFX = false);
    void LoadSceneStart();
    void LoadCurrentScene(bool conditionActiveScene = true,
                          engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                          bool useTransitionFX = false);
    void LoadGamePlayTutorial();

    // Lets a pending load of that name activate.
    void SetActiveScene(const std::string& nameScene);
    void ActiveSceneStart();

    // Registers a pending load, or changes whether the pending one may activate.
    void SetConditionActiveScene(const std::string& nameScene, bool conditionActiveScene);
    // The first pending load of exactly that name, or none.
    std::shared_ptr<SceneInfo> GetSceneInfo(const std::string& nameScene) const;
    // Removes the last pending load of exactly that name.
    void RemoveSceneInfo(const std::string& nameScene);
    // Starts loading the pending entry of that name unless it is loading already.
    void LoadAsyncScene(const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);

    void UnloadSceneWithName(const std::string& name, Callback callback = {});
    bool HaveScene(const std::string& name) const;

    // The overlay's cover (with its scene-loading look) and uncover. Without an
    // overlay the callback runs at once, so no load waits for a cover that
    // never comes.
    void ActiveTransitionLoadScene(Callback callback);
    void DisableTransitionLoadScene(Callback callback);

    void RegisterInstance() override;

private:
    engine::Routine LoadRoutine(std::string name, engine::LoadSceneMode mode);
    void PreActivation();
    Callback PostActivation();
};
