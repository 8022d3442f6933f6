#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"

// The ball's rigid body as the play needs it: a velocity, gravity and a
// kinematic switch. While the level moves the ball along its path it sets
// isPathDriven and the body only keeps the velocity the level gives it; once
// freed, the body flies on under gravity from that velocity. The level uses
// only the members below.
class BallBody : public engine::Behaviour {
public:
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;
    engine::Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool useGravity = false;
    bool isKinematic = false;
    bool isPathDriven = false;

protected:
    void FixedUpdate() override;
};
