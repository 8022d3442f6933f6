/*
 * Drives each frame through a fixed order of world updates, routine passes and registered systems,
 * and tells objects and listeners about pause and quit. Tick measures the time step and hands it
 * to RunFrame, which does the work. Systems, listeners and resets run through CallGuarded, so one
 * that throws is logged and the next still runs. Loop state and reset registrations live in two
 * separate process-wide objects, and PlayerLoop::Reset touches only the first.
 */
#include "engine/loop/player_loop.h"

#include "engine/core/log.h"
#include "engine/objects/object_world.h"
#include "engine/routines/main_thread_queue.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scenes/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace engine {

namespace {

struct System {
    int id = 0;
    std::string name;
    std::function<void()> run;
};

// Sizes the array of system lists, so EndOfFrame has to stay the last phase; one placed after it
// would index past the end.
constexpr size_t kPhaseCount = static_cast<size_t>(LoopPhase::EndOfFrame) + 1;

template <class F> struct Listener {
    int id = 0;
    F call;
};

// Systems, pause listeners and quit listeners draw their ids from the same counter, so an id
// passed to the wrong Remove function matches nothing.
struct LoopState {
    std::array<std::vector<System>, kPhaseCount> systems;
    int nextId = 1;
    bool inFrame = false;
    bool isPaused = false;
    bool isQuitRequested = false;
    bool hasTicked = false;
    double lastTickSec = 0.0;
    std::vector<Listener<std::function<void(bool)>>> pauseListeners;
    std::vector<Listener<std::function<void()>>> quitListeners;
};

LoopState& State() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static LoopState& state = *new LoopState;
    return state;
}

const char* PhaseName(LoopPhase phase) {
    switch (phase) {
    case LoopPhase::PreUpdate:
        return "PreUpdate";
    case LoopPhase::PhysicsStep:
        return "PhysicsStep";
    case LoopPhase::Update:
        return "Update";
    case LoopPhase::LateUpdate:
        return "LateUpdate";
    case LoopPhase::Render:
        return "Render";
    case LoopPhase::Audio:
        return "Audio";
    case LoopPhase::EndOfFrame:
        return "EndOfFrame";
    }
    return "?";
}

// Because of the copy, a system added to the running phase first runs the next time that phase
// does, and one removed during it still gets its call this time.
void RunSystems(LoopPhase phase) {
    // A copy, so that systems may add or remove systems while they run.
    const std::vector<System> systems = State().systems[static_cast<size_t>(phase)];
    for (const System& system : systems)
        CallGuarded(
            "Loop", [&] { return fmt::format("{} system '{}'", PhaseName(phase), system.name); }, system.run);
}

struct ResetHook {
    int id = 0;
    std::string name;
    std::function<void()> hook;
};

struct LayerList {
    LayerRank rank;
    std::string layer;
    std::vector<LifetimeEntry> entries;
};

struct HookState {
    std::vector<LayerList> layers;
    std::vector<ResetHook> hooks;
    int nextId = 1;
};

// Built on first call, so static initialisers in other source files can register layers whatever
// order they run in.
HookState& Hooks() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static HookState& state = *new HookState;
    return state;
}

} // namespace

bool CallGuarded(const char* area, const std::string& what, const std::function<void()>& callback) {
    return CallGuarded(
        area, [&what] { return what; }, callback);
}

// The description is built only when something was thrown, so callers on the per-frame path pay
// for no formatting. An empty callback counts as success.
bool CallGuarded(const char* area, const std::function<std::string()>& describe,
                 const std::function<void()>& callback) {
    if (!callback)
        return true;
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("{}: {} threw '{}'; skipped", area, describe(), e.what()));
    } catch (...) {
        Debug::LogError(fmt::format("{}: {} threw; skipped", area, describe()));
    }
    return false;
}

// Systems of one phase run in the order they were added.
int PlayerLoop::AddSystem(LoopPhase phase, std::string name, std::function<void()> system) {
    LoopState& s = State();
    const int id = s.nextId++;
    s.systems[static_cast<size_t>(phase)].push_back({id, std::move(name), std::move(system)});
    return id;
}

void PlayerLoop::RemoveSystem(int id) {
    for (auto& list : State().systems)
        std::erase_if(list, [&](const System& system) { return system.id == id; });
}

void PlayerLoop::RunFrame(double unscaledDeltaSec) {
    LoopState& s = State();
    if (s.inFrame) {
        Debug::LogError("Loop: a frame was started from inside a frame; ignored");
        return;
    }
    s.inFrame = true;
    Time::BeginFrame(unscaledDeltaSec);

    MainThreadQueue::Drain();
    SceneManager::UpdateOperations();
    RunSystems(LoopPhase::PreUpdate);

    // A frame may take no fixed step or several. Pending starts therefore run before each step's
    // fixed update and once more before the regular update.
    while (Time::BeginFixedStep()) {
        ObjectWorld::RunPendingStarts();
        ObjectWorld::RunFixedUpdate();
        RunSystems(LoopPhase::PhysicsStep);
        RoutineScheduler::Resume(RoutineScheduler::Pass::FixedUpdate);
        Time::EndFixedStep();
    }

    ObjectWorld::RunPendingStarts();
    ObjectWorld::RunUpdate();
    RoutineScheduler::Resume(RoutineScheduler::Pass::Update);
    InvokeScheduler::RunDue();
    RunSystems(LoopPhase::Update);

    ObjectWorld::RunLateUpdate();
    RunSystems(LoopPhase::LateUpdate);

    RunSystems(LoopPhase::Render);
    RunSystems(LoopPhase::Audio);

    RoutineScheduler::Resume(RoutineScheduler::Pass::EndOfFrame);
    RunSystems(LoopPhase::EndOfFrame);

    ObjectWorld::ProcessDestroyQueue();
    // Cleared before the deferred loads, so isInFrame() is already false while they run.
    s.inFrame = false;
    SceneManager::RunDeferredLoads();
}

