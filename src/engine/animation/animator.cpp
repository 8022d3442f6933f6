/*
 * Plays a controller's states on a game object: an update moves the state time on, writes the pose
 * through named property setters, calls the events whose time was passed, then follows transitions
 * whose conditions hold. Setting a controller, rebinding or calling Play only marks a state to
 * enter; the next update poses it. Event handlers run in the middle of this and may destroy or
 * re-point the animator, so a false result travels up from SendEvents and ends the update at once.
 * Receivers, setters and reported warnings are program-wide and have no locks.
 */
#include "engine/animation/animator.h"

#include "engine/core/log.h"
#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

struct Receiver {
    Ref<Behaviour> behaviour;
    std::map<std::string, std::function<void(const AnimationEvent&)>, std::less<>> methods;
};

std::map<int, Receiver>& Receivers() {
    static std::map<int, Receiver> receivers;
    return receivers;
}

// Causes already reported, so a clip looping forever warns once.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

void WarnOnce(const std::string& key, const std::string& message) {
    if (Reported().insert(key).second)
        Debug::LogWarning(message);
}

std::map<std::string, AnimationProperties::Setter, std::less<>>& Properties() {
    static std::map<std::string, AnimationProperties::Setter, std::less<>> properties = [] {
        std::map<std::string, AnimationProperties::Setter, std::less<>> built;
        auto vectorComponent = [](Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3),
                                  int axis) {
            // Reads the whole vector, changes one axis and writes it back, so curves for separate
            // axes combine: from (1, 1, 1), x at 0.6 and then y at 0.6 give (0.6, 0.6, 1).
            return [get, set, axis](GameObject& go, float value) {
                Transform* t = go.transform();
                Vector3 v = (t->*get)();
                (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
                (t->*set)(v);
            };
        };
        const char* axes[] = {"x", "y", "z"};
        for (int axis = 0; axis < 3; ++axis) {
            built[std::string("localPosition.") + axes[axis]] =
                vectorComponent(&Transform::localPosition, &Transform::SetLocalPosition, axis);
            built[std::string("localScale.") + axes[axis]] =
                vectorComponent(&Transform::localScale, &Transform::SetLocalScale, axis);
            built[std::string("localEulerAngles.") + axes[axis]] =
                vectorComponent(&Transform::localEulerAngles, &Transform::SetLocalEulerAngles, axis);
        }
        // A curve yields a number, so half is the switch point: linear keys from 0 to 1 over 1 s
        // turn the object on just after 0.5 s.
        built["active"] = [](GameObject& go, float value) { go.SetActive(value > 0.5f); };

        auto rectComponent = [](Vector2 (RectTransform::*get)() const, void (RectTransform::*set)(Vector2),
                                int axis) {
            return [get, set, axis](GameObject& go, float value) {
                auto* rect = dynamic_cast<RectTransform*>(go.transform());
                // An object with a plain transform is left alone without a warning, since the
                // property name itself is known.
                if (!rect)
                    return;
                Vector2 v = (rect->*get)();
                (axis == 0 ? v.x : v.y) = value;
                (rect->*set)(v);
            };
        };
        for (int axis = 0; axis < 2; ++axis) {
            built[std::string("anchoredPosition.") + axes[axis]] =
                rectComponent(&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, axis);
            built[std::string("sizeDelta.") + axes[axis]] =
                rectComponent(&RectTransform::sizeDelta, &RectTransform::SetSizeDelta, axis);
        }

        // Colour channels of whatever the object shows: an interface graphic or a
        // world sprite.
        auto colorChannel = [](int channel) {
            return [channel](GameObject& go, float value) {
                auto write = [&](Color& c) {
                    (channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a) = value;
                };
                if (auto* graphic = go.GetComponent<Graphic>())
                    write(graphic->color);
                if (auto* sprite = go.GetComponent<SpriteRenderer>())
                    write(sprite->color);
            };
        };
        const char* channels[] = {"r", "g", "b", "a"};
        for (int channel = 0; channel < 4; ++channel)
            built[std::string("color.") + channels[channel]] = colorChannel(channel);
        // A canvas group fades its whole subtree; without one the object's own colour.
        built["alpha"] = [alpha = colorChannel(3)](GameObject& go, float value) {
            if (auto* group = go.GetComponent<CanvasGroup>()) {
                group->alpha = value;
                return;
            }
            alpha(go, value);
        };
        return built;
    }();
    return properties;
}

} // namespace

