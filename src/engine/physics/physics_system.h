#pragma once

namespace engine {

// Wires the physics into the frame loop: one physics step after each
// FixedUpdate, so at time scale 0 nothing moves and no contact is reported.
// The physics state (gravity, contacts) is cleared with every world reset.
class PhysicsSystem {
public:
    // Safe to call more than once.
    static void Install();
};

} // namespace engine
