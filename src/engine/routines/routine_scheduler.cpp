/*
 * Drives the coroutines and delayed calls of behaviours. Each started routine becomes a task with
 * a stack of coroutine frames; only the innermost is resumed, and the wait record in its promise
 * tells Resume in which pass and when to go on. One list owns the tasks, while the id map and the
 * host's list only point at them. Ending a task unlinks it from those two at once, but the object
 * itself stays until the outermost Resume compacts the list. Delayed calls live in a list of their
 * own, run by RunDue. None of this state is locked, so use it from one thread.
 */
#include "engine/routines/routine_scheduler.h"

#include "engine/core/log.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/object_world.h"
#include "engine/time/time.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace engine {

namespace {

struct SchedulerState {
    std::vector<std::unique_ptr<detail::RoutineTask>> tasks;
    // Non-owning. An entry lasts from Start until Unlink, so a stale handle is simply not found
    // and the size is the number of live routines.
    std::unordered_map<std::uint64_t, detail::RoutineTask*> byId;
    // Starts at 1 because a Coroutine with id 0 tests false.
    std::uint64_t nextId = 1;
    // Nesting depth of Resume. Tasks are erased only when it is back at 0, so the index and task
    // reference of an outer pass stay valid.
    int passDepth = 0;
};

SchedulerState& State() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static SchedulerState& state = *new SchedulerState;
    return state;
}

std::string HostLabel(const Behaviour* host) {
    if (host == nullptr)
        return "a destroyed behaviour";
    return "'" + host->name() + "' (" + ObjectWorld::TypeName(host) + ")";
}

std::string ExceptionText(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void DestroyFrames(detail::RoutineTask& task) {
    // Innermost first: an awaiting routine outlives the one it awaits.
    auto stack = std::move(task.stack);
    task.stack.clear();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        it->promise().wait = {};
        it->destroy();
    }
    // Released after the frames: a coroutine made by a capturing lambda reaches its captures
    // through this callable, even while its locals are destroyed.
    task.keepAlive.reset();
}

// Can run twice for one task. StopAll unlinks a running task early, and the later Finish then
// finds a null host and no id to erase.
void Unlink(detail::RoutineTask& task) {
    if (task.host != nullptr) {
        auto& list = RoutineScheduler::RoutinesOf(task.host);
        list.erase(std::remove(list.begin(), list.end(), &task), list.end());
        task.host = nullptr;
    }
    State().byId.erase(task.id);
}

void Finish(detail::RoutineTask& task) {
    // Set before the frames go, because destructors of their locals may call IsRunning while the
    // id is still mapped.
    task.isFinished = true;
    DestroyFrames(task);
    Unlink(task);
}

// Resumes the task's innermost routine and carries on through finished
// routines and newly awaited child routines until one suspends on a wait.
void Step(detail::RoutineTask& task) {
    // While this is set, Stop and StopAll only request the stop, since destroying a coroutine that
    // is executing is undefined behaviour. Resume also skips the task, so a nested pass cannot
    // resume it again.
    task.isRunning = true;
    bool failed = false;
    while (!task.isStopRequested && !task.stack.empty()) {
        Routine::Handle h = task.stack.back();
        // Wiped so that a routine suspending on something that fills in no wait reads as
        // Kind::None, not as its previous wait.
        h.promise().wait = {};
        h.resume();
        if (task.isStopRequested)
            break;
        // The promise stored the exception instead of letting it out of resume(). The whole task
        // ends here, so an awaiting parent is not resumed and cannot catch what its child threw.
        if (h.promise().exception) {
            Debug::LogError("Routine: a routine of " + HostLabel(task.host) + " threw '" +
                            ExceptionText(h.promise().exception) + "'; routine ended");
            failed = true;
            break;
        }
        if (h.done()) {
            // final_suspend keeps a finished frame alive, so it has to be destroyed by hand. With
            // a stack of A and B, B finishing leaves A, which goes on after its co_await in this
            // same step.
            h.destroy();
            task.stack.pop_back();
            continue;
        }
        detail::RoutineWait& wait = h.promise().wait;
        if (wait.kind == detail::RoutineWait::Kind::Child) {
            // The wait holds an untyped handle, so the typed one is rebuilt from the frame
            // address. Clearing wait.child passes ownership to the stack, and the next turn of the
            // loop runs the child's first step.
            auto child = Routine::Handle::from_address(wait.child.address());
            wait.child = {};
            task.stack.push_back(child);
            continue;
        }
        break;
    }
    task.isRunning = false;
    // No frame is executing any more, so a stop requested during the loop can be carried out now.
    if (failed || task.isStopRequested || task.stack.empty())
        Finish(task);
}

