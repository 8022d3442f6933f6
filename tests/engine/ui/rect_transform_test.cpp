/*
 * Checks how anchors, pivot, anchored position and size delta become a rect and a place in the
 * world. The tests set layout values on small trees and read back rects, corners and positions,
 * without drawing anything. The results must also follow later changes to a parent's size, to the
 * parent itself, or to the local position. Sizes are chosen so that the expected numbers can be
 * worked out by hand from the parent's edges.
 */
#include "engine/objects/template.h"

#include "ui_test_support.h"

namespace engine {
namespace {

using uitest::UIWorld;

// One layout with its expected result. The expected rect is measured from the child's pivot, so a
// centred pivot gives negative x and y, while a pivot of (0, 0) gives a rect that starts at 0, 0.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedRect;               // local rect
    Vector2 expectedBottomLeftWorld; // world corner 0 (parent's pivot at world 500, 1000)
};

TEST(RectTransform, AnchorsPivotAndOffsetsGiveTheRect) {
    UIWorld ui;
    // Parent: 400 x 200 centred at world (500, 1000), its pivot in the middle.
    RectTransform* parent = UIWorld::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    parent->SetLocalPosition({500, 1000, 0});
    // The size is the span between the anchors plus sizeDelta: with an inset of 10, 400 - 20 = 380
    // by 200 - 20 = 180. The corner is the anchor point plus the anchored position plus the rect's
    // x and y. For the top-right case that is (700 - 100, 1100 - 50) = (600, 1050).
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         Rect(-50, -25, 100, 50),
         {450, 975}},
        {"moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -10},
         {100, 50},
         Rect(-50, -25, 100, 50),
         {480, 965}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {100, 50},
         Rect(-100, -50, 100, 50),
         {600, 1050}},
        {"stretched full",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         Rect(-200, -100, 400, 200),
         {300, 900}},
        {"stretched with inset 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         Rect(-190, -90, 380, 180),
         {310, 910}},
        {"stretched horizontally, bottom strip",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {0, 40},
         Rect(-200, 0, 400, 40),
         {300, 905}},
        {"pivot bottom-left at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 50},
         Rect(0, 0, 100, 50),
         {500, 1000}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier children stay under the parent, which does no harm because siblings do not
        // affect each other's layout here.
        RectTransform* child = UIWorld::MakeRect(c.name, parent, {0, 0}, {0, 0});
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition(c.anchoredPosition);
        child->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(child->rect(), c.expectedRect);
        Vector3 corners[4];
        child->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, c.expectedBottomLeftWorld.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.expectedBottomLeftWorld.y, 1e-3f);
        // Corner 2 is the upper-right one, opposite corner 0, so the difference is the full size.
        // This holds because nothing in the tree is scaled or rotated.
        EXPECT_NEAR(corners[2].x - corners[0].x, c.expectedRect.width, 1e-3f);
        EXPECT_NEAR(corners[2].y - corners[0].y, c.expectedRect.height, 1e-3f);
    }
    ui.world.ExpectNoErrors();
}

TEST(RectTransform, OffsetsMoveOneEdgeAndKeepTheOther) {
    UIWorld ui;
    RectTransform* parent = UIWorld::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = UIWorld::MakeRect("Child", parent, {0, 0}, {0, 0});
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    // With the anchors on the parent's corners, offsetMin moves the lower-left corner and
    // offsetMax the upper-right one. The size becomes 400 - 10 - 30 = 360 by 200 - 20 - 40 = 140.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(child->rect().size(), Vector2(360, 140));
    // The lower-left corner sits 10, 20 in from the parent's lower-left corner.
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    // The parent is centred at the origin, so its lower-left corner is (-200, -100), and the
    // offset of (10, 20) leads to (-190, -80).
    EXPECT_NEAR(corners[0].x, -190.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, -80.0f, 1e-3f);

    // The anchors still span 400 units, so a width of 100 has to come from a size delta of 100 -
    // 400 = -300 and not from moving the anchors.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(child->rect().width, 100.0f, 1e-3f);
    EXPECT_EQ(child->anchorMin(), Vector2(0, 0));

    // The top edge lands 15 below the parent's top at 100, so at 85, and the height of 50 puts the
    // bottom at 35. Corner 1 is the upper-left one.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    child->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 100.0f - 15.0f, 1e-3f);
    EXPECT_NEAR(corners[1].y - corners[0].y, 50.0f, 1e-3f);
}

TEST(RectTransform, ChildrenFollowAParentThatChangesSize) {
    UIWorld ui;
    RectTransform* parent = UIWorld::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* middle = UIWorld::MakeRect("Middle", parent, {0, 0}, {0, 0});
    middle->SetAnchorMin({0, 0});
    middle->SetAnchorMax({1, 1});
    // Made with a size and position first and pinned to the corner afterwards: changing the
    // anchors keeps the anchored position, as the last check confirms.
    RectTransform* corner = UIWorld::MakeRect("Corner", middle, {-10, -10}, {20, 20});
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    // The right edge of the 400-wide parent is at 200, and 10 units in from it gives 190.
    EXPECT_NEAR(corner->position().x, 190.0f, 1e-3f);

    // Only the outer parent is touched. The change has to pass through the stretched middle to
    // reach the grandchild, whose right edge moves from 200 to 400.
    parent->SetSizeDelta({800, 200});
    // The grandchild stays pinned 10 units in from the top-right corner.
    EXPECT_NEAR(corner->position().x, 390.0f, 1e-3f);
    EXPECT_NEAR(corner->position().y, 90.0f, 1e-3f);
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
}

