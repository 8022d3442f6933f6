#pragma once

#include <functional>
#include <string>

// What scene loading and its overlay read from the game, which the toolkit
// cannot include: the game fills these at start-up. An empty hook stands for
// "nothing to do" (a setter or refresh) or false/0 (a question), which is
// what a test world or a tool without the game wants. Cleared with the object
// world. Main thread only.
struct SceneLoadHooks {
    // The player's displayed counters take the stored values again; only when
    // the player state is registered.
    std::function<void()> refreshDisplayedCounters;
    // Whether the scene being loaded is the recording scene.
    std::function<void(bool isRecord)> setIsRecord;
    // The services facade's first-launch flag and started flag.
    std::function<bool()> isFirstOpenTime;
    std::function<bool()> isApiStarted;
    // The song the player is on, read and set.
    std::function<int()> currentLevel;
    std::function<void(int level)> setCurrentLevel;
    // Analytics: the next play starts from the tutorial.
    std::function<void()> markTutorialStart;
    // Whether the home screen is up (it has a live instance).
    std::function<bool()> isHomeMenuAlive;
    // A load of the named scene was asked for, before its cover: the game may
    // start making what that scene will need.
    std::function<void(const std::string& name)> sceneRequested;

    static SceneLoadHooks& Get();
};
