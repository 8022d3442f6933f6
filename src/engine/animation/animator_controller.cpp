/*
 * Turns a controller's JSON text into an AnimatorController that callers receive as shared and
 * const, with transitions referring to states by index. Load finds and reads the file, then hands
 * its text to Parse. Parse builds parameters first, then states, the default state and finally
 * transitions, because the later steps look names up in what the earlier ones stored. An unusable
 * item is warned about and left out, while text that is not an object, a JSON type mismatch or an
 * empty state list gives no controller at all.
 */
#include "engine/animation/animator_controller.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

// Controller files:
// { "name": "PopupAnimator",
//   "parameters": [ { "name": "open", "type": "bool", "default": false } ],   // float, int, bool, trigger
//   "states": [ { "name": "Idle" }, { "name": "Open", "clip": "Animations/PopupOpen", "speed": 1 } ],
//   "defaultState": "Idle",
//   "transitions": [ { "from": "Idle", "to": "Open", "hasExitTime": false, "exitTime": 1,
//                      "conditions": [ { "parameter": "open", "mode": "If", "threshold": 0 } ] } ] }
// "from": "Any" checks the transition in every state. Modes: If, IfNot, Greater,
// Less, Equals, NotEqual.

namespace engine {

using nlohmann::json;

// Exact, case-sensitive search whose result is the position that defaultState and the transitions
// store. Not found is -1, the same number a transition uses for "from any state", so a caller must
// tell the two apart.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName)
            return static_cast<int>(i);
    }
    return -1;
}

