#pragma once

#include "engine/math/color.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
} // namespace engine

// The shrinking ring over a tap node. Each time it is shown it shrinks from
// 0.25 to 0.1 over timeZoom seconds and turns itself pink, then pure green
// for the last fifth: its flat ring's colour is what a tap is judged by. All
// waits are game time, so a ring shown while the game is stopped keeps its
// colour until time runs again.
class RingZoom : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float timeZoom = 1.0f;
    engine::Ref<engine::MeshRenderer> ring3D;
    static const int EmissionColor;

    static engine::Color PinkColor();

    // The 3D ring glows green.
    void ChangeColorText();
    // Sets the flat ring's colour and the 3D ring's glow to it times glowScale.
    void SetColor(engine::Color color, float glowScale);
    engine::Color color() const;

protected:
    void OnEnable() override;
};
