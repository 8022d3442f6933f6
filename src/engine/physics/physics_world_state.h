#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_proxies.h"
#include "engine/physics/trigger_contacts.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

// The physics area's shared Bullet state and small helpers; only the area's
// own sources include this.
namespace engine::detail {

inline constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

struct WorldState {
    Vector3 gravity = kDefaultGravity;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    TriggerContacts contacts;

    // Declared so that each world goes before what it uses.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btCollisionDispatcher> queryDispatcher;
    std::unique_ptr<btNullPairCache> queryPairs; // queries need no persistent pairs
    std::unique_ptr<btDbvtBroadphase> queryBroadphase;
    std::unique_ptr<btCollisionWorld> query;

    void BuildWorlds();
};

// The one physics state, never destroyed: components may outlive the order
// of static destruction.
WorldState& State();

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform Pose(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Exact comparisons: a pose read back from an untouched transform repeats
// bit for bit, and anything else is a move by a script.
inline bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.radius == b.radius && Same(a.halfExtents, b.halfExtents);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& wanted);

// Moves an object, refreshing its broadphase box only when it really moved.
void Place(btCollisionWorld& world, btCollisionObject& object, bool isInWorld, const btTransform& pose);
void LeaveQueryWorld(ColliderProxy& p);
void LeaveDynamicsWorld(ColliderProxy& p);
void LeaveDynamicsWorld(BodyProxy& p);

} // namespace engine::detail
