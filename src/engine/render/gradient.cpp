/*
 * Blends colour and alpha from two separate key lists, which may differ in length and times.
 * SetKeys sorts each list by time, the order Sample's search depends on, and Evaluate samples both
 * and joins the results.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {
namespace {

// Finds the first key at or after time and blends from the one before: alpha 0.2 at 0 and 1.0 at
// 0.5 give 0.6 at time 0.25.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get) {
    if (keys.empty())
        return fallback;
    if (time <= keys.front().time)
        return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // Keys almost at the same time take the later key's value instead of dividing by a
            // tiny span.
            const float t = span > 1e-6f ? (time - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
        }
    }
    return get(keys.back());
}

} // namespace

Gradient::Gradient(Color start, Color end) {
    SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colors = std::move(colorKeys);
    alphas = std::move(alphaKeys);
    // Stable, so keys sharing a time keep their given order: the first ends the blend before it
    // and the last starts the one after, making a hard step.
    std::stable_sort(colors.begin(), colors.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    Color c = Sample(colors, time, Color::white(), [](const GradientColorKey& k) { return k.color; });
    // Replaces the alpha blended from the colour keys, which therefore has no effect.
    c.a = Sample(alphas, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace engine
