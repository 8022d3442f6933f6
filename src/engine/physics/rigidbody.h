#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/objects/component.h"

#include <memory>
#include <optional>

namespace engine {

namespace detail {
struct BodyProxy;
}

// How AddForce changes the velocity: Force and Acceleration act over the next
// fixed step (Force divided by mass), Impulse and VelocityChange at once
// (Impulse divided by mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Puts its object under the physics engine. Its shape is made of the solid
// (non-trigger) colliders on its object and its descendants that have no
// nearer Rigidbody of their own.
//
// A dynamic body is moved by the fixed step (gravity, velocity, forces,
// collisions), which writes its object's world position and rotation after
// each step; a script may still move the transform, and the body then starts
// the next step from there, keeping its velocity. A kinematic body is moved
// only by its transform (or MovePosition) and pushes dynamic bodies; the first
// step after it becomes kinematic clears its velocities. The body is in the
// simulation while its object is active in the hierarchy.
//
// Plain fields are read at every fixed step.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;         // kilograms; values below 1e-7 count as 1e-7
    float drag = 0.0f;         // per second: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f; // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;

    // Metres per second, world axes.
    Vector3 velocity() const { return velocityValue; }
    void SetVelocity(Vector3 value) { velocityValue = value; }
    // Radians per second about world axes.
    Vector3 angularVelocity() const { return angularVelocityValue; }
    void SetAngularVelocity(Vector3 value) { angularVelocityValue = value; }

    // The body's pose is its object's world pose; setting it moves the object
    // at once (a teleport: no sweep, velocity kept).
    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    // Moves the body to the target during the next fixed step (a kinematic
    // body gets the velocity that takes it there, for the bodies it pushes).
    void MovePosition(Vector3 target) { pendingPosition = target; }
    void MoveRotation(Quaternion target) { pendingRotation = target; }

    // Ignored on a kinematic body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    std::unique_ptr<Component> Clone() const override;

private:
    friend class PhysicsWorld;
    friend class Component; // Clone

    Rigidbody(const Rigidbody& other);

    Vector3 velocityValue;
    Vector3 angularVelocityValue;
    Vector3 pendingForce; // newtons, for the next step
    std::optional<Vector3> pendingPosition;
    std::optional<Quaternion> pendingRotation;
    std::unique_ptr<detail::BodyProxy> proxy;
};

} // namespace engine
