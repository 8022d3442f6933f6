#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

namespace engine {
class Button;
}

// Makes the back key (Escape on the desktop) press the button on its object.
// Every bound button on screen fires; one that is not interactable does not.
class AndroidBackButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;

protected:
    void Awake() override;
    void Update() override;
};
