/*
 * Runs scene changes as entries in listSceneInfo, which requests register and LoadRoutine
 * consumes. A request first tells the game's hooks, then registers and starts its load, either
 * directly or in the callback that follows the overlay's cover. LoadRoutine polls the engine's
 * operation frame by frame until the entry's conditionActiveScene lets it activate, then removes
 * the entry and runs its end callbacks. SetConditionActiveScene must register a name before
 * LoadAsyncScene, which refuses one it cannot find.
 */
#include "toolkit/scenes/scene_load_manager.h"

#include "engine/core/log.h"
#include "engine/routines/routine.h"
#include "engine/tween/tweens.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/scenes/loading_transition_fx.h"
#include "toolkit/scenes/scene_load_hooks.h"

#include <clocale>
#include <locale>

namespace {

// Empty callbacks are skipped because calling an empty std::function throws. The list is walked by
// reference, so a callback must not change that same list.
void RunAll(const std::vector<SceneLoadManager::Callback>& callbacks) {
    for (const SceneLoadManager::Callback& callback : callbacks)
        if (callback)
            callback();
}

} // namespace

void SceneLoadManager::RegisterInstance() {
    // Deliberately not the base rule: the loader is found by search, and a
    // second one in a later scene is harmless.
    std::locale::global(std::locale::classic());
    // The C++ global locale reaches streams created afterwards; this call covers C functions such
    // as printf and strtod, so 1.5 is written with a point in any language.
    std::setlocale(LC_ALL, "C");
}

// Without the overlay, conditionActiveScene decides whether the load may activate. With it,
// nothing is registered until the cover callback runs, and the load may then activate whatever
// that argument says.
void SceneLoadManager::LoadSceneWithName(const std::string& name, bool conditionActiveScene,
                                         engine::LoadSceneMode mode, bool useTransitionFX) {
    if (const auto& setIsRecord = SceneLoadHooks::Get().setIsRecord)
        setIsRecord(name == nameSceneRecord);
    if (const auto& sceneRequested = SceneLoadHooks::Get().sceneRequested)
        sceneRequested(name);
    if (!useTransitionFX) {
        SetConditionActiveScene(name, conditionActiveScene);
        LoadAsyncScene(name, mode);
        return;
    }
    engine::Ref<SceneLoadManager> self(this);
    ActiveTransitionLoadScene([self, name, mode] {
        SceneLoadManager* manager = self.Get();
        if (manager == nullptr)
            return;
        // Read before SetConditionActiveScene, which creates a missing entry and would make each
        // load look pending.
        const bool wasPending = manager->GetSceneInfo(name) != nullptr;
        manager->SetConditionActiveScene(name, true);
        std::shared_ptr<SceneInfo> info = manager->GetSceneInfo(name);
        info->isCovered = true;
        // Added after SetConditionActiveScene, which replaces the end callbacks of an existing
        // entry and would drop this one. The order also posts UpdateCanvas before the overlay
        // starts to uncover.
        info->callbackEndLoadScene.push_back([self] {
            if (SceneLoadManager* live = self.Get())
                live->DisableTransitionLoadScene({});
        });
        // A pre-loaded scene is already loading and now activates by itself.
        if (!wasPending)
            manager->LoadAsyncScene(name, mode);
    });
}

void SceneLoadManager::LoadSceneHome(bool conditionActiveScene, engine::LoadSceneMode mode,
                                     bool useTransitionFX) {
    LoadSceneWithName(nameSceneHome, conditionActiveScene, mode, useTransitionFX);
}

void SceneLoadManager::LoadSceneGamePlay(bool conditionActiveScene, engine::LoadSceneMode mode,
                                         bool useTransitionFX) {
    LoadSceneWithName(nameSceneGamePlay, conditionActiveScene, mode, useTransitionFX);
}