void AnimationEvents::Register(Behaviour* receiver, const std::string& functionName,
                               std::function<void(const AnimationEvent&)> method) {
    if (!receiver || !method)
        return;
    Receiver& entry = Receivers()[receiver->GetInstanceID()];
    entry.behaviour = receiver;
    entry.methods[functionName] = std::move(method);
}

void AnimationEvents::Register(Behaviour* receiver, const std::string& functionName,
                               std::function<void()> method) {
    // Tested here because the wrapper below is never empty itself and would get past the check in
    // the other overload.
    if (!method)
        return;
    Register(receiver, functionName, [method = std::move(method)](const AnimationEvent&) { method(); });
}

void AnimationEvents::Unregister(Behaviour* receiver) {
    if (receiver)
        Receivers().erase(receiver->GetInstanceID());
}

// Returns how many methods were called: two behaviours that registered the same name give 2, and 0
// tells the caller that nobody listens. Entries of behaviours that are gone are removed first.
int AnimationEvents::Send(GameObject& target, const AnimationEvent& event) {
    auto& receivers = Receivers();
    std::erase_if(receivers, [](const auto& item) { return !item.second.behaviour; });
    int called = 0;
    for (Behaviour* behaviour : target.GetComponents<Behaviour>()) {
        auto it = receivers.find(behaviour->GetInstanceID());
        if (it == receivers.end())
            continue;
        auto method = it->second.methods.find(event.functionName);
        if (method == it->second.methods.end())
            continue;
        const auto call = method->second; // the method may unregister itself
        ++called;
        CallGuarded("Animator", fmt::format("event '{}' on '{}'", event.functionName, target.name),
                    [&] { call(event); });
    }
    return called;
}

void AnimationProperties::Register(const std::string& property, Setter setter) {
    Properties()[property] = std::move(setter);
}

// The pointer leads into the map and stays valid as more properties are registered, since std::map
// does not move its elements; registering the same name again changes the setter it points to.
const AnimationProperties::Setter* AnimationProperties::Find(std::string_view property) {
    auto& properties = Properties();
    auto it = properties.find(property);
    return it == properties.end() ? nullptr : &it->second;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    controller = std::move(newController);
    Rebind();
}

// values runs parallel to controller->parameters, one float per parameter at the same index, and
// the code that reads or writes it relies on that. Values set earlier are lost, and the default
// state is entered on the next Update.
void Animator::Rebind() {
    values.clear();
    currentState = 0;
    stateTime = 0.0f;
    pendingEnter = true;
    pendingStartTime = 0.0f;
    if (!controller)
        return;
    for (const AnimatorParameter& p : controller->parameters) {
        switch (p.type) {
        case AnimatorParameterType::Float:
            values.push_back(p.defaultFloat);
            break;
        case AnimatorParameterType::Int:
            values.push_back(static_cast<float>(p.defaultInt));
            break;
        case AnimatorParameterType::Bool:
            values.push_back(p.defaultBool ? 1.0f : 0.0f);
            break;
        case AnimatorParameterType::Trigger:
            values.push_back(0.0f);
            break;
        }
    }
    currentState = controller->defaultState;
}

// Name and type must both match, so SetBool on a float parameter is reported as missing and gets
// -1. The result indexes both parameters and values.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
    if (controller) {
        for (std::size_t i = 0; i < controller->parameters.size(); ++i) {
            if (controller->parameters[i].name == name && controller->parameters[i].type == type)
                return static_cast<int>(i);
        }
    }
    WarnOnce(fmt::format("param {} {}", gameObject() ? gameObject()->name : "", name),
             fmt::format("Animator: parameter '{}' does not exist (object='{}'); ignored", name,
                         gameObject() ? gameObject()->name : ""));
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Bool); i >= 0)
        values[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values[i] > 0.5f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Int); i >= 0)
        values[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(values[i]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Float); i >= 0)
        values[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values[i] : 0.0f;
}
// The trigger stays set across updates until a transition that tests it is taken, or until
// ResetTrigger or Rebind clears it.
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0)
        values[i] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0)
        values[i] = 0.0f;
}

