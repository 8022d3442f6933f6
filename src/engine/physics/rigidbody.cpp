/*
 * Ties a body component's lifetime to its entry in PhysicsWorld and turns forces into velocity
 * changes or a pending force. Poses are read from and written to the transform directly, so the
 * component holds no pose of its own.
 */
#include "engine/physics/rigidbody.h"

#include "engine/objects/transform.h"
#include "engine/physics/physics_proxies.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() : proxy(std::make_unique<detail::BodyProxy>()) {
    // Register writes into the proxy, so the proxy has to be constructed first.
    PhysicsWorld::Register(this);
}

// The copy gets its own proxy and registration. Velocities carry over, but pending forces and move
// targets stay with the original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass(other.mass), drag(other.drag), angularDrag(other.angularDrag),
      useGravity(other.useGravity), isKinematic(other.isKinematic), velocityValue(other.velocityValue),
      angularVelocityValue(other.angularVelocityValue), proxy(std::make_unique<detail::BodyProxy>()) {
    PhysicsWorld::Register(this);
}

Rigidbody::~Rigidbody() {
    // Runs before the members are destroyed, as Unregister still needs the proxy.
    PhysicsWorld::Unregister(this);
}

std::unique_ptr<Component> Rigidbody::Clone() const {
    return CloneAs(*this);
}

Vector3 Rigidbody::position() const {
    const Transform* t = transform();
    return t ? t->position() : Vector3::zero();
}

void Rigidbody::SetPosition(Vector3 value) {
    if (Transform* t = transform())
        t->SetPosition(value);
}

Quaternion Rigidbody::rotation() const {
    const Transform* t = transform();
    return t ? t->rotation() : Quaternion::identity();
}

void Rigidbody::SetRotation(Quaternion value) {
    if (Transform* t = transform())
        t->SetRotation(value);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic)
        return;
    // The floor keeps the impulse division finite for a zero or negative mass.
    const float m = mass < 1e-7f ? 1e-7f : mass;
    switch (mode) {
    case ForceMode::Force:
        pendingForce += force;
        break;
    case ForceMode::Acceleration:
        // Stored as newtons like Force: an acceleration of 3 at mass 2 adds 6.
        pendingForce += force * m;
        break;
    case ForceMode::Impulse:
        // An impulse of 10 at mass 2 adds 5 to the velocity at once.
        velocityValue += force / m;
        break;
    case ForceMode::VelocityChange:
        velocityValue += force;
        break;
    }
}

} // namespace engine
