#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/objects/behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Where clip events go. A behaviour registers the methods clips may call by
// name; an event reaches every registered behaviour on the animator's object
// (like a message), at the moment the clip's time passes it. Registrations end
// with the behaviour. Main thread only.
class AnimationEvents {
public:
    static void Register(Behaviour* receiver, const std::string& functionName,
                         std::function<void(const AnimationEvent&)> method);
    static void Register(Behaviour* receiver, const std::string& functionName, std::function<void()> method);
    static void Unregister(Behaviour* receiver);
    // Calls the receivers on target; returns how many were called.
    static int Send(GameObject& target, const AnimationEvent& event);
};

// Setters of keyable properties by name. The ones AnimationBinding lists are
// built in; others can be added (or a built-in replaced) at start-up. A setter
// is given the object the binding's path names.
class AnimationProperties {
public:
    using Setter = std::function<void(GameObject& target, float value)>;
    static void Register(const std::string& property, Setter setter);
    static const Setter* Find(std::string_view property);
};

// Plays the states of a controller on its object: advances the current state's
// clip, applies its curves, sends its events, and follows transitions when
// their conditions hold. Runs in Update on scaled time (or unscaled) times
// speed; a disabled animator holds its pose.
class Animator : public Behaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller; }

    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;

    // Unknown names, or a name of another type, log a warning and do nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Set until a transition uses it up (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Starts the named state from normalizedTime of its clip at the next
    // evaluation; an unknown name logs and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Back to the default state with every parameter at its default.
    void Rebind();
    // Evaluates now, deltaSec (before speed) later than the last evaluation.
    void Update(float deltaSec);

    std::string GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentStateName() == stateName; }
    // Time in the current state over its clip length (1 = the end of the first play).
    float normalizedTime() const;

    void Awake() override;
    void Update() override;

private:
    int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    // False when an event destroyed or disabled the animator.
    bool Enter(int stateIndex, float startTime);
    bool Advance(float deltaSec);
    bool SendEvents(float fromTime, float toTime, bool inclusiveStart);
    void ApplyPose();
    const AnimationClip* CurrentClip() const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<float> values; // per parameter; bools and triggers as 0 / 1
    int currentState = 0;
    float stateTime = 0.0f;
    bool pendingEnter = true;
    float pendingStartTime = 0.0f;
};

} // namespace engine