bool IsReady(detail::RoutineTask& task, RoutineScheduler::Pass pass) {
    using Kind = detail::RoutineWait::Kind;
    detail::RoutineWait& wait = task.stack.back().promise().wait;
    // A wait begun on frame 10 is ready on frame 11 at the earliest, even for zero seconds.
    // Fixed-step and end-of-frame waits skip this test and end at the next pass of their kind.
    const bool laterFrame = Time::frameCount() > wait.frame;
    switch (pass) {
    case RoutineScheduler::Pass::FixedUpdate:
        return wait.kind == Kind::FixedUpdate;
    case RoutineScheduler::Pass::EndOfFrame:
        return wait.kind == Kind::EndOfFrame;
    case RoutineScheduler::Pass::Update:
        break;
    }
    // Absorbs rounding in summed frame times: a deadline of 1.0 s counts as reached at 0.9999995
    // s.
    constexpr double kTimeSlackSec = 1e-6;
    switch (wait.kind) {
    case Kind::None:
    case Kind::NextFrame:
        return laterFrame;
    case Kind::ScaledSeconds:
        return laterFrame && Time::timeAsDouble() + kTimeSlackSec >= wait.until;
    case Kind::RealSeconds:
        return laterFrame && Time::realtimeSinceStartup() + kTimeSlackSec >= wait.until;
    case Kind::Predicate: {
        if (!laterFrame)
            return false;
        bool holds = false;
        try {
            holds = wait.predicate ? wait.predicate() : true;
        } catch (const std::exception& e) {
            Debug::LogError("Routine: a wait condition of " + HostLabel(task.host) + " threw '" + e.what() +
                            "'; routine ended");
            // Finish destroys the frame that contains wait, so the function must return without
            // reading it again.
            Finish(task);
            return false;
        } catch (...) {
            Debug::LogError("Routine: a wait condition of " + HostLabel(task.host) + " threw; routine ended");
            Finish(task);
            return false;
        }
        return wait.invert ? !holds : holds;
    }
    // Has no frame test, so an operation completed early in the frame can resume its routine in
    // that frame's Update pass.
    case Kind::Operation:
        return !wait.operation || wait.operation->isDone();
    // Fixed-step and end-of-frame waits belong to the other passes. Child does not appear on the
    // innermost routine, as Step has already pushed the child.
    default:
        return false;
    }
}

void Compact() {
    auto& tasks = State().tasks;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const auto& t) { return t->isFinished; }),
                tasks.end());
}

} // namespace

namespace detail {

// Stores an absolute deadline: 0.5 s awaited at scaled time 12.0 gives until = 12.5. Later changes
// of time scale therefore affect how soon it is reached.
void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds) {
    wait.kind = kind;
    wait.frame = Time::frameCount();
    switch (kind) {
    case RoutineWait::Kind::ScaledSeconds:
        wait.until = Time::timeAsDouble() + seconds;
        break;
    case RoutineWait::Kind::RealSeconds:
        wait.until = Time::realtimeSinceStartup() + seconds;
        break;
    default:
        wait.until = 0.0;
        break;
    }
}

} // namespace detail

bool Coroutine::IsRunning() const {
    return RoutineScheduler::IsRunning(id);
}