// Counts the resize calls that reach a behaviour, so tests can check both that a call came and
// that none came without need.
struct ResizeCounter : Behaviour {
    int calls = 0;
    void OnRectTransformDimensionsChange() override { ++calls; }
};

TEST(RectTransform, TellsItsBehavioursWhenItsRectChangesSizeOnly) {
    UIWorld ui;
    RectTransform* parent = UIWorld::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* stretched = UIWorld::MakeRect("Stretched", parent, {0, 0}, {0, 0});
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    RectTransform* fixed = UIWorld::MakeRect("Fixed", parent, {0, 0}, {50, 50});
    auto* onParent = parent->gameObject()->AddComponent<ResizeCounter>();
    auto* onStretched = stretched->gameObject()->AddComponent<ResizeCounter>();
    auto* onFixed = fixed->gameObject()->AddComponent<ResizeCounter>();

    // Neither call changes the size: the first only moves the parent, and the second sets the 400
    // x 200 it already has.
    parent->SetAnchoredPosition({30, 40});
    parent->SetSizeDelta({400, 200});
    EXPECT_EQ(onParent->calls, 0) << "moved, and set to the size it had";

    parent->SetSizeDelta({800, 200});
    EXPECT_EQ(onParent->calls, 1);
    EXPECT_EQ(onStretched->calls, 1) << "a child stretched over the parent resizes with it";
    // The fixed child keeps its 50 x 50 whatever the parent's size, so it must hear nothing.
    EXPECT_EQ(onFixed->calls, 0);

    onStretched->SetEnabled(false);
    // The stretched rect does change, from 800 x 200 to 100 x 100, but its count stays at 1.
    parent->SetSizeDelta({100, 100});
    EXPECT_EQ(onStretched->calls, 1) << "a disabled behaviour is not told";
}

TEST(RectTransform, LocalPositionAndAnchoredPositionStayInStep) {
    UIWorld ui;
    RectTransform* parent = UIWorld::MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = UIWorld::MakeRect("Child", parent, {0, 0}, {50, 50});
    // The anchor is now the parent's lower-left corner, at local (-200, -100). Local position is
    // measured from the parent's pivot and anchored position from this corner.
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0, 0});
    // A tween moving the local position moves the anchored position with it.
    child->SetLocalPosition({-150, -50, 0});
    // From (-200, -100) to (-150, -50) is a step of (50, 50).
    EXPECT_EQ(child->anchoredPosition(), Vector2(50, 50));
    child->SetAnchoredPosition({10, 10});
    // The other way round: (-200 + 10, -100 + 10) gives (-190, -90).
    EXPECT_EQ(Vector2(child->localPosition()), Vector2(-190, -90));

    // A new parent keeps the anchored values; the local position follows it.
    RectTransform* other = UIWorld::MakeRect("Other", nullptr, {0, 0}, {100, 100});
    // The new parent is 100 x 100, so its lower-left corner is (-50, -50), and the kept anchored
    // value of (10, 10) gives (-40, -40).
    child->SetParent(other, false);
    EXPECT_EQ(child->anchoredPosition(), Vector2(10, 10));
    EXPECT_EQ(Vector2(child->localPosition()), Vector2(-40, -40));
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// A screen built by a template lays itself out against the parent it is
// placed under, not against the nothing it was built beside.
TEST(RectTransform, InstantiatedTreeTakesItsLayoutFromTheNewParent) {
    UIWorld ui;
    RectTransform* parent = UIWorld::MakeRect("Canvas", nullptr, {0, 0}, {1080, 1920});
    // The root is built detached, so its top-edge anchor has no parent rect to refer to yet. Its
    // local position can only be right if it is worked out again once it is placed.
    Template panel("TopPanel", [] {
        auto root = GameObject::CreateDetached<RectTransform>("TopPanel");
        auto* rect = static_cast<RectTransform*>(root->transform());
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        rect->SetSizeDelta({400, 100});
        rect->SetAnchoredPosition({0, -100});
        return root;
    });
    GameObject* placed = Object::Instantiate(panel, parent);
    // Stops here on null, since the next lines use the placed object.
    ASSERT_NE(placed, nullptr);
    // Parent pivot in its middle: its top edge is 960 above it.
    EXPECT_FLOAT_EQ(placed->transform()->localPosition().y, 860.0f);
    // An object created directly under the parent must follow the same rule. Its anchor is the
    // lower-left corner at (-540, -960), so (10, 20) gives (-530, -940).
    GameObject* made = GameObject::Create<RectTransform>("Made", parent);
    auto* madeRect = static_cast<RectTransform*>(made->transform());
    madeRect->SetAnchorMin({0, 0});
    madeRect->SetAnchorMax({0, 0});
    madeRect->SetAnchoredPosition({10, 20});
    EXPECT_FLOAT_EQ(made->transform()->localPosition().x, -530.0f);
    EXPECT_FLOAT_EQ(made->transform()->localPosition().y, -940.0f);
}

} // namespace
} // namespace engine
