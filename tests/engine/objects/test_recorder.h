/*
 * Test behaviour whose recorded callbacks go through one helper, which writes the journal entry
 * first and runs the optional hook second, so entries caused by a hook follow the entry of the
 * callback that made them.
 */
#pragma once

#include "engine/objects/behaviour.h"

#include <functional>
#include <string>
#include <vector>

// A behaviour that writes "<object>.<callback>" into a shared journal, with
// optional hooks that run inside a callback (to nest calls into the engine).
class Recorder : public engine::Behaviour {
public:
    // recordFrames defaults to false to keep Update, FixedUpdate and LateUpdate out of journals
    // that check only the lifecycle.
    explicit Recorder(std::vector<std::string>* journal, bool recordFrames = false)
        : journal(journal), recordFrames(recordFrames) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    // The hook runs whether or not frames are recorded; the flag decides only about the entry.
    void Update() override {
        if (recordFrames)
            Note("Update", onUpdate);
        else if (onUpdate)
            onUpdate();
    }
    void FixedUpdate() override {
        if (recordFrames)
            Note("FixedUpdate", nullptr);
    }
    void LateUpdate() override {
        if (recordFrames)
            Note("LateUpdate", nullptr);
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume", nullptr); }

private:
    void Note(const char* what, const std::function<void()>& hook) {
        journal->push_back(gameObject()->name + "." + what);
        if (hook)
            hook();
    }
    // Not owned and not checked for null, so it must point to a live vector whenever a callback
    // runs.
    std::vector<std::string>* journal;
    bool recordFrames;
};
