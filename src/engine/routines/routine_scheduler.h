#pragma once

#include "engine/routines/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;

namespace detail {

// One started routine and the routines it is awaiting, innermost last.
struct RoutineTask {
    std::uint64_t id = 0;
    Behaviour* host = nullptr; // cleared when the host goes
    std::vector<Routine::Handle> stack;
    std::shared_ptr<void> keepAlive; // the callable that made the routine, if any
    bool isRunning = false;
    bool isStopRequested = false;
    bool isFinished = false;
};

} // namespace detail

// Runs the routines of every behaviour. Internal to the engine layer: game
// code uses Behaviour::StartCoroutine and friends.
class RoutineScheduler {
public:
    enum class Pass { FixedUpdate, Update, EndOfFrame };

    static Coroutine Start(Behaviour* host, Routine routine, std::shared_ptr<void> keepAlive);
    static void Stop(Behaviour* host, Coroutine routine);
    static void StopAll(Behaviour* host);
    static void StopAllOn(GameObject* object);
    static bool IsRunning(std::uint64_t id);
    // Resumes every routine whose wait is over at this point of the frame.
    static void Resume(Pass pass);
    static int RunningCount();
    static void Reset();
    // The host's list of its running routines.
    static std::vector<detail::RoutineTask*>& RoutinesOf(Behaviour* host);
};

// Delayed calls by name (Behaviour::Invoke). Internal to the engine layer.
class InvokeScheduler {
public:
    static void Schedule(Behaviour* host, const std::string& name, std::function<void()> method,
                         float delaySec, float repeatRateSec);
    static void Cancel(const Behaviour* host, const std::string* name);
    static bool IsInvoking(const Behaviour* host, const std::string* name);
    // Calls everything due on scaled time, in due order.
    static void RunDue();
    static void Reset();
};

} // namespace engine
