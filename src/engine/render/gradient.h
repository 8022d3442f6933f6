#pragma once

#include "engine/math/color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f; // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f; // 0..1
};

// Colour along 0..1 from colour keys and alpha keys, blended linearly; before
// the first key and after the last the end key holds. No keys: opaque white.
class Gradient {
public:
    Gradient() = default;
    // Two-key gradient from start to end (colour and alpha).
    Gradient(Color start, Color end);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas; }
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
};

} // namespace engine
