#pragma once

#include "engine/tween/ease.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A value over time: keys by time, each shaping the way to the next one. Before
// the first key the first value holds, after the last the last.
struct AnimationCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        bool stepped = false;
        Ease ease = Ease::Linear;
    };
    std::vector<Key> keys;

    float Evaluate(float time) const;
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// A property of an object below the animator, keyed by one curve. path names the
// object relative to the animator's ("" for itself, "Content/Title" below it);
// property is one of "localPosition.x|y|z", "localScale.x|y|z",
// "localEulerAngles.x|y|z", "anchoredPosition.x|y", "sizeDelta.x|y",
// "color.r|g|b|a" (an interface graphic's or a sprite's colour), "alpha" (a
// canvas group's, else the colour's), "active", or a name registered with
// AnimationProperties.
struct AnimationBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

// A call made when the clip's time passes: the named method of any behaviour on
// the animator's object that registered it with AnimationEvents.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

// An immutable clip, shared by every animator that plays it.
struct AnimationClip {
    std::string name;
    float length = 0.0f; // seconds; the last key or event unless the file sets it
    bool loop = false;
    std::vector<AnimationBinding> bindings;
    std::vector<AnimationEvent> events; // by time

    // Reads the clip file content/Resources/<resourcePath>.json, cached by path. A
    // missing or malformed file logs one error naming it and gives none.
    static std::shared_ptr<const AnimationClip> Load(const std::string& resourcePath);
    static std::shared_ptr<const AnimationClip> Parse(std::string_view jsonText,
                                                      const std::string& sourceName);
    static void ClearCache();
};

// Full path of a content resource file: <content>/Resources/<resourcePath>.json;
// none (logged) when resourcePath would leave the resource folder.
std::optional<std::string> AnimationResourceFile(const std::string& resourcePath);

} // namespace engine
