/*
 * Moves a ball in fixed time steps, unless it is kinematic or follows a path.
 */
#include "game/play/ball_body.h"

#include "engine/objects/transform.h"
#include "engine/time/time.h"

void BallBody::FixedUpdate() {
    if (isKinematic || isPathDriven) {
        return;
    }
    const float dt = engine::Time::fixedDeltaTime();
    if (useGravity) {
        // Velocity changes before position, so gravity already counts within the same step.
        velocity = velocity + gravity * dt;
    }
    transform()->SetPosition(transform()->position() + velocity * dt);
}
