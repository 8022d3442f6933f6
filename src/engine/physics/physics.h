#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vector.h"
#include "engine/objects/ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray cast hit. The collider is held weakly: it reads as nullptr once
// the collider is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal; // of the surface hit, pointing out of it
    float distance = 0.0f;

    Collider* collider() const { return hitCollider.Get(); }
    Rigidbody* rigidbody() const;
    Transform* transform() const;

    Ref<Collider> hitCollider;
};

// The 3D physics scene: gravity and queries. Main thread only.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;
    // Rays longer than this are cut to it (Bullet works in floats).
    static constexpr float kMaxRayLengthM = 1.0e6f;

    // Metres per second squared; (0, -9.81, 0) after a world reset.
    static Vector3 gravity();
    static void SetGravity(Vector3 value);

    // The nearest collider (triggers included) whose object's layer is in
    // layerMask along the ray from origin, within maxDistance. Sees colliders
    // where their transforms are now, also between fixed steps. A collider
    // the ray starts inside is not hit; a zero direction or a non-positive
    // distance hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers);
};

} // namespace engine