void PlayerLoop::Tick() {
    LoopState& s = State();
    const double now = Time::clock().NowSec();
    // Measured from tick to tick, so it includes the time the previous frame took: readings of
    // 10.000 and 10.016 give 0.016. The first tick after start or Reset has nothing to compare
    // with and gives 0.
    const double delta = s.hasTicked ? now - s.lastTickSec : 0.0;
    s.hasTicked = true;
    s.lastTickSec = now;
    RunFrame(delta);
}

bool PlayerLoop::isInFrame() {
    return State().inFrame;
}

// Notifies on a change only, objects first and then listeners. The flag is set beforehand, so
// callbacks already read the new value. RunFrame does not look at it.
void PlayerLoop::SetApplicationPaused(bool paused) {
    LoopState& s = State();
    if (s.isPaused == paused)
        return;
    s.isPaused = paused;
    ObjectWorld::BroadcastApplicationPause(paused);
    // Copied so that a listener may add or remove listeners, itself included, while the loop runs.
    const auto listeners = s.pauseListeners;
    for (const auto& listener : listeners)
        CallGuarded("Loop", "an application pause listener", [&] { listener.call(paused); });
}

bool PlayerLoop::isApplicationPaused() {
    return State().isPaused;
}

int PlayerLoop::AddPauseListener(std::function<void(bool)> listener) {
    LoopState& s = State();
    const int id = s.nextId++;
    s.pauseListeners.push_back({id, std::move(listener)});
    return id;
}

void PlayerLoop::RemovePauseListener(int id) {
    std::erase_if(State().pauseListeners, [&](const auto& l) { return l.id == id; });
}

void PlayerLoop::Quit() {
    LoopState& s = State();
    if (s.isQuitRequested)
        return;
    // Set before anyone is told, so a callback that calls Quit again returns at once instead of
    // starting a second round. It holds until Reset.
    s.isQuitRequested = true;
    ObjectWorld::BroadcastApplicationQuit();
    const auto listeners = s.quitListeners;
    for (const auto& listener : listeners)
        CallGuarded("Loop", "an application quit listener", listener.call);
}

bool PlayerLoop::isQuitRequested() {
    return State().isQuitRequested;
}

int PlayerLoop::AddQuitListener(std::function<void()> listener) {
    LoopState& s = State();
    const int id = s.nextId++;
    s.quitListeners.push_back({id, std::move(listener)});
    return id;
}

void PlayerLoop::RemoveQuitListener(int id) {
    std::erase_if(State().quitListeners, [&](const auto& l) { return l.id == id; });
}

// Systems stay registered, but pause and quit listeners must be added again. nextId keeps
// counting, so an id held from before cannot remove a newer listener. lastTickSec can keep its old
// value because it is not read while hasTicked is false.
void PlayerLoop::Reset() {
    LoopState& s = State();
    s.inFrame = false;
    s.isPaused = false;
    s.isQuitRequested = false;
    s.hasTicked = false;
    s.pauseListeners.clear();
    s.quitListeners.clear();
}

int ResetHooks::Register(std::string name, std::function<void()> hook) {
    HookState& h = Hooks();
    const int id = h.nextId++;
    h.hooks.push_back({id, std::move(name), std::move(hook)});
    return id;
}

void ResetHooks::Unregister(int id) {
    std::erase_if(Hooks().hooks, [&](const ResetHook& hook) { return hook.id == id; });
}

// Inserts before the first layer of a higher rank, which keeps the list sorted and equal ranks in
// registration order: with ranks 1, 2, 2, a new 1 goes in at index 1. The returned id is not
// stored with the layer, and Unregister searches hooks only.
int ResetHooks::RegisterLayer(LayerRank rank, std::string layer, std::vector<LifetimeEntry> entries) {
    HookState& h = Hooks();
    auto at =
        std::find_if(h.layers.begin(), h.layers.end(), [rank](const LayerList& l) { return l.rank > rank; });
    h.layers.insert(at, {rank, std::move(layer), std::move(entries)});
    return h.nextId++;
}

// Layers go first, lowest rank to highest, then the hooks in registration order. Both lists are
// copied so that a reset may register or unregister; the hooks are copied after the layers have
// run, so a hook added by a layer's reset still runs in this pass.
void ResetHooks::RunAll() {
    const std::vector<LayerList> layers = Hooks().layers;
    for (const LayerList& list : layers) {
        for (const LifetimeEntry& entry : list.entries)
            CallGuarded("ResetHooks", fmt::format("{} state '{}'", list.layer, entry.name), entry.reset);
    }
    const std::vector<ResetHook> hooks = Hooks().hooks;
    for (const ResetHook& hook : hooks)
        CallGuarded("ResetHooks", fmt::format("hook '{}'", hook.name), hook.hook);
}

} // namespace engine
