#pragma once

#include "engine/objects/behaviour.h"

// The first scene's own component: it waits until the services facade has
// started, and does nothing more.
class SplashSceneController : public engine::Behaviour {
public:
    void Start() override;
};