// The pointer refers into the parameters vector and is invalidated when that vector grows. Parse
// therefore uses it only as a found-or-not test.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (const AnimatorParameter& p : parameters) {
        if (p.name == parameterName)
            return &p;
    }
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view jsonText,
                                                                    const std::string& sourceName) {
    // Text that does not parse becomes a null JSON value, so it ends in the same error as valid
    // JSON of another kind, such as an array.
    const json root = ParseJsonText(jsonText).value_or(json());
    if (!root.is_object()) {
        Debug::LogError(
            fmt::format("Animator: controller is not a JSON object (file='{}'); no controller", sourceName));
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    auto warn = [&](const std::string& what) {
        Debug::LogWarning(fmt::format("Animator: {} (file='{}'); item skipped", what, sourceName));
    };
    // value() gives its fallback only for an absent key; a present value of the wrong type throws.
    // One state with "speed": "fast" therefore ends the whole parse in the handler below instead
    // of being skipped.
    try {
        controller->name = root.value("name", sourceName);
        const json parameters = root.value("parameters", json::array());
        for (const json& node : parameters) {
            AnimatorParameter p;
            p.name = node.value("name", "");
            const std::string type = node.value("type", "bool");
            if (type == "float") {
                p.type = AnimatorParameterType::Float;
                p.defaultFloat = node.value("default", 0.0f);
            } else if (type == "int") {
                p.type = AnimatorParameterType::Int;
                ReadMember(node, "default", p.defaultInt, sourceName);
            } else if (type == "bool") {
                p.type = AnimatorParameterType::Bool;
                p.defaultBool = node.value("default", false);
            } else if (type == "trigger") {
                // No default is read for a trigger, so a "default" key on one has no effect and
                // defaultBool stays false.
                p.type = AnimatorParameterType::Trigger;
            } else {
                warn(fmt::format("parameter '{}' has unknown type '{}'", p.name, type));
                continue;
            }
            // Tested before the push, so the search sees only earlier parameters and the first of
            // two equal names wins.
            if (p.name.empty() || controller->FindParameter(p.name)) {
                warn(fmt::format("parameter without a name or named twice ('{}')", p.name));
                continue;
            }
            controller->parameters.push_back(std::move(p));
        }
        const json states = root.value("states", json::array());
        for (const json& node : states) {
            AnimatorState state;
            state.name = node.value("name", "");
            state.speed = node.value("speed", 1.0f);
            // Refusing empty names also means that a transition without "to" finds no state later
            // and is dropped.
            if (state.name.empty() || controller->FindState(state.name) >= 0) {
                warn(fmt::format("state without a name or named twice ('{}')", state.name));
                continue;
            }
            const std::string clip = node.value("clip", "");
            if (!clip.empty())
                state.clip = AnimationClip::Load(clip); // logs when missing; the state stays, empty
            // Indices count kept states only: if a nameless state is listed before "Idle", Idle
            // still gets index 0. Transitions are resolved after this loop, so they can name
            // states in any order.
            controller->states.push_back(std::move(state));
        }
        // Index 0 is the fallback default state, so at least one state has to exist from here on.
        if (controller->states.empty()) {
            Debug::LogError(
                fmt::format("Animator: controller has no states (file='{}'); no controller", sourceName));
            return nullptr;
        }
        const std::string defaultName = root.value("defaultState", "");
        if (!defaultName.empty()) {
            // With states Idle and Open, "Open" gives 1, and an unknown name gives -1, which is
            // replaced by 0. Without the key, defaultState keeps its initial 0.
            const int index = controller->FindState(defaultName);
            if (index < 0)
                warn(fmt::format("default state '{}' is unknown; the first state is used", defaultName));
            controller->defaultState = index < 0 ? 0 : index;
        }
        const json transitions = root.value("transitions", json::array());
        for (const json& node : transitions) {
            AnimatorTransition t;
            const std::string from = node.value("from", "Any");
            const std::string to = node.value("to", "");
            // "Any" is recognised before the search, so its -1 is deliberate, whereas a -1 from
            // FindState means the name is unknown.
            t.fromState = from == "Any" ? -1 : controller->FindState(from);
            t.toState = controller->FindState(to);
            t.hasExitTime = node.value("hasExitTime", false);
            t.exitTime = node.value("exitTime", 1.0f);
            // With states Idle and Open, "Idle" to "Open" becomes 0 to 1. A misspelt "from"
            // becomes -1 and, if it were kept, would act as a transition from any state.
            if ((from != "Any" && t.fromState < 0) || t.toState < 0) {
                warn(fmt::format("transition '{}' -> '{}' names an unknown state", from, to));
                continue;
            }
            // One bad condition rejects the whole transition. Dropping just that condition would
            // leave a transition that fires more easily than the file asked for.
            bool valid = true;
            const json conditions = node.value("conditions", json::array());
            for (const json& c : conditions) {
                AnimatorCondition condition;
                condition.parameter = c.value("parameter", "");
                condition.threshold = c.value("threshold", 0.0f);
                // A condition that gives only a parameter name means If with threshold 0.
                const std::string mode = c.value("mode", "If");
                using Mode = AnimatorCondition::Mode;
                if (mode == "If")
                    condition.mode = Mode::If;
                else if (mode == "IfNot")
                    condition.mode = Mode::IfNot;
                else if (mode == "Greater")
                    condition.mode = Mode::Greater;
                else if (mode == "Less")
                    condition.mode = Mode::Less;
                else if (mode == "Equals")
                    condition.mode = Mode::Equals;
                else if (mode == "NotEqual")
                    condition.mode = Mode::NotEqual;
                else
                    valid = false;
                // Nameless parameters were refused above, so a condition that leaves out
                // "parameter" fails here too.
                if (!controller->FindParameter(condition.parameter))
                    valid = false;
                t.conditions.push_back(std::move(condition));
            }
            // Without conditions or an exit time a transition would fire every frame.
            if (!valid || (t.conditions.empty() && !t.hasExitTime)) {
                warn(fmt::format("transition '{}' -> '{}' has a bad condition or none and no exit time", from,
                                 to));
                continue;
            }
            controller->transitions.push_back(std::move(t));
        }
    } catch (const json::exception& e) {
        Debug::LogError(fmt::format("Animator: malformed controller: {} (file='{}'); no controller", e.what(),
                                    sourceName));
        return nullptr;
    }
    return controller;
}

// Gives null when the path resolves to no file or the file cannot be read. The resolved file path
// goes to Parse as the source name, so it appears in the messages and becomes the controller's
// name when the JSON has none.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
    const std::optional<std::string> file = AnimationResourceFile(resourcePath);
    if (!file)
        return nullptr;
    std::string error;
    auto text = ReadFileBytes(*file, &error);
    if (!text) {
        Debug::LogError(
            fmt::format("Animator: controller unreadable: {} (file='{}'); no controller", error, *file));
        return nullptr;
    }
    return Parse(*text, *file);
}

} // namespace engine