void SceneLoadManager::LoadSceneLevel(int level, bool conditionActiveScene, engine::LoadSceneMode mode,
                                      bool useTransitionFX) {
    LoadSceneWithName(nameSceneLevel + std::to_string(level), conditionActiveScene, mode, useTransitionFX);
}

void SceneLoadManager::LoadSceneStart() {
    LoadSceneWithName(nameSceneHome, true, engine::LoadSceneMode::Single, true);
}

void SceneLoadManager::LoadCurrentScene(bool conditionActiveScene, engine::LoadSceneMode mode,
                                        bool useTransitionFX) {
    const std::string name = engine::SceneManager::GetActiveScene().name();
    SetConditionActiveScene(name, conditionActiveScene);
    LoadSceneWithName(name, conditionActiveScene, mode, useTransitionFX);
}

void SceneLoadManager::LoadGamePlayTutorial() {
    const SceneLoadHooks& hooks = SceneLoadHooks::Get();
    if (hooks.setCurrentLevel)
        hooks.setCurrentLevel(0);
    if (hooks.markTutorialStart)
        hooks.markTutorialStart();
    LoadSceneGamePlay();
}

// A name with no pending entry is ignored; without the check, SetConditionActiveScene would
// register an entry that no routine loads.
void SceneLoadManager::SetActiveScene(const std::string& nameScene) {
    if (GetSceneInfo(nameScene))
        SetConditionActiveScene(nameScene, true);
}

// Releases a scene loaded ahead with its activation held: the current level on a first launch,
// otherwise home. An empty first-launch hook counts as an ordinary start, an empty level hook as
// level 0, so "Level_0".
void SceneLoadManager::ActiveSceneStart() {
    const SceneLoadHooks& hooks = SceneLoadHooks::Get();
    const bool isFirstOpen = hooks.isFirstOpenTime && hooks.isFirstOpenTime();
    if (!isFirstOpen) {
        SetActiveScene(nameSceneHome);
        return;
    }
    const int level = hooks.currentLevel ? hooks.currentLevel() : 0;
    SetActiveScene(nameSceneLevel + std::to_string(level));
}

void SceneLoadManager::PreActivation() {
    engine::Tweens::KillAll();
    if (const auto& refresh = SceneLoadHooks::Get().refreshDisplayedCounters)
        refresh();
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::ResetTime, this);
}

SceneLoadManager::Callback SceneLoadManager::PostActivation() {
    engine::Ref<SceneLoadManager> self(this);
    return [self] { Varnel::EventDispatcher::PostEvent(Varnel::EventID::UpdateCanvas, self.Get()); };
}

// PreActivation runs here, when permission is given, and not at the moment of activation. A held
// load that is released later therefore clears the tweens at that later call.
void SceneLoadManager::SetConditionActiveScene(const std::string& nameScene, bool conditionActiveScene) {
    if (conditionActiveScene)
        PreActivation();
    if (std::shared_ptr<SceneInfo> info = GetSceneInfo(nameScene)) {
        // Assigned rather than appended, so giving permission twice still posts UpdateCanvas once.
        // Callers with end callbacks of their own must add them afterwards.
        if (conditionActiveScene)
            info->callbackEndLoadScene = {PostActivation()};
        info->conditionActiveScene = conditionActiveScene;
        return;
    }
    auto info = std::make_shared<SceneInfo>();
    info->sceneName = nameScene;
    info->conditionActiveScene = conditionActiveScene;
    if (conditionActiveScene)
        info->callbackEndLoadScene.push_back(PostActivation());
    listSceneInfo.push_back(std::move(info));
}

std::shared_ptr<SceneLoadManager::SceneInfo>
SceneLoadManager::GetSceneInfo(const std::string& nameScene) const {
    for (const std::shared_ptr<SceneInfo>& info : listSceneInfo)
        if (info->sceneName == nameScene)
            return info;
    return nullptr;
}

