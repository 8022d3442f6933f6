#pragma once

#include "engine/math/vector.h"
#include "engine/objects/component.h"
#include "engine/physics/bounds.h"

#include <memory>

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderProxy;

// A collider's shape in world units (scale applied), centred on localCenter
// in the collider's own object space.
struct ColliderShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vector3 localCenter;
    float radius = 0.0f; // spheres
    Vector3 halfExtents; // boxes
};
} // namespace detail

// A shape that takes part in physics: it collides with bodies, or as a
// trigger reports contacts without pushing anything.
//
// A collider is in the simulation while it is enabled and its object is active
// in the hierarchy; its body is the Rigidbody on its own object or the nearest
// ancestor (none: a static collider). Changes are picked up at the next fixed
// step (and by ray casts at once).
//
// Trigger contacts: after each fixed step, every pair that overlaps, where at
// least one collider is a trigger and at least one has a body (not the same
// one), gets OnTriggerEnter on the step it starts and OnTriggerExit on the
// step it ends, each once. Both sides are told: every Behaviour of the
// collider's object and of its body's object, disabled ones included (so a
// contact can switch a script back on), receives the other collider. A
// collider that leaves the simulation (disabled, deactivated, or destroyed,
// which happens at the end of the frame) ends its contacts silently, without
// OnTriggerExit; coming back while still overlapping is a new enter. Objects
// inactive in the hierarchy are not called.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value) { isEnabled = value; }

    // Looked up on each call, so it follows changes of the tree.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the transform stands now.
    Bounds bounds() const;

    // The shape as the transform stands now (scale applied).
    virtual detail::ColliderShape Shape() const = 0;

protected:
    Collider();
    Collider(const Collider& other);

private:
    friend class PhysicsWorld;

    bool isEnabled = true;
    std::unique_ptr<detail::ColliderProxy> proxy;
};

// A sphere of radius around center (object space). Scaled by the largest
// axis of the object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;

    Vector3 center;
    float radius = 0.5f;

    detail::ColliderShape Shape() const override;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    SphereCollider(const SphereCollider&) = default;
    friend class Component;
};

// A box of size around center (object space), turning with the object and
// scaled per axis.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;

    Vector3 center;
    Vector3 size = Vector3::one();

    detail::ColliderShape Shape() const override;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    BoxCollider(const BoxCollider&) = default;
    friend class Component;
};

} // namespace engine
