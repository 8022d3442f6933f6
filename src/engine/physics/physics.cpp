/*
 * Thin front over PhysicsWorld for gravity and ray casts, plus the lookups that start from a hit's
 * weakly held collider.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Resolved at each call, so it gives nullptr once the collider is destroyed, and also when the
// collider belongs to no body.
Rigidbody* RaycastHit::rigidbody() const {
    const Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    const Collider* c = collider();
    return c ? c->transform() : nullptr;
}

Vector3 Physics::gravity() {
    return PhysicsWorld::gravity();
}

void Physics::SetGravity(Vector3 value) {
    PhysicsWorld::SetGravity(value);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask) {
    return PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask, &hitInfo);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    // A null hit makes PhysicsWorld skip filling in the details.
    return PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

} // namespace engine