Coroutine RoutineScheduler::Start(Behaviour* host, Routine routine, std::shared_ptr<void> keepAlive) {
    // On the early returns the parameter still owns the coroutine frame, and its destructor
    // discards it unrun.
    if (host == nullptr || !routine.valid())
        return {};
    GameObject* go = host->gameObject();
    if (go == nullptr || !go->activeInHierarchy() || host->isDestroyCalled) {
        Debug::LogError("Routine: cannot start a routine on " + HostLabel(host) +
                        ": its object is not active in the hierarchy; not started");
        return {};
    }
    SchedulerState& s = State();
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = s.nextId++;
    task->host = host;
    // From here the task owns the frame; without Release, the parameter's destructor would destroy
    // it on return.
    task->stack.push_back(routine.Release());
    task->keepAlive = std::move(keepAlive);
    detail::RoutineTask* raw = task.get();
    s.tasks.push_back(std::move(task));
    s.byId[raw->id] = raw;
    host->routines.push_back(raw);
    const Coroutine handle(raw->id);
    // Runs up to the first wait that suspends. The task is registered beforehand, so the routine
    // can already be stopped from within. If it finishes here, the returned handle still tests
    // true but IsRunning gives false.
    Step(*raw);
    return handle;
}

void RoutineScheduler::Stop(Behaviour* host, Coroutine routine) {
    auto it = State().byId.find(routine.Id());
    if (it == State().byId.end())
        return;
    detail::RoutineTask& task = *it->second;
    // A host can stop only its own routines; another's id is ignored.
    if (task.host != host)
        return;
    if (task.isRunning) {
        task.isStopRequested = true;
    } else {
        Finish(task);
    }
}

void RoutineScheduler::StopAll(Behaviour* host) {
    if (host == nullptr)
        return;
    // A copy, because Finish and Unlink erase from host->routines during the loop.
    auto list = host->routines;
    for (detail::RoutineTask* task : list) {
        if (task->isRunning) {
            task->isStopRequested = true;
            Unlink(*task); // the host may be going away; Step finishes the task
        } else {
            Finish(*task);
        }
    }
    host->routines.clear();
}

void RoutineScheduler::StopAllOn(GameObject* object) {
    if (object == nullptr)
        return;
    for (int i = 0; i < object->componentCount(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object->GetComponentAt(i));
            b != nullptr && !b->routines.empty())
            StopAll(b);
}

bool RoutineScheduler::IsRunning(std::uint64_t id) {
    auto it = State().byId.find(id);
    // False as soon as a stop is requested, though the routine may still be executing its current
    // step.
    return it != State().byId.end() && !it->second->isFinished && !it->second->isStopRequested;
}

void RoutineScheduler::Resume(Pass pass) {
    SchedulerState& s = State();
    ++s.passDepth;
    // Routines started during this pass are appended past count. Start has already run their first
    // step, so they wait for a later pass.
    const size_t count = s.tasks.size();
    for (size_t i = 0; i < count && i < s.tasks.size(); ++i) {
        detail::RoutineTask& task = *s.tasks[i];
        if (task.isFinished || task.isStopRequested || task.isRunning || task.stack.empty())
            continue;
        if (IsReady(task, pass) && !task.isFinished)
            Step(task);
    }
    if (--s.passDepth == 0)
        Compact();
}

std::vector<detail::RoutineTask*>& RoutineScheduler::RoutinesOf(Behaviour* host) {
    return host->routines;
}

int RoutineScheduler::RunningCount() {
    return static_cast<int>(State().byId.size());
}

void RoutineScheduler::Reset() {
    SchedulerState& s = State();
    auto tasks = std::move(s.tasks);
    s.tasks.clear();
    for (auto& task : tasks) {
        if (!task->isFinished)
            Finish(*task);
    }
    s.byId.clear();
    s.passDepth = 0;
}

// Delayed calls.

