/*
 * Connects a script component to the services that run it. Enabling goes through ObjectWorld,
 * routines through RoutineScheduler and delayed calls through InvokeScheduler, each keyed by this
 * behaviour's pointer. The behaviour itself holds the enabled flag and the table of methods that
 * can be invoked by name. Its destructor withdraws it from all three services.
 */
#include "engine/objects/behaviour.h"

#include "engine/core/log.h"
#include "engine/objects/object_world.h"
#include "engine/routines/routine_scheduler.h"

namespace engine {

// The derived part is already gone here, so a virtual call would reach only the base version.
// Pending routines and delayed calls must end now, as they would otherwise refer to a dead object.
Behaviour::~Behaviour() {
    ReleaseIdentity();
    RoutineScheduler::StopAll(this);
    InvokeScheduler::Cancel(this, nullptr);
    ObjectWorld::ForgetBehaviour(this);
}

void Behaviour::SetEnabled(bool value) {
    // Setting the same value again does nothing, so OnEnable and OnDisable are not repeated.
    if (isEnabled == value)
        return;
    // Stored before the world is told, so callbacks that run during the switch already see the new
    // value.
    isEnabled = value;
    GameObject* go = gameObject();
    if (go == nullptr)
        return;
    if (value) {
        // On an inactive object only the flag changes.
        if (go->activeInHierarchy())
            ObjectWorld::ActivateComponent(this);
    } else {
        ObjectWorld::DeactivateComponent(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    const GameObject* go = gameObject();
    return isEnabled && go != nullptr && go->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return RoutineScheduler::Start(this, std::move(routine), {});
}

Coroutine Behaviour::StartCoroutineKeeping(Routine routine, std::shared_ptr<void> keepAlive) {
    return RoutineScheduler::Start(this, std::move(routine), std::move(keepAlive));
}

void Behaviour::StopCoroutine(Coroutine routine) {
    RoutineScheduler::Stop(this, routine);
}

void Behaviour::StopAllCoroutines() {
    RoutineScheduler::StopAll(this);
}

void Behaviour::RegisterInvokable(const std::string& methodName, std::function<void()> method) {
    // Empty functions are refused, so whatever FindInvokable returns can be called.
    if (!method)
        return;
    invokables[methodName] = std::move(method);
}

// The pointer refers into the map: registering other names leaves it valid, while registering the
// same name replaces the function behind it.
const std::function<void()>* Behaviour::FindInvokable(const std::string& methodName) const {
    auto it = invokables.find(methodName);
    return it == invokables.end() ? nullptr : &it->second;
}

void Behaviour::Invoke(const std::string& methodName, float delaySec) {
    const std::function<void()>* method = FindInvokable(methodName);
    if (method == nullptr) {
        Debug::LogError("Behaviour: no method '" + methodName + "' to invoke on '" + name() + "' (" +
                        ObjectWorld::TypeName(this) + "); call skipped");
        return;
    }
    // The final 0 is the repeat interval and marks a single call; InvokeRepeating passes only
    // values above 0.
    InvokeScheduler::Schedule(this, methodName, *method, delaySec, 0.0f);
}

void Behaviour::Invoke(const std::string& methodName, std::function<void()> method, float delaySec) {
    // Registers a copy first, because the next line moves the function away. The name then also
    // works with the other overload.
    RegisterInvokable(methodName, method);
    InvokeScheduler::Schedule(this, methodName, std::move(method), delaySec, 0.0f);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float delaySec, float repeatRateSec) {
    const std::function<void()>* method = FindInvokable(methodName);
    if (method == nullptr) {
        Debug::LogError("Behaviour: no method '" + methodName + "' to invoke on '" + name() + "' (" +
                        ObjectWorld::TypeName(this) + "); call skipped");
        return;
    }
    if (repeatRateSec <= 0.0f) {
        Debug::LogError("Behaviour: InvokeRepeating of '" + methodName + "' on '" + name() +
                        "' needs a repeat rate above 0; call skipped");
        return;
    }
    InvokeScheduler::Schedule(this, methodName, *method, delaySec, repeatRateSec);
}

void Behaviour::CancelInvoke() {
    // A null name means every pending call of this behaviour; the overload below passes one name.
    // IsInvoking follows the same rule.
    InvokeScheduler::Cancel(this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    InvokeScheduler::Cancel(this, &methodName);
}

bool Behaviour::IsInvoking() const {
    return InvokeScheduler::IsInvoking(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    return InvokeScheduler::IsInvoking(this, &methodName);
}

} // namespace engine
