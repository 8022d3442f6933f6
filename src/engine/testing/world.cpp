/*
 * Gives each test a fresh set of engine globals and drives the player loop by hand on virtual
 * time. The constructor and destructor both go through ResetGlobals, so a test is shielded from
 * what ran before it and cleans up after itself. Step moves the clock and then runs a frame, while
 * captured error lines are filtered against the allowed texts on request.
 */
#include "engine/testing/world.h"

#include "engine/core/platform.h"
#include "engine/core/player_prefs.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/object_world.h"
#include "engine/resources/resources.h"
#include "engine/routines/main_thread_queue.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scenes/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>

#ifndef RINGSTEP_CONTENT_DIR
#define RINGSTEP_CONTENT_DIR "content"
#endif

namespace engine::testing {

namespace {

std::atomic<bool> worldExists{false};

std::string MakeTempFolder() {
    std::random_device rd;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("engine-world-" + std::to_string(rd()) + "-" + std::to_string(stamp));
    std::error_code ec;
    // A failure to create the folder isn't reported; the path is returned either way.
    std::filesystem::create_directories(path, ec);
    return path.string();
}

} // namespace

World::World() {
    // exchange sets the flag and reads its old value in one step. A second world logs the error
    // but is still built.
    if (worldExists.exchange(true))
        Debug::LogError("World: two test worlds at once; they share every global");
    // Capture starts first so that messages logged during the reset are caught, and the folder
    // name must be set before ResetGlobals passes it on.
    capture = std::make_unique<LogCapture>();
    dataFolder = MakeTempFolder();
    ResetGlobals();
}

World::~World() {
    ResetGlobals();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
    capture.reset();
    worldExists = false;
}

void World::ResetGlobals() {
    ObjectWorld::Reset();
    RoutineScheduler::Reset();
    InvokeScheduler::Reset();
    SceneManager::Reset();
    Resources::Reset();
    MainThreadQueue::Clear();
    PlayerLoop::Reset();
    Time::SetClock(std::make_unique<VirtualClock>());
    Time::Reset();
    Application::SetPersistentDataPath(dataFolder);
    Application::SetContentPath(RINGSTEP_CONTENT_DIR);
    SystemInfo::SetDeviceUniqueIdentifier("test-device");
    Application::SetTargetFrameRate(-1);
    PlayerPrefs::Reload();
    logging::ForgetFailures();
    // Hooks run last, when the virtual clock, paths and device id are already in place.
    ResetHooks::RunAll();
}

void World::Step(int frames, double dtSec) {
    for (int i = 0; i < frames; ++i) {
        clock().Advance(dtSec);
        PlayerLoop::RunFrame(dtSec);
    }
}

void World::StepSeconds(double seconds, double dtSec) {
    // Adding 0.5 rounds to the nearest frame count: 0.03 s at 1/60 s is 1.8 frames and runs 2.
    // dtSec must be above zero.
    int frames = static_cast<int>(seconds / dtSec + 0.5);
    Step(frames < 1 ? 1 : frames, dtSec);
}

VirtualClock& World::clock() {
    // The unchecked cast relies on the clock ResetGlobals installed; a test that sets another kind
    // of clock must not call this or Step.
    return static_cast<VirtualClock&>(Time::clock());
}

void World::AllowError(std::string text) {
    allowedErrors.push_back(std::move(text));
}

std::vector<std::string> World::UnexpectedErrors() const {
    std::vector<std::string> unexpected;
    for (const std::string& line : capture->Messages(LogLevel::Error)) {
        bool allowed = false;
        for (const std::string& text : allowedErrors)
            if (line.find(text) != std::string::npos)
                allowed = true;
        if (!allowed)
            unexpected.push_back(line);
    }
    return unexpected;
}

void ExpectEachWorldStartsClean(const std::vector<LeftoverCase>& cases) {
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope destroys this world before the second is built, since two may not
            // overlap.
            World first;
            c.dirty();
        }
        World second;
        EXPECT_TRUE(c.isClean());
    }
}

} // namespace engine::testing