void SceneLoadManager::RemoveSceneInfo(const std::string& nameScene) {
    for (auto it = listSceneInfo.rbegin(); it != listSceneInfo.rend(); ++it) {
        if ((*it)->sceneName == nameScene) {
            // base() points one element past the reverse iterator's own, hence the step first: for
            // the last of three, it.base() is index 3 and std::next(it).base() is index 2. The
            // loop must stop here, as erase invalidates its iterators.
            listSceneInfo.erase(std::next(it).base());
            return;
        }
    }
}

void SceneLoadManager::LoadAsyncScene(const std::string& name, engine::LoadSceneMode mode) {
    std::shared_ptr<SceneInfo> info = GetSceneInfo(name);
    if (!info) {
        engine::Debug::LogError("SceneLoadManager: no pending load of '" + name + "' to start; load skipped");
        return;
    }
    if (!info->loadingOperation)
        StartCoroutine(LoadRoutine(name, mode));
}

// name is taken by value because the coroutine outlives the call. The local info keeps the entry
// alive after RemoveSceneInfo takes it off the list.
engine::Routine SceneLoadManager::LoadRoutine(std::string name, engine::LoadSceneMode mode) {
    std::shared_ptr<SceneInfo> info = GetSceneInfo(name);
    engine::Debug::Log("Scene " + name + " is loading...");
    std::shared_ptr<engine::SceneOperation> operation = engine::SceneManager::LoadSceneAsync(name, mode);
    if (!operation) {
        engine::Debug::LogError("Scene " + name + " is Null");
        // Nothing will ever activate: drop the entry and lift the cover.
        RemoveSceneInfo(name);
        if (info && info->isCovered)
            DisableTransitionLoadScene({});
        co_return;
    }
    info->loadingOperation = operation;
    operation->allowSceneActivation = false;
    RunAll(info->callbackStartLoadScene);
    while (true) {
        if (operation->isDone()) {
            // Copied: an end callback may start the next load.
            const std::vector<Callback> ends = info->callbackEndLoadScene;
            // Removed before the end callbacks run, so one that loads the same scene again gets a
            // fresh entry and not this finished one.
            RemoveSceneInfo(name);
            RunAll(ends);
            co_return;
        }
        // Checked again each frame, which is how a later SetActiveScene releases a held load. At
        // progress 0.85 nothing changes; at 0.9, with permission given, activation is allowed.
        if (operation->progress() >= 0.9f && info->conditionActiveScene)
            operation->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

// The callback runs only after the unload has finished; an invalid scene, or an unload that
// returns no operation, is logged and ends without it.
void SceneLoadManager::UnloadSceneWithName(const std::string& name, Callback callback) {
    if (!engine::SceneManager::GetSceneByName(name).IsValid()) {
        engine::Debug::LogError("Scene " + name + " does not exist or has been activated");
        return;
    }
    StartCoroutine([this, name, callback = std::move(callback)]() -> engine::Routine {
        RemoveSceneInfo(name);
        std::shared_ptr<engine::SceneOperation> operation = engine::SceneManager::UnloadSceneAsync(name);
        if (!operation) {
            engine::Debug::LogError("Scene " + name + " is Null");
            co_return;
        }
        co_await operation;
        if (callback)
            callback();
        engine::Debug::Log("Scene " + name + " is unloaded!!!");
    });
}

bool SceneLoadManager::HaveScene(const std::string& name) const {
    (void)name;
    return true;
}

void SceneLoadManager::ActiveTransitionLoadScene(Callback callback) {
    if (LoadingTransitionFX* overlay = LoadingTransitionFX::FindLive()) {
        overlay->ActiveLoading(LoadingTransitionFX::TransitionType::Type3, std::move(callback));
        return;
    }
    if (callback)
        callback();
}

void SceneLoadManager::DisableTransitionLoadScene(Callback callback) {
    if (LoadingTransitionFX* overlay = LoadingTransitionFX::FindLive()) {
        overlay->DisableLoading(std::move(callback));
        return;
    }
    if (callback)
        callback();
}
