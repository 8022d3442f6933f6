/*
 * Carries each Rigidbody into Bullet before a step and the result back after it. SyncBody gathers
 * the solid colliders, rebuilds the shape or mass only where they differ from what the BodyProxy
 * last applied, then hands over pose, velocities and forces. WriteBack follows the step and relies
 * on SyncBody having created the body. The pose it records in the proxy lets the next SyncBody
 * tell a transform moved from outside from one that merely holds Bullet's own result.
 */
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_state.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The body half of the fixed step: from the components into Bullet before
// it, and back after it.
namespace engine {

using namespace detail;

namespace {

// Bullet treats a mass of zero as static, so a dynamic body is kept just above it.
constexpr float kMinimumMassKg = 1e-7f;

// Compares position by position, so both lists must be in the same order; SyncBody sorts by
// collider id for this.
bool SameChildren(const std::vector<BodyChild>& a, const std::vector<BodyChild>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].colliderId != b[i].colliderId || !SameShape(a[i].shape, b[i].shape) ||
            !Same(a[i].localPosition, b[i].localPosition) || !Same(a[i].localRotation, b[i].localRotation))
            return false;
    return true;
}

// The collider's pose in the frame of its body's object, built from local
// values only, so that it stays bit-identical while the body moves.
BodyChild ChildOf(const Collider* collider, const GameObject* bodyObject) {
    BodyChild child;
    child.colliderId = collider->GetInstanceID();
    child.shape = collider->Shape();
    Vector3 point = child.shape.localCenter;
    Quaternion rotation = Quaternion::identity();
    // Climbs from the collider to just below the body's object, applying scale, rotation and
    // offset at each level. With centre (1,0,0) on a child at (2,0,0) with scale 2, point becomes
    // 2 + 2 * 1 = 4; a body scale of 3 then makes it 12. For a collider on the body's own object
    // the loop does not run.
    for (const GameObject* go = collider->gameObject(); go != nullptr && go != bodyObject;
         go = go->parentObject()) {
        const Transform* t = go->transform();
        point = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), point);
        rotation = t->localRotation() * rotation;
    }
    child.localPosition = Vector3::Scale(bodyObject->transform()->lossyScale(), point);
    child.localRotation = rotation;
    return child;
}

// v *= 1 / (1 + drag * dt) per step, as Bullet's damping (1 - d)^dt.
btScalar DampingFor(float drag, float dtSec) {
    if (drag <= 0.0f || dtSec <= 0.0f)
        return 0.0f;
    // With drag 1 and dt 0.02, keep is 1 / 1.02 = 0.980. Raised to the power 50 that is about
    // 0.372, so the damping is about 0.628, and Bullet's 0.372^0.02 gives back 0.980.
    const float keep = 1.0f / (1.0f + drag * dtSec);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dtSec), 0.0f, 1.0f);
}

} // namespace

// Targets are cleared once used, so each request moves the body once. Dynamic bodies come here
// before the step, kinematic ones after it.
void PhysicsWorld::ApplyMoveTargets(Rigidbody* rb) {
    Transform* t = rb->transform();
    if (rb->pendingPosition)
        t->SetPosition(*rb->pendingPosition);
    if (rb->pendingRotation)
        t->SetRotation(*rb->pendingRotation);
    rb->pendingPosition.reset();
    rb->pendingRotation.reset();
}

