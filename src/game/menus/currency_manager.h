#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

// The currency bar's buttons. The counters themselves are bound texts.
class CurrencyManager : public engine::Behaviour {
public:
    engine::Ref<engine::Button> coinButton;
    engine::Ref<engine::Button> diamondButton;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::GameObject> posCoin;

protected:
    void Start() override;
};