// Only records the request: the next Update enters the state and ignores its own time step. A
// start of 0.5 in a 0.25 s clip begins at 0.125 s. Playing the current state restarts it, and
// parameters keep their values.
void Animator::Play(std::string_view stateName, float normalizedStart) {
    const int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) {
        Debug::LogWarning(fmt::format("Animator: state '{}' not found (object='{}'); nothing played",
                                      stateName, gameObject() ? gameObject()->name : ""));
        return;
    }
    currentState = index;
    const AnimationClip* clip = controller->states[index].clip.get();
    pendingStartTime = clip ? normalizedStart * clip->length : 0.0f;
    pendingEnter = true;
}

std::string Animator::GetCurrentStateName() const {
    if (!controller || currentState < 0 || currentState >= static_cast<int>(controller->states.size()))
        return {};
    return controller->states[currentState].name;
}

// With a controller set, currentState must be a valid index, as it is not checked here. The
// pointer is borrowed and lasts only while the controller or another owner keeps the clip.
const AnimationClip* Animator::CurrentClip() const {
    if (!controller)
        return nullptr;
    return controller->states[currentState].clip.get();
}

// Counts loops instead of wrapping: 1.25 s in a 0.5 s clip gives 2.5. A state with no clip or no
// length counts as finished, so an exit time of up to 1 holds at once.
float Animator::normalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->length <= 0.0f)
        return 1.0f;
    return stateTime / clip->length;
}

void Animator::Awake() {
    if (controller && values.empty())
        Rebind();
}

void Animator::Update() {
    if (!controller)
        return;
    const float dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Update(dt);
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const AnimatorParameter* p = controller->FindParameter(c.parameter);
        // FindParameter has to return an element of controller->parameters, because its distance
        // from the start is the index into values. A condition must therefore name a parameter the
        // controller has.
        const float v = values[p - controller->parameters.data()];
        using Mode = AnimatorCondition::Mode;
        bool holds = false;
        switch (c.mode) {
        case Mode::If:
            holds = v > 0.5f;
            break;
        case Mode::IfNot:
            holds = v <= 0.5f;
            break;
        case Mode::Greater:
            holds = v > c.threshold;
            break;
        case Mode::Less:
            holds = v < c.threshold;
            break;
        case Mode::Equals:
            holds = v == c.threshold;
            break;
        case Mode::NotEqual:
            holds = v != c.threshold;
            break;
        }
        if (!holds)
            return false;
    }
    if (transition.hasExitTime && normalizedTime() < transition.exitTime)
        return false;
    return true;
}

