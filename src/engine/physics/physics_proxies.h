#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

// What the physics area keeps per collider and per body on the Bullet side.
// Only the area's sources include this (it pulls in Bullet).
namespace engine::detail {

struct ColliderProxy {
    Collider* owner = nullptr;
    std::size_t index = 0; // in the world's collider list

    // As of the last sync; body is borrowed for that step only.
    bool isSimulated = false;
    Rigidbody* body = nullptr;

    ColliderShape shapeUsed;
    std::unique_ptr<btCollisionShape> shape;
    // For ray casts and trigger overlaps, placed where the transform is.
    std::unique_ptr<btCollisionObject> queryObject;
    bool isInQueryWorld = false;
    // A solid collider without a body stands in the dynamics world as this.
    std::unique_ptr<btCollisionObject> staticObject;
    bool isInDynamicsWorld = false;
};

// One solid collider of a body's compound shape, posed in the body's frame.
struct BodyChild {
    int colliderId = 0;
    ColliderShape shape;
    Vector3 localPosition;
    Quaternion localRotation;
};

struct BodyProxy {
    Rigidbody* owner = nullptr;
    std::size_t index = 0; // in the world's body list

    bool isSimulated = false;
    std::unique_ptr<btRigidBody> body;
    bool isInWorld = false;
    bool isKinematicApplied = false;
    float massApplied = -1.0f;

    std::unique_ptr<btCollisionShape> shape; // a compound, or empty
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<BodyChild> children;

    // The object's world pose as the last step left it; a different pose at
    // the next step means a script moved the object.
    bool hasLastPose = false;
    Vector3 lastPosition;
    Quaternion lastRotation;

    std::vector<Collider*> solidColliders; // gathered by each sync
};

} // namespace engine::detail
