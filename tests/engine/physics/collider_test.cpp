/*
 * Checks that world bounds of a sphere and a box follow the object's position, turn and uneven
 * scale.
 */
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::SphereCollider;
using engine::Vector3;

TEST(Collider, BoundsFollowTheTransformsTurnAndScale) {
    engine::testing::World world;
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalScale({1.0f, 3.0f, 1.0f});
    auto* sphere = child->AddComponent<SphereCollider>();
    // The scale makes this offset (0,3,0), the quarter turn makes it (-3,0,0), and the parent at x
    // = 10 puts the centre at 7. The sphere stays round, with the largest scale, 3, applied to its
    // radius on every axis.
    sphere->center = {0.0f, 1.0f, 0.0f};
    auto* box = child->AddComponent<BoxCollider>();
    // Half the size is (1,0.5,0.5). Scaling gives (1,1.5,0.5), and the turn swaps x and y to
    // (1.5,1,0.5).
    box->size = {2.0f, 1.0f, 1.0f};
    // Turned after both colliders exist and without a step, so bounds() must read the current
    // transform.
    child->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));

    struct Case {
        const char* name;
        engine::Bounds bounds;
        Vector3 center;
        Vector3 extents;
    };
    // Stretched three times along its own y, then turned a quarter about z:
    // its y now lies along world -x.
    for (const Case& c : {Case{"sphere", sphere->bounds(), {7.0f, 0.0f, 0.0f}, {1.5f, 1.5f, 1.5f}},
                          Case{"box", box->bounds(), {10.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 0.5f}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.bounds.center.x, c.center.x, 1e-4f);
        EXPECT_NEAR(c.bounds.center.y, c.center.y, 1e-4f);
        EXPECT_NEAR(c.bounds.extents.x, c.extents.x, 1e-4f);
        EXPECT_NEAR(c.bounds.extents.y, c.extents.y, 1e-4f);
        EXPECT_NEAR(c.bounds.extents.z, c.extents.z, 1e-4f);
    }
}