void Animator::Update(float deltaSec) {
    if (!controller)
        return;
    if (pendingEnter) {
        pendingEnter = false;
        // After false no member may be touched, because a handler may have destroyed this object.
        if (!Enter(currentState, pendingStartTime))
            return;
    } else if (!Advance(deltaSec * speed * controller->states[currentState].speed)) {
        return;
    }
    // A few hops at most per evaluation, so transitions that keep each other
    // true cannot spin.
    for (int hop = 0; hop < 8; ++hop) {
        const AnimatorTransition* taken = nullptr;
        // The first pass looks at transitions from any state, the second at those from the current
        // one; within a pass the first that holds is taken. In state 2, with 2 to 3 listed before
        // any to 5 and both true, state 5 is entered.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (const AnimatorTransition& t : controller->transitions) {
                const bool fromAny = t.fromState < 0;
                if ((pass == 0) != fromAny || (!fromAny && t.fromState != currentState))
                    continue;
                // Without this a condition that stays true would enter the same state again on
                // every hop and keep restarting it.
                if (fromAny && t.toState == currentState)
                    continue;
                if (ConditionsHold(t)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (!taken)
            return;
        // Only the triggers of the taken transition are used up. This comes before Enter, so a
        // trigger set again by one of the new state's events is kept.
        for (const AnimatorCondition& c : taken->conditions) {
            const AnimatorParameter* p = controller->FindParameter(c.parameter);
            if (p->type == AnimatorParameterType::Trigger)
                values[p - controller->parameters.data()] = 0.0f;
        }
        if (!Enter(taken->toState, 0.0f))
            return;
    }
}

// Poses before sending, so handlers see the objects as the new state shows them. The window is the
// start time itself: starting at 0 sends events at 0, starting at 0.125 leaves out the earlier
// ones.
bool Animator::Enter(int stateIndex, float startTime) {
    currentState = stateIndex;
    stateTime = startTime;
    ApplyPose();
    return SendEvents(startTime, startTime, true);
}

bool Animator::Advance(float deltaSec) {
    const float before = stateTime;
    // A negative step counts as zero, so a negative speed holds the pose and does not play
    // backwards.
    stateTime += std::max(0.0f, deltaSec);
    ApplyPose();
    // The start is left out because events at that time belong to the previous step.
    return SendEvents(before, stateTime, false);
}

bool Animator::SendEvents(float fromTime, float toTime, bool inclusiveStart) {
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->events.empty())
        return true;
    Ref<Animator> self(this);
    auto sendWindow = [&](float from, float to, bool inclusive) {
        for (const AnimationEvent& e : clip->events) {
            if (!(inclusive ? e.time >= from : e.time > from) || e.time > to)
                continue;
            GameObject* go = gameObject();
            // A count of 0 means no handler ran, so clip and go are still valid for the message.
            if (AnimationEvents::Send(*go, e) == 0)
                WarnOnce(
                    fmt::format("event {} {}", clip->name, e.functionName),
                    fmt::format("Animator: event '{}' of clip '{}' has no receiver (object='{}'); skipped",
                                e.functionName, clip->name, go->name));
            // A receiver may have destroyed, disabled or re-pointed this animator.
            if (!self || self.IsDestroyScheduled() || !isActiveAndEnabled() || CurrentClip() != clip)
                return false;
        }
        return true;
    };
    const float length = clip->length;
    if (!clip->loop || length <= 0.0f) {
        // Past the end nothing is left to send. Otherwise the window stops at the end: with length
        // 0.25, a step from 0.2 to 0.3 sends events after 0.2 up to 0.25.
        if (fromTime >= length && !inclusiveStart)
            return true;
        return sendWindow(fromTime, std::min(toTime, length), inclusiveStart);
    }
    float t = fromTime;
    bool inclusive = inclusiveStart;
    while (true) {
        const float loopStart = std::floor(t / length) * length;
        const float loopEnd = loopStart + length;
        if (!sendWindow(t - loopStart, std::min(toTime, loopEnd) - loopStart, inclusive))
            return false;
        if (toTime < loopEnd)
            return true;
        t = loopEnd;
        inclusive = true;
        // Landing exactly on the end sends the next turn's events at 0 now, because the next step
        // starts there with its start left out and would miss them.
        if (toTime == loopEnd)
            return sendWindow(0.0f, 0.0f, true);
    }
}

// Writes only what the clip keys: other properties keep the value they had, and a state without a
// clip leaves the pose alone.
void Animator::ApplyPose() {
    const AnimationClip* clip = CurrentClip();
    if (!clip)
        return;
    float t = stateTime;
    // At exactly the full length a looping clip is back at 0 while others hold the end; 1.25 s in
    // a looping 0.5 s clip samples 0.25 s.
    if (clip->length > 0.0f)
        t = clip->loop ? std::fmod(stateTime, clip->length) : std::min(stateTime, clip->length);
    GameObject* self = gameObject();
    for (const AnimationBinding& binding : clip->bindings) {
        GameObject* target = self;
        if (!binding.path.empty()) {
            Transform* found = self->transform()->Find(binding.path);
            target = found ? found->gameObject() : nullptr;
        }
        const AnimationProperties::Setter* setter = AnimationProperties::Find(binding.property);
        if (!target || !setter) {
            WarnOnce(fmt::format("bind {} {} {} {}", self->name, clip->name, binding.path, binding.property),
                     fmt::format("Animator: clip '{}' keys {} '{}' of '{}' (object='{}'); curve skipped",
                                 clip->name, target ? "unknown property" : "a missing object for",
                                 binding.property, binding.path, self->name));
            continue;
        }
        (*setter)(*target, binding.curve.Evaluate(t));
    }
}

} // namespace engine

// Property setters are not cleared here, so registered names stay known; behaviours have to
// register their event methods again.
void engine_state::ResetAnimator() {
    engine::Receivers().clear();
    engine::Reported().clear();
}