namespace {

struct InvokeEntry {
    Ref<Behaviour> host;
    // Compared as an address and not dereferenced, so it still identifies the entry after the host
    // has gone; host tells whether it is alive.
    const Behaviour* hostKey = nullptr;
    std::string name;
    std::function<void()> method;
    double dueSec = 0.0;
    double repeatSec = 0.0;
    // Unique and increasing. RunDue uses it to find an entry again after the vector has changed,
    // and to break ties.
    std::uint64_t order = 0;
    bool isCancelled = false;
};

struct InvokeState {
    std::vector<InvokeEntry> entries;
    std::uint64_t nextOrder = 1;
};

InvokeState& Invokes() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static InvokeState& state = *new InvokeState;
    return state;
}

} // namespace

void InvokeScheduler::Schedule(Behaviour* host, const std::string& name, std::function<void()> method,
                               float delaySec, float repeatRateSec) {
    if (host == nullptr || !method)
        return;
    InvokeState& s = Invokes();
    InvokeEntry entry;
    entry.host = host;
    entry.hostKey = host;
    entry.name = name;
    entry.method = std::move(method);
    entry.dueSec = Time::timeAsDouble() + std::max(0.0f, delaySec);
    entry.repeatSec = repeatRateSec;
    entry.order = s.nextOrder++;
    s.entries.push_back(std::move(entry));
}

void InvokeScheduler::Cancel(const Behaviour* host, const std::string* name) {
    // Only marks entries; RunDue erases them at its end. A null name matches every call of the
    // host.
    for (InvokeEntry& e : Invokes().entries)
        if (e.hostKey == host && (name == nullptr || e.name == *name))
            e.isCancelled = true;
}

bool InvokeScheduler::IsInvoking(const Behaviour* host, const std::string* name) {
    for (const InvokeEntry& e : Invokes().entries)
        if (!e.isCancelled && e.hostKey == host && e.host && (name == nullptr || e.name == *name))
            return true;
    return false;
}

void InvokeScheduler::RunDue() {
    InvokeState& s = Invokes();
    const double now = Time::timeAsDouble() + 1e-6;
    // Collected up front, so a call scheduled with no delay by one of these runs in the next
    // RunDue.
    std::vector<std::uint64_t> due;
    for (const InvokeEntry& e : s.entries)
        if (!e.isCancelled && e.dueSec <= now)
            due.push_back(e.order);
    // Due 2.0 with order 7 runs before due 2.5 with order 3; equal due times run in scheduling
    // order.
    std::sort(due.begin(), due.end(), [&](std::uint64_t a, std::uint64_t b) {
        auto find = [&](std::uint64_t order) {
            return std::find_if(s.entries.begin(), s.entries.end(),
                                [&](const InvokeEntry& e) { return e.order == order; });
        };
        auto ea = find(a), eb = find(b);
        return ea->dueSec != eb->dueSec ? ea->dueSec < eb->dueSec : a < b;
    });
    for (std::uint64_t order : due) {
        // Entries may be added (or cancelled) by the calls, so look each up anew.
        auto it = std::find_if(s.entries.begin(), s.entries.end(),
                               [&](const InvokeEntry& e) { return e.order == order; });
        if (it == s.entries.end() || it->isCancelled)
            continue;
        Behaviour* host = it->host.Get();
        if (host == nullptr) {
            it->isCancelled = true;
            continue;
        }
        // Copied, because the call may schedule more and reallocate entries, which would
        // invalidate the iterator and the function it is running.
        std::function<void()> method = it->method;
        const std::string name = it->name;
        if (it->repeatSec > 0.0) {
            // Counts from the previous due time, so lateness does not add up. Due at 1.0,
            // repeating every 0.5 and seen at 2.2, it runs once now, moves to 1.5 and catches up
            // one call per RunDue.
            it->dueSec += it->repeatSec;
        } else {
            // Marked before the call, so IsInvoking no longer counts it and the method may
            // schedule the same name afresh.
            it->isCancelled = true;
        }
        ObjectWorld::Guarded(host, ("Invoke(" + name + ")").c_str(), method);
    }
    std::erase_if(s.entries, [](const InvokeEntry& e) { return e.isCancelled || !e.host; });
}

void InvokeScheduler::Reset() {
    Invokes().entries.clear();
}

} // namespace engine
