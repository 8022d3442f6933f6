#pragma once

#include "engine/objects/behaviour.h"
#include "engine/ui/pointer_events.h"

// The invisible button over the play area: a finger touching it is a tap
// for the level, on the touch and not on the lift.
class ButtonTapDown : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
};
