#pragma once

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class VirtualClock;
}

namespace engine::testing {

// A headless game world for tests, built in one line:
//
//     engine::testing::World world;
//     ... build objects or load a scene ...
//     world.Step(3);
//     world.ExpectNoErrors();
//
// On construction and on destruction it resets every global of the object
// world (objects, scenes, templates, time, routines, delayed calls, the
// main-thread queue) and runs every ResetHooks hook, so tests do not leak into
// each other. It installs a virtual clock, a fresh temporary data folder
// (removed afterwards), the device id "test-device", the source tree's
// content folder, and captures the log. Only one World may exist at a time.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs frames of dtSec each on the virtual clock.
    void Step(int frames = 1, double dtSec = 1.0 / 60.0);
    // Runs as many 1/60 s frames as cover seconds (at least one).
    void StepSeconds(double seconds, double dtSec = 1.0 / 60.0);

    VirtualClock& clock();
    const std::string& dataPath() const { return dataFolder; }
    LogCapture& log() { return *capture; }

    // Marks error lines containing text as expected; ExpectNoErrors ignores them.
    void AllowError(std::string text);
    // Error lines not allowed so far.
    std::vector<std::string> UnexpectedErrors() const;
    // Adds a test failure listing every unexpected error line.
    void ExpectNoErrors() const {
        for (const std::string& line : UnexpectedErrors())
            ADD_FAILURE() << "unexpected error logged: " << line;
    }

private:
    void ResetGlobals();

    std::unique_ptr<LogCapture> capture;
    std::string dataFolder;
    std::vector<std::string> allowedErrors;
};

// A piece of run-wide state for the lifetime lists: dirty leaves something
// behind, isClean says whether it is gone.
struct LeftoverCase {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> isClean;
};

// For each case: dirties the state in one world, then expects it clean in the
// next one, whether or not the new run touches it first.
void ExpectEachWorldStartsClean(const std::vector<LeftoverCase>& cases);

} // namespace engine::testing
