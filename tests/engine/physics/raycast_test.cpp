/*
 * Checks which collider a ray reports, depending on layer mask, range, and the colliders' present
 * place and state. Each test creates the world, installs the physics system and only then adds
 * boxes. Queries are often made without a step in between, so they must see changes at once.
 */
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {

// The box keeps its default size of 1, so its front face lies half a unit before z: a box at 5 is
// hit at 4.5.
GameObject* Box(const char* name, float z, int layer, bool isTrigger = false) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition({0.0f, 0.0f, z});
    go->AddComponent<BoxCollider>()->isTrigger = isTrigger;
    return go;
}

} // namespace

TEST(PhysicsRaycast, HitsTheNearestColliderInTheMask) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    // Along +z from the origin: ignored (1), decoy trigger (3), near (5), far (10). No step has run.
    Box("Ignored", 1.0f, Physics::kIgnoreRaycastLayer);
    Box("Decoy", 3.0f, 8, true);
    Box("Near", 5.0f, 0);
    Box("Far", 10.0f, 0);

    struct Case {
        const char* name;
        // Bit n selects layer n, so 1 means layer 0 and 1 << 8 means layer 8 alone.
        int layerMask;
        float maxDistance;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // The mask picks the candidates before the nearest one is chosen. The "too short" ray ends at
    // 4.0, before Near's front face at 4.5.
    const Case cases[] = {
        {"default mask skips ignore-raycast, hits triggers", Physics::kDefaultRaycastLayers, 100.0f, "Decoy",
         2.5f},
        {"all layers", Physics::kAllLayers, 100.0f, "Ignored", 0.5f},
        {"layer 8 masked out", ~(1 << 8) & Physics::kDefaultRaycastLayers, 100.0f, "Near", 4.5f},
        {"only layer 8", 1 << 8, 100.0f, "Decoy", 2.5f},
        {"too short", 1, 4.0f, nullptr, 0.0f},
        {"infinite", 1, engine::Mathf::Infinity, "Near", 4.5f},
        {"empty mask", 0, 100.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction below has length 2, yet distances are expected in world units, so its
        // length must not scale the result.
        RaycastHit hit;
        const bool isHit =
            Physics::Raycast(Vector3::zero(), {0.0f, 0.0f, 2.0f}, hit, c.maxDistance, c.layerMask);
        ASSERT_EQ(isHit, c.expected != nullptr);
        // The overload without a hit result has to agree with the one that fills it in.
        EXPECT_EQ(Physics::Raycast(Vector3::zero(), {0.0f, 0.0f, 2.0f}, c.maxDistance, c.layerMask), isHit);
        if (!isHit)
            continue;
        ASSERT_NE(hit.collider(), nullptr);
        EXPECT_EQ(hit.collider()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        // The normal points out of the face that was hit, back toward the ray's origin.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    // A zero direction counts as no hit and logs no error.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), 100.0f, Physics::kAllLayers));
    world.ExpectNoErrors();
}

TEST(PhysicsRaycast, SeesCollidersWhereTheyAreNow) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    GameObject* near = Box("Near", 5.0f, 0);
    Box("Far", 10.0f, 0);
    world.Step(2);

    RaycastHit hit;
    // No step follows the move, so the ray must find the box at its new place: 7 - 0.5 = 6.5.
    near->transform()->SetPosition({0.0f, 0.0f, 7.0f});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    near->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.transform()->gameObject()->name, "Far");

    // A hit outlives nothing: once its collider is gone it reads as none.
    engine::Object::DestroyImmediate(hit.collider()->gameObject());
    EXPECT_EQ(hit.collider(), nullptr);
    // Near is inactive and Far is destroyed, so nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST(PhysicsRaycast, HitsCopiesMadeByInstantiate) {
    engine::testing::World world;
    engine::PhysicsSystem::Install();
    GameObject* original = Box("Original", 5.0f, 0);
    // A depth of 2 puts the front face at 5 - 1 = 4. A copy that fell back to the default size
    // would be hit at 4.5 instead.
    original->GetComponent<BoxCollider>()->size = {1.0f, 1.0f, 2.0f};
    GameObject* copy =
        engine::Object::Instantiate(original, {3.0f, 0.0f, 5.0f}, engine::Quaternion::identity());
    ASSERT_NE(copy, nullptr);

    RaycastHit hit;
    // The ray starts at x = 3, well clear of the original around x = 0, so only the copy can be
    // hit.
    ASSERT_TRUE(Physics::Raycast({3.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider()->gameObject(), copy);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    world.ExpectNoErrors();
}
