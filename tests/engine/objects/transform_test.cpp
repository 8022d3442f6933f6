/*
 * Checks how local and world values convert through a parent chain, and how reparenting, sibling
 * order and path lookup behave. The numeric tests share a rig whose parent is moved, turned and
 * scaled at once, so a step left out or applied in the wrong order gives a visibly different
 * position.
 */
#include "engine/objects/behaviour.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Compares each axis with a small tolerance, since the quaternion and scale arithmetic leaves
// rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A parent at (10,0,0), turned 90 degrees about y, scaled 2, with one child.
struct Rig {
    Rig() {
        parent = GameObject::Create("parent");
        parent->transform()->SetLocalPosition({10, 0, 0});
        parent->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent->transform()->SetLocalScale({2, 2, 2});
        child = GameObject::Create("child", parent->transform());
        child->transform()->SetLocalPosition({0, 0, 1});
    }
    GameObject* parent;
    GameObject* child;
};

} // namespace

TEST(Transform, WorldValuesComposeThroughTheParentChain) {
    engine::testing::World world;
    Rig rig;
    engine::Transform* t = rig.child->transform();
    ExpectNear(t->position(), {12, 0, 0}); // local forward turned to +x, doubled
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->lossyScale(), {2, 2, 2});
    ExpectNear(rig.parent->transform()->InverseTransformPoint(t->position()), {0, 0, 1});

    // The world offset from the parent is (0,4,0). The turn about y leaves it as it is, and the
    // scale of 2 halves it to a local y of 2.
    t->SetPosition({10, 4, 0});
    ExpectNear(t->localPosition(), {0, 2, 0});
    // For no turn in the world, the child must undo its parent's 90 degrees. That local turn of
    // -90 is reported as 270.
    t->SetRotation(Quaternion::identity());
    ExpectNear(t->forward(), {0, 0, 1});
    ExpectNear(t->localEulerAngles(), {0, 270, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalValuesAsAsked) {
    engine::testing::World world;
    Rig rig;
    GameObject* other = GameObject::Create("other");
    other->transform()->SetLocalPosition({0, 5, 0});
    other->transform()->SetLocalPosition({0, 5, 0});

    // With true the world values stay. The new parent has scale 1, so the child itself has to take
    // on the scale of 2.
    rig.child->transform()->SetParent(other->transform(), true);
    ExpectNear(rig.child->transform()->position(), {12, 0, 0});
    ExpectNear(rig.child->transform()->lossyScale(), {2, 2, 2});
    // With false the local values stay. Under "other" at (0,5,0) the child's local position was
    // (12,0,0) - (0,5,0) = (12,-5,0), and it carries over unchanged.
    rig.child->transform()->SetParent(rig.parent->transform(), false);
    ExpectNear(rig.child->transform()->localPosition(), {12, -5, 0});

    // The child is below the parent by now, so this would close a loop; the call leaves the parent
    // a root and logs one error.
    rig.parent->transform()->SetParent(rig.child->transform());
    EXPECT_EQ(rig.parent->transform()->parent(), nullptr) << "a cycle is refused";
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "own descendant"), 1);
}

TEST(Transform, SiblingOrderAndPathLookup) {
    engine::testing::World world;
    GameObject* panel = GameObject::Create("Panel");
    for (const char* name : {"A", "B", "C"})
        GameObject::Create(name, panel->transform());
    GameObject::Create("Icon", panel->transform()->Find("B"));
    engine::Transform* t = panel->transform();

    // A B C becomes C A B. The index 99 is then clamped to the last place, which gives C B A.
    t->Find("C")->SetAsFirstSibling();
    t->Find("A")->SetSiblingIndex(99);
    std::string order;
    for (int i = 0; i < t->childCount(); ++i)
        order += t->GetChild(i)->gameObject()->name;
    EXPECT_EQ(order, "CBA");
    EXPECT_EQ(t->Find("A")->GetSiblingIndex(), 2);

    ASSERT_NE(t->Find("B/Icon"), nullptr);
    EXPECT_EQ(t->Find("B/Icon")->gameObject()->name, "Icon");
    EXPECT_EQ(t->Find("B/Nope"), nullptr);
    // Index 3 is one past the end: it gives null and logs an error, the only "out of range" one
    // here, so the clamped 99 above logs none.
    EXPECT_EQ(t->GetChild(3), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "out of range"), 1);
}

TEST(Transform, ReparentingUnderAnInactiveParentRunsDisableSteps) {
    struct Probe : engine::Behaviour {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    engine::testing::World world;
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* item = GameObject::Create("item");
    Probe* probe = item->AddComponent<Probe>();
    // AddComponent has already enabled the probe once. Moving under an inactive parent disables it
    // within the call, and moving back to the root enables it a second time.
    item->transform()->SetParent(hidden->transform());
    EXPECT_EQ(probe->disables, 1);
    EXPECT_FALSE(item->activeInHierarchy());
    item->transform()->SetParent(nullptr);
    EXPECT_EQ(probe->enables, 2);
}
