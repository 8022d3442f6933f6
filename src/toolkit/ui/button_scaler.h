#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/ui/pointer_events.h"

// The press effect of a button: it shrinks while held and plays the click
// sound. Both tweens run on real time, so buttons answer while the game is
// paused; a new press does not stop a tween still running.
class ButtonScaler : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    engine::Vector3 startScale = engine::Vector3::one();
    engine::Vector3 endScale{0.9f, 0.9f, 0.9f};
    bool useAudio = true;
    bool useScaleEffect = true;
    bool resetTimeCollapsible = false;
    bool stopTimeCollapsible = false;

    static constexpr float kPressSec = 0.05f;
    static constexpr float kReleaseSec = 0.1f;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};
