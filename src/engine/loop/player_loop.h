#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Places in the frame where other areas plug their systems in. A frame runs:
//   1. the main-thread queue
//   2. PreUpdate systems (input, async scene activation)
//   3. per fixed step: Start of new behaviours, FixedUpdate, PhysicsStep
//      systems, routines waiting for the fixed step
//   4. Start of new behaviours, then Update
//   5. routines (next frame, seconds, predicates, operations), delayed calls,
//      then Update systems (tweens)
//   6. LateUpdate, then LateUpdate systems
//   7. Render systems, then Audio systems
//   8. routines waiting for the end of the frame, then EndOfFrame systems
//   9. end-of-frame destruction, then pending synchronous scene loads
enum class LoopPhase { PreUpdate, PhysicsStep, Update, LateUpdate, Render, Audio, EndOfFrame };

class PlayerLoop {
public:
    // Adds a system to a phase; systems of one phase run in the order added.
    // name is used in logs. Returns an id for RemoveSystem. Systems are wiring:
    // they survive a world reset (their state should register a reset hook).
    static int AddSystem(LoopPhase phase, std::string name, std::function<void()> system);
    static void RemoveSystem(int id);

    // Runs one frame of unscaledDeltaSec real seconds.
    static void RunFrame(double unscaledDeltaSec);
    // Runs one frame of the time elapsed on Time::clock() since the last Tick.
    static void Tick();
    // True while a frame is running (some operations defer to its end).
    static bool isInFrame();

    // The application went to the background (true) or came back (false):
    // sends OnApplicationPause to behaviours and then to listeners.
    static void SetApplicationPaused(bool paused);
    static bool isApplicationPaused();
    static int AddPauseListener(std::function<void(bool)> listener);
    static void RemovePauseListener(int id);

    // Sends OnApplicationQuit to behaviours and then listeners, once, and
    // raises isQuitRequested for the main loop.
    static void Quit();
    static bool isQuitRequested();
    static int AddQuitListener(std::function<void()> listener);
    static void RemoveQuitListener(int id);

    // Back to a fresh run: listeners of pause/quit and flags are cleared,
    // systems are kept.
    static void Reset();
};

// State owned by other areas registers here to be cleared whenever the
// object world is reset (every test world, on construction and destruction).
// Hooks run after objects, scenes and time are reset, in registration order.
//
// Each layer keeps its state in one written list, registered once as a whole
// (RegisterLayer); layer lists run first, lowest layer first, each in list
// order, then the hooks registered one by one, in registration order.
struct LifetimeEntry {
    const char* name;
    void (*reset)();
};

// One entry of a layer's written lifetime list: the file that registers the
// list defines RINGSTEP_LIFETIME_NS as the namespace holding Reset<name>().
#define RINGSTEP_LIFETIME_ENTRY(name) engine::LifetimeEntry{#name, RINGSTEP_LIFETIME_NS::Reset##name},

enum class LayerRank { Engine = 0, Services = 1, Toolkit = 2, Sdk = 3, Game = 4, Ads = 5 };

class ResetHooks {
public:
    static int Register(std::string name, std::function<void()> hook);
    static int RegisterLayer(LayerRank rank, std::string layer, std::vector<LifetimeEntry> entries);
    static void Unregister(int id);
    static void RunAll();
};

// Runs callback, logging any exception that escapes it as
// "<area>: <what> threw '<message>'; skipped". Returns false when it threw.
bool CallGuarded(const char* area, const std::string& what, const std::function<void()>& callback);
// The same with the description made only when the callback throws, for calls
// made per object per frame.
bool CallGuarded(const char* area, const std::function<std::string()>& describe,
                 const std::function<void()>& callback);

} // namespace engine