// Shape, mass, kind, pose and velocities of one body before the step.
void PhysicsWorld::SyncBody(Rigidbody* rb, float dtSec) {
    WorldState& s = State();
    BodyProxy& p = *rb->proxy;
    Transform* t = rb->transform();
    const bool isKinematic = rb->isKinematic;
    if (!isKinematic) {
        // A dynamic body simply jumps to a MovePosition target.
        ApplyMoveTargets(rb);
    }

    std::vector<BodyChild> children;
    children.reserve(p.solidColliders.size());
    for (const Collider* collider : p.solidColliders)
        children.push_back(ChildOf(collider, rb->gameObject()));
    std::sort(children.begin(), children.end(),
              [](const BodyChild& a, const BodyChild& b) { return a.colliderId < b.colliderId; });

    // Rebuilding only on a real difference keeps the body in the world, along with its contacts,
    // in an ordinary step.
    const bool isNewShape = !p.body || !SameChildren(children, p.children);
    if (isNewShape) {
        LeaveDynamicsWorld(p);
        std::vector<std::unique_ptr<btCollisionShape>> childShapes;
        std::unique_ptr<btCollisionShape> shape;
        if (children.empty()) {
            // A body without solid colliders still needs a shape in order to fall and move.
            shape = std::make_unique<btEmptyShape>();
        } else {
            // The compound's origin is the body object's origin, and Bullet takes that as the
            // centre of mass. The compound holds only raw pointers to its children, so childShapes
            // must live as long as it does.
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
            for (const BodyChild& child : children) {
                childShapes.push_back(MakeShape(child.shape));
                compound->addChildShape(Pose(child.localPosition, child.localRotation),
                                        childShapes.back().get());
            }
            shape = std::move(compound);
        }
        if (!p.body) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get());
            p.body = std::make_unique<btRigidBody>(info);
            // Keeps the world from overwriting the gravity that is set per body below, which is
            // how useGravity can differ between bodies.
            p.body->setFlags(p.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        } else {
            p.body->setCollisionShape(shape.get());
        }
        // The old shapes go only now that the body no longer points at them.
        p.shape = std::move(shape);
        p.childShapes = std::move(childShapes);
        p.children = std::move(children);
    }

    btRigidBody* body = p.body.get();
    const float mass = std::max(rb->mass, kMinimumMassKg);
    // A new shape counts too, because inertia depends on it. The body leaves the world first since
    // Bullet picks its collision group from the static and kinematic flags when it is added.
    if (isNewShape || isKinematic != p.isKinematicApplied || mass != p.massApplied) {
        LeaveDynamicsWorld(p);
        if (isKinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setMassProps(0.0f, btVector3(0, 0, 0));
            // Only the switch to kinematic clears the velocities; a later shape or mass change
            // leaves them alone.
            if (!p.isKinematicApplied) {
                rb->velocityValue = Vector3::zero();
                rb->angularVelocityValue = Vector3::zero();
            }
        } else {
            body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            // btEmptyShape cannot compute an inertia. A solid ball has 2/5 * m * r^2, here 0.4 *
            // 0.25 * m = 0.1 * m.
            if (p.children.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * mass); // a ball of radius 0.5
            else
                p.shape->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
        }
        body->updateInertiaTensor();
        // A sleeping body would ignore the velocities and forces written each step, and Bullet
        // needs kinematic bodies kept awake to follow their motion.
        body->setActivationState(DISABLE_DEACTIVATION);
        p.isKinematicApplied = isKinematic;
        p.massApplied = mass;
    }
    if (!p.isInWorld) {
        s.dynamics->addRigidBody(body);
        p.isInWorld = true;
    }

    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    if (isKinematic) {
        // Only the target changes: Bullet derives from the previous pose the
        // velocity with which this body pushes others.
        const btTransform target =
            Pose(rb->pendingPosition.value_or(position), rb->pendingRotation.value_or(rotation));
        body->setWorldTransform(target);
        // On the first pose both transforms must agree, or Bullet would see a jump from the
        // initial pose as a huge velocity.
        if (!p.hasLastPose)
            body->setInterpolationWorldTransform(target);
    } else {
        // The pose is written only if the transform changed since WriteBack; otherwise Bullet
        // keeps its own, free of rounding from the trip through local values.
        if (!p.hasLastPose || !Same(position, p.lastPosition) || !Same(rotation, p.lastRotation)) {
            body->setWorldTransform(Pose(position, rotation));
            body->setInterpolationWorldTransform(Pose(position, rotation));
        }
        body->setLinearVelocity(ToBullet(rb->velocityValue));
        body->setAngularVelocity(ToBullet(rb->angularVelocityValue));
        body->setDamping(DampingFor(rb->drag, dtSec), DampingFor(rb->angularDrag, dtSec));
        // Bullet turns this acceleration into a force using the current mass, so it has to come
        // after setMassProps.
        body->setGravity(rb->useGravity ? ToBullet(s.gravity) : btVector3(0, 0, 0));
        body->applyCentralForce(ToBullet(rb->pendingForce));
    }
    // Forces last one step; those given to a kinematic body are dropped.
    rb->pendingForce = Vector3::zero();
}

// Poses and velocities back from Bullet after the step.
void PhysicsWorld::WriteBack(Rigidbody* rb) {
    BodyProxy& p = *rb->proxy;
    Transform* t = rb->transform();
    // Asks what the step actually ran with, not rb->isKinematic, which may have changed since
    // SyncBody.
    if (p.isKinematicApplied) {
        ApplyMoveTargets(rb);
    } else {
        const btTransform& pose = p.body->getWorldTransform();
        t->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        rb->velocityValue = FromBullet(p.body->getLinearVelocity());
        rb->angularVelocityValue = FromBullet(p.body->getAngularVelocity());
    }
    // Records what the transform reads back and not Bullet's pose, so rounding in the local
    // conversion is not taken for a move next step.
    p.lastPosition = t->position();
    p.lastRotation = t->rotation();
    p.hasLastPose = true;
}

} // namespace engine
