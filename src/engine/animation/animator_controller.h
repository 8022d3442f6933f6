#pragma once

#include "engine/animation/animation_clip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

// A move from one state to another once every condition holds and, with an
// exit time, once the state has played that fraction of its clip. A trigger in
// the conditions is used up when the transition is taken.
struct AnimatorTransition {
    int fromState = -1; // -1: from any state (checked first)
    int toState = 0;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalized: 1 = the end of the first play
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // none: an empty state
    float speed = 1.0f;
};

// States, parameters and transitions of one animator, shared and immutable.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    const AnimatorParameter* FindParameter(std::string_view parameterName) const;

    // Reads content/Resources/<resourcePath>.json; its states name their clips by
    // resource path. A missing or malformed file logs one error naming it and
    // gives none; a bad state, parameter or transition is logged and skipped.
    static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
    static std::shared_ptr<const AnimatorController> Parse(std::string_view jsonText,
                                                           const std::string& sourceName);
};

} // namespace engine
