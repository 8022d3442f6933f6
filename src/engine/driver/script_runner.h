#pragma once

#include "engine/driver/input_script.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Plays an input script against the running game, as a person would: taps,
// keys and clicks travel the input queue the window's events travel, so a
// click reaches a button only through the event system. It steps once after
// every frame is drawn, on unscaled time: screenshots and dumps see the frame
// just drawn, and what it presses is read at the next frame. Actions run in
// order; a timed one waits for its time, a wait holds the rest back.
//
// A click that finds no button to press (none of that path or name, several
// of that name, not interactable, covered by another object), or a wait that
// times out, logs one line naming what was looked for and what is showing,
// sets exitCode 3 and ends the run; a screenshot or dump that cannot be
// written sets exitCode 1 and ends it. "quit" ends the run with 0. When the
// script is done without quitting, the run goes on. Main thread only; one
// runner at a time.
class InputScriptRunner {
public:
    explicit InputScriptRunner(std::vector<ScriptAction> actions);
    ~InputScriptRunner();
    InputScriptRunner(const InputScriptRunner&) = delete;
    InputScriptRunner& operator=(const InputScriptRunner&) = delete;

    int exitCode() const;
    // Every action has run (or one failed).
    bool isFinished() const;
    // The failure line, empty while none.
    const std::string& failure() const;

    // One step; the frame loop calls it at the end of every frame.
    void Tick();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace engine
