/*
 * Turns clip files into immutable AnimationClip objects and samples their curves. A load goes from
 * resource path to file to text to parsed clip, and the result, null included, stays in one
 * program-wide map until that map is cleared. Parsing puts keys and events in time order and works
 * out the clip length; sampling and playback rely on both without checking again. The map has no
 * lock, so loads and clears must not overlap on different threads.
 */
#include "engine/animation/animation_clip.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

// Clip files:
// { "name": "PopupOpen", "length": 0.25, "loop": false,
//   "curves": [ { "path": "Content", "property": "localScale.x",
//                 "keys": [ { "time": 0, "value": 0.6, "curve": "OutBack" }, { "time": 0.25, "value": 1 } ] }
//                 ],
//   "events": [ { "time": 0, "function": "StartEventAnimOpenPopup", "int": 0, "float": 0, "string": "" } ] }
// A key's "curve" is "linear" (default), "stepped" or an ease name.

namespace engine {

using nlohmann::json;

namespace {

// Clearing the map only drops its own share of each clip: one still held elsewhere lives on, while
// the next Load of its path reads the file again.
std::map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return cache;
}

} // namespace

std::optional<std::string> AnimationResourceFile(const std::string& resourcePath) {
    if (!Resources::IsSafePath(resourcePath)) {
        Debug::LogError(
            fmt::format("Animator: the path '{}' leaves the resource folder; not loaded", resourcePath));
        return std::nullopt;
    }
    return Application::contentPath() + "/Resources/" + resourcePath + ".json";
}

// Needs keys in ascending time. With keys 0.6 at 0 s and 1 at 0.25 s, time 0.125 is halfway, so a
// linear ease gives 0.6 + 0.4 * 0.5 = 0.8.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    std::size_t i = 0;
    // The returns above leave a time strictly between the first and last key, so the scan stops
    // with keys[i].time <= time < keys[i + 1].time and a next key in place. Of several keys at one
    // time the last is taken, which allows a jump.
    while (i + 1 < keys.size() && keys[i + 1].time <= time)
        ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float span = b.time - a.time;
    if (a.stepped || span <= 0.0f)
        return a.value;
    return a.value + (b.value - a.value) * EaseEvaluate(a.ease, (time - a.time) / span);
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view jsonText,
                                                          const std::string& sourceName) {
    // Text that does not parse becomes a null JSON value, so it fails the same object test as a
    // valid array or number.
    const json root = ParseJsonText(jsonText).value_or(json());
    if (!root.is_object()) {
        Debug::LogError(
            fmt::format("Animator: clip is not a JSON object (file='{}'); clip skipped", sourceName));
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // Absent members take their defaults, but a member of the wrong type makes value() throw, and
    // the catch below then drops the whole clip, not just that curve or event.
    try {
        clip->name = root.value("name", sourceName);
        clip->loop = root.value("loop", false);
        float end = 0.0f;
        const json curves = root.value("curves", json::array());
        for (const json& node : curves) {
            AnimationBinding binding;
            binding.path = node.value("path", "");
            binding.property = node.value("property", "");
            const json keys = node.value("keys", json::array());
            for (const json& k : keys) {
                AnimationCurve::Key key;
                key.time = std::max(0.0f, k.value("time", 0.0f));
                key.value = k.value("value", 0.0f);
                const std::string curve = k.value("curve", "linear");
                if (curve == "stepped") {
                    key.stepped = true;
                } else if (curve != "linear") {
                    if (auto ease = EaseFromName(curve)) {
                        key.ease = *ease;
                    } else {
                        Debug::LogWarning(fmt::format("Animator: unknown curve '{}' (file='{}'); linear used",
                                                      curve, sourceName));
                    }
                }
                binding.curve.keys.push_back(key);
            }
            // Stable, so keys sharing a time keep their file order, which decides the values on
            // either side of the jump.
            std::stable_sort(binding.curve.keys.begin(), binding.curve.keys.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            if (binding.property.empty() || binding.curve.keys.empty()) {
                Debug::LogWarning(fmt::format(
                    "Animator: a curve without property or keys (file='{}'); curve skipped", sourceName));
                continue;
            }
            end = std::max(end, binding.curve.Length());
            clip->bindings.push_back(std::move(binding));
        }
        const json events = root.value("events", json::array());
        for (const json& node : events) {
            AnimationEvent event;
            event.time = std::max(0.0f, node.value("time", 0.0f));
            event.functionName = node.value("function", "");
            event.floatParameter = node.value("float", 0.0f);
            ReadMember(node, "int", event.intParameter, sourceName);
            event.stringParameter = node.value("string", "");
            if (event.functionName.empty()) {
                Debug::LogWarning(fmt::format(
                    "Animator: an event without function (file='{}'); event skipped", sourceName));
                continue;
            }
            end = std::max(end, event.time);
            clip->events.push_back(std::move(event));
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        // The file can lengthen a clip but not cut it: with a last key at 0.5 s, a length of 0.25
        // still gives 0.5 and a length of 1 adds a held tail. No kept key or event lies past the
        // end, which event sending relies on.
        clip->length = std::max(end, root.value("length", 0.0f));
    } catch (const json::exception& e) {
        Debug::LogError(
            fmt::format("Animator: malformed clip: {} (file='{}'); clip skipped", e.what(), sourceName));
        return nullptr;
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end())
        return it->second;
    const std::optional<std::string> file = AnimationResourceFile(resourcePath);
    std::string error;
    std::optional<std::string> text = file ? ReadFileBytes(*file, &error) : std::nullopt;
    std::shared_ptr<const AnimationClip> clip;
    // Without a file path AnimationResourceFile has already logged the cause, so only a failed
    // read is logged here.
    if (file && !text) {
        Debug::LogError(fmt::format("Animator: clip unreadable: {} (file='{}'); clip skipped", error, *file));
    } else if (text) {
        clip = Parse(*text, *file);
    }
    // Failures are cached too, so a missing file is reported once.
    cache[resourcePath] = clip;
    return clip;
}

void AnimationClip::ClearCache() {
    Cache().clear();
}

} // namespace engine

void engine_state::ResetAnimationClips() {
    engine::Cache().clear();
}
