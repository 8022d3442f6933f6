/*
 * Runs the look of one ring from the moment it is enabled: a tween shrinks it while a coroutine
 * steps its colour. Both take their length from timeZoom, which must therefore be set before the
 * ring is shown. The flat sprite and the 3D ring are optional, and each is coloured only if
 * present.
 */
#include "game/play/ring_zoom.h"

#include "engine/objects/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {
constexpr float kStartScale = 0.25f;
constexpr float kEndScale = 0.1f;
// The 3D ring's glow is the flat ring's colour at this strength.
constexpr float kGlow = 1000.0f;
} // namespace

const int RingZoom::EmissionColor = engine::Shader::PropertyToID("_Emission_Color");

// The hex string is parsed once, on first use. The tap judgement compares colours for equality
// with a pink of its own, so the two values must stay identical.
engine::Color RingZoom::PinkColor() {
    static const engine::Color pink = engine::Color::FromHex("#ff25f2").value_or(engine::Color::magenta());
    return pink;
}

// Touches only the 3D ring; the flat ring's colour, which color() returns, stays as it was.
void RingZoom::ChangeColorText() {
    if (engine::MeshRenderer* ring = ring3D.Get()) {
        ring->material()->SetColor(EmissionColor, engine::Color(0.0f, kGlow, 0.0f, kGlow));
    }
}

void RingZoom::SetColor(engine::Color value, float glowScale) {
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->color = value;
    }
    if (engine::MeshRenderer* ring = ring3D.Get()) {
        ring->material()->SetColor(EmissionColor, value * glowScale);
    }
}

engine::Color RingZoom::color() const {
    const engine::SpriteRenderer* sprite = spriteRenderer.Get();
    // Without a flat ring the answer is clear, which equals neither pink nor green.
    return sprite != nullptr ? sprite->color : engine::Color::clear();
}

void RingZoom::OnEnable() {
    // A ring shown again starts its shrink over.
    engine::Tweens::Kill(transform());
    transform()->SetLocalScale(engine::Vector3(kStartScale, kStartScale, kStartScale));
    engine::TweenScale(transform(), kEndScale, timeZoom).SetEase(engine::Ease::Linear);
    // The length is copied, so changing timeZoom during a shrink does not move the colour changes.
    // The reference is tested after each wait because the ring may be gone by then.
    const float zoom = timeZoom;
    engine::Ref<RingZoom> self(this);
    StartCoroutine([self, zoom]() -> engine::Routine {
        if (self) {
            self->SetColor(PinkColor(), kGlow);
        }
        co_await engine::WaitForSeconds(zoom / 5.0f);
        if (self) {
            self->SetColor(PinkColor(), kGlow);
        }
        // For a timeZoom of 1 the waits are 0.2 and 0.6 seconds, so green comes at 0.8 and lasts
        // through the final 0.2.
        co_await engine::WaitForSeconds(zoom * 3.0f / 5.0f);
        if (self) {
            self->SetColor(engine::Color::green(), kGlow);
        }
    });
}
