#pragma once

#include "engine/math/vector.h"

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;

// The Bullet side of the physics area; only the area's own sources use it.
//
// Colliders and bodies register themselves when constructed and leave when
// destroyed; which of them take part is decided afresh at each step from
// their enabled switches and their objects' activity, so nothing has to be
// told when an object is deactivated or moved in the tree.
//
// Two Bullet worlds: a dynamics world holding the bodies and the solid static
// colliders, and a query world holding one plain object per collider, placed
// where its transform is, for ray casts and trigger overlaps.
class PhysicsWorld {
public:
    static void Register(Collider* collider);
    static void Unregister(Collider* collider);
    static void Register(Rigidbody* body);
    static void Unregister(Rigidbody* body);

    // One fixed step of dtSec: bodies, then trigger contacts and their calls.
    static void Step(float dtSec);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit);

    static Vector3 gravity();
    static void SetGravity(Vector3 value);

    // Forgets contacts and gravity; rebuilds the Bullet worlds when empty.
    static void Reset();

private:
    static void SyncColliders();
    static void SyncBody(Rigidbody* body, float dtSec);
    static void WriteBack(Rigidbody* body);
    // Puts the body's transform on its MovePosition/MoveRotation targets and clears them.
    static void ApplyMoveTargets(Rigidbody* body);
};

} // namespace engine
