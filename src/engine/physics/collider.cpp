/*
 * Describes colliders to the physics code as spheres or boxes with world scale applied, and
 * registers each one with PhysicsWorld for its lifetime. Shape() reads the transform afresh on
 * each call, and bounds() builds on it, so neither needs refreshing after a move.
 */
#include "engine/physics/collider.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/physics/physics_proxies.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float LargestAxis(Vector3 v) {
    const Vector3 a = Abs(v);
    return std::max({a.x, a.y, a.z});
}

} // namespace

Collider::Collider() : proxy(std::make_unique<detail::ColliderProxy>()) {
    // The derived part does not exist yet, so registration must not call Shape(), which is still
    // pure virtual here.
    PhysicsWorld::Register(this);
}

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), isEnabled(other.isEnabled),
      proxy(std::make_unique<detail::ColliderProxy>()) {
    PhysicsWorld::Register(this);
}

Collider::~Collider() {
    // Runs before the members are destroyed, so the proxy still exists during the call.
    PhysicsWorld::Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* go = gameObject(); go != nullptr; go = go->parentObject())
        if (Rigidbody* body = go->GetComponent<Rigidbody>())
            return body;
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform* t = transform();
    if (t == nullptr)
        return {};
    const detail::ColliderShape shape = Shape();
    Bounds b;
    b.center = t->TransformPoint(shape.localCenter);
    if (shape.kind == detail::ColliderShape::Kind::Sphere) {
        b.extents = Vector3::one() * shape.radius;
        return b;
    }
    // A turned box: each world axis gets the projections of all three half axes.
    const Quaternion q = t->rotation();
    // A unit cube turned 45 degrees about Z gets 0.354 + 0.354 = 0.707 on X and Y, and stays 0.5
    // on Z.
    b.extents = Abs(q * Vector3{shape.halfExtents.x, 0.0f, 0.0f}) +
                Abs(q * Vector3{0.0f, shape.halfExtents.y, 0.0f}) +
                Abs(q * Vector3{0.0f, 0.0f, shape.halfExtents.z});
    return b;
}

detail::ColliderShape SphereCollider::Shape() const {
    const Transform* t = transform();
    const Vector3 scale = t ? t->lossyScale() : Vector3::one();
    detail::ColliderShape shape;
    shape.kind = detail::ColliderShape::Kind::Sphere;
    shape.localCenter = center;
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1,-3,2) becomes
    // 1.5.
    shape.radius = std::fabs(radius) * LargestAxis(scale);
    return shape;
}

detail::ColliderShape BoxCollider::Shape() const {
    const Transform* t = transform();
    const Vector3 scale = t ? t->lossyScale() : Vector3::one();
    detail::ColliderShape shape;
    shape.kind = detail::ColliderShape::Kind::Box;
    shape.localCenter = center;
    // The absolute value keeps mirrored scales from giving negative half sizes. The centre stays
    // unscaled, since users of the shape scale it themselves.
    shape.halfExtents = Abs(Vector3::Scale(size, scale)) * 0.5f;
    return shape;
}

} // namespace engine
