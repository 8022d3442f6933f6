#pragma once

#include "engine/routines/async_operation.h"

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {

// What a suspended routine waits for. Filled by the awaitables below and read
// by the routine scheduler.
struct RoutineWait {
    enum class Kind : std::uint8_t {
        None,
        NextFrame,
        ScaledSeconds,
        RealSeconds,
        EndOfFrame,
        FixedUpdate,
        Predicate,
        Operation,
        Child,
    };
    Kind kind = Kind::None;
    int frame = 0;      // frame on which the wait began
    double until = 0.0; // seconds on the relevant clock
    bool invert = false;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::coroutine_handle<> child; // owned until the scheduler takes it
};

void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds = 0.0);

} // namespace detail

// A coroutine run by the engine on behalf of a Behaviour:
//
//     Routine Blink() {
//         while (true) {
//             co_await WaitForSeconds(0.5f);
//             light->SetEnabled(!light->enabled());
//         }
//     }
//     ... StartCoroutine(Blink());
//
// Nothing runs until it is started (or awaited by another routine); then its
// first step runs inside that call. A routine that is never started is simply
// discarded. An exception escaping a step is logged and ends the routine.
// Lambdas: a capturing lambda dies before its coroutine does, so pass the
// lambda itself to StartCoroutine (which keeps it alive) instead of calling it.
class Routine {
public:
    struct promise_type {
        detail::RoutineWait wait;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle)
                handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle)
            handle.destroy();
    }

    bool valid() const { return static_cast<bool>(handle); }
    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle, {}); }

    // co_await another routine: it starts at once and the awaiting routine goes
    // on after the awaited one has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait.kind = detail::RoutineWait::Kind::Child;
            parent.promise().wait.child = std::exchange(child, {});
        }
        void await_resume() const noexcept {}
        ~ChildAwaiter() {
            if (child)
                child.destroy();
        }
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// The handle StartCoroutine returns, for StopCoroutine. Tests false when the
// start failed.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::uint64_t id) : id(id) {}
    explicit operator bool() const { return id != 0; }
    // Still running (not finished, stopped or ended with its host).
    bool IsRunning() const;
    std::uint64_t Id() const { return id; }
    bool operator==(const Coroutine&) const = default;

private:
    std::uint64_t id = 0;
};

// Waits: use as co_await WaitForSeconds(1.5f). Every wait except WaitUntil,
// WaitWhile and an already finished operation lasts at least until the next
// frame (or the next fixed step, or the end of this frame).

// Scaled game time (stands still at time scale 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::ScaledSeconds, seconds);
    }
    void await_resume() const noexcept {}
    float seconds;
};

// Real time, whatever the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
    float seconds;
};

// Resumes after the next frame's Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::NextFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes after rendering of the current frame (after the next one when
// awaited there).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step (FixedUpdate and physics).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::FixedUpdate);
    }
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise checks it once
// per frame, after Update. The predicate must not outlive what it captures:
// capture Refs.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::Predicate);
        h.promise().wait.predicate = std::move(predicate);
        h.promise().wait.invert = false;
    }
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::Predicate);
        h.promise().wait.predicate = std::move(predicate);
        h.promise().wait.invert = true;
    }
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

// co_await op (a std::shared_ptr to an AsyncOperation or a derived type):
// goes on once it is done. A null operation does not wait.
template <class T>
requires std::derived_from<T, AsyncOperation>
struct OperationAwaiter {
    std::shared_ptr<T> operation;
    bool await_ready() const noexcept { return !operation || operation->isDone(); }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h.promise().wait, detail::RoutineWait::Kind::Operation);
        h.promise().wait.operation = operation;
    }
    void await_resume() const noexcept {}
};

template <class T>
requires std::derived_from<T, AsyncOperation> OperationAwaiter<T>
operator co_await(std::shared_ptr<T> operation) {
    return OperationAwaiter<T>{std::move(operation)};
}

} // namespace engine
