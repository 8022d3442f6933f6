#pragma once

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/routines/routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Collider; // defined by the physics area

namespace detail {
struct RoutineTask;
}

// A component with a lifecycle and an enabled switch: the base of scripts.
//
// Order, as game engines run it:
// - Awake: once, when the object is first active in the hierarchy (at
//   AddComponent on an active object, at Instantiate, at scene load, or at its
//   first activation). Runs even when the behaviour is disabled.
// - OnEnable: each time it becomes enabled while its object is active in the
//   hierarchy (right after Awake the first time).
// - Start: once, before its first FixedUpdate or Update (on the next frame
//   when enabled during a frame's updates).
// - FixedUpdate per fixed step; Update, then LateUpdate, once per frame; only
//   while enabled and active.
// - OnDisable: when it stops being enabled-and-active (and before OnDestroy).
// - OnDestroy: once, when it or its object is destroyed, if Awake ran.
// An exception escaping any of these is logged with the object and the
// callback's name, and the frame goes on.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return isEnabled; }
    // Runs OnEnable/OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the engine (see the order above).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics trigger contacts, called by the physics area once per fixed step.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    // The application went to the background (true) or came back (false).
    // Sent to every awake behaviour of an object active in the hierarchy.
    virtual void OnApplicationPause(bool pauseStatus) { (void)pauseStatus; }
    virtual void OnApplicationQuit() {}
    // The object's rect (a RectTransform) changed size: its own sizes or
    // anchors, or its parent's, as when the window is resized. Sent to the
    // object's active and enabled behaviours.
    virtual void OnRectTransformDimensionsChange() {}

    // Routines. Starting runs the routine's first step before returning. A
    // routine lives as long as its host object stays active in the hierarchy
    // and this behaviour exists; disabling only the behaviour does not stop
    // it. Starting on an object that is not active in the hierarchy logs an
    // error and gives an empty Coroutine.
    Coroutine StartCoroutine(Routine routine);
    // Starts a routine made by calling f, keeping f (and what it captures)
    // alive for as long as the routine runs.
    template <class F>
    requires(std::is_invocable_r_v<Routine, std::decay_t<F>&> &&
             !std::is_same_v<std::decay_t<F>, Routine>) Coroutine StartCoroutine(F&& f) {
        auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(f));
        Routine routine = (*holder)();
        return StartCoroutineKeeping(std::move(routine), std::move(holder));
    }
    // Stopping a finished or foreign routine does nothing. Safe from inside
    // the routine itself (it ends at its next suspension).
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Delayed calls by name, on scaled time. They go on while the object is
    // inactive and end with this behaviour. A name must first be registered
    // (or given with its method); an unknown name logs an error.
    void RegisterInvokable(const std::string& methodName, std::function<void()> method);
    void Invoke(const std::string& methodName, float delaySec);
    void Invoke(const std::string& methodName, std::function<void()> method, float delaySec);
    // First call after delaySec, then every repeatRateSec (> 0).
    void InvokeRepeating(const std::string& methodName, float delaySec, float repeatRateSec);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

protected:
    Behaviour() { MarkKind(ComponentKind::Behaviour); }
    // A copy keeps the enabled switch only: registered methods capture the original.
    Behaviour(const Behaviour& other) : Component(other), isEnabled(other.isEnabled) {}

private:
    friend class ObjectWorld;
    friend struct detail::RoutineTask;
    friend class RoutineScheduler;

    Coroutine StartCoroutineKeeping(Routine routine, std::shared_ptr<void> keepAlive);
    const std::function<void()>* FindInvokable(const std::string& methodName) const;

    bool isEnabled = true;
    bool isAwake = false;
    bool isEnableCalled = false; // OnEnable ran without a matching OnDisable
    bool isStarted = false;
    bool isDestroyCalled = false;
    int activeListIndex = -1;
    std::vector<detail::RoutineTask*> routines;
    std::map<std::string, std::function<void()>> invokables;
};

// Behaviours that keep no state besides what they copy; handy for Clone.
// Derive as `class Spin : public CopyableBehaviour<Spin> { ... };`.
template <class Derived, class Base = Behaviour> class CopyableBehaviour : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return Component::CloneAs(static_cast<const Derived&>(*this));
    }

protected:
    CopyableBehaviour() = default;
    CopyableBehaviour(const CopyableBehaviour&) = default;
};

} // namespace engine
