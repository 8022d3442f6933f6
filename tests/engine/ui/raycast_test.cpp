/*
 * Checks which object a raycast finds when graphics overlap, by comparing the name of the topmost
 * hit. The scenes are never drawn; where the tree or a setting changes after the scene is built,
 * most cases call ForceUpdateCanvases before casting again. Later siblings win within a canvas,
 * and the sorting order decides between canvases.
 */
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"

#include "ui_test_support.h"

namespace engine {
namespace {

using uitest::UIWorld;

// Two overlapping squares at the screen centre: "Back" first, "Front" second.
struct Overlap {
    explicit Overlap(UIWorld& ui) {
        // Back spans x 340 to 740 and Front 440 to 840, so the centre at 540 lies in both, while x
        // 390 lies in Back alone.
        canvas = ui.MakeCanvas();
        back = UIWorld::MakeImage("Back", canvas->transform(), {0, 0}, {400, 400}, Color::red());
        front = UIWorld::MakeImage("Front", canvas->transform(), {100, 0}, {400, 400}, Color::blue());
    }
    Canvas* canvas;
    Image* back;
    Image* front;
};

constexpr Vector2 kCentre{540, 960};

std::string HitName(Vector2 at) {
    GameObject* hit = EventSystem::RaycastTopmost(at);
    // A miss becomes a name too, so tests can compare it like a hit and never touch a null object.
    return hit ? hit->name : "nothing";
}

TEST(EventSystemRaycast, LaterSiblingIsHitFirst) {
    UIWorld ui;
    Overlap scene(ui);
    EXPECT_EQ(HitName(kCentre), "Front");
    EXPECT_EQ(HitName(kCentre - Vector2(150, 0)), "Back");
    EXPECT_EQ(HitName({10, 10}), "nothing");

    scene.back->transform()->SetAsLastSibling();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(HitName(kCentre), "Back");
}

TEST(EventSystemRaycast, PassThroughCasesReachTheGraphicBelow) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the scene
        // as an argument.
        void (*arrange)(Overlap&);
    };
    const Case cases[] = {
        {"raycastTarget off", [](Overlap& s) { s.front->raycastTarget = false; }},
        {"group blocks no raycasts",
         [](Overlap& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"graphic disabled", [](Overlap& s) { s.front->SetEnabled(false); }},
        {"object inactive", [](Overlap& s) { s.front->gameObject()->SetActive(false); }},
        {"masked out by a RectMask2D",
         [](Overlap& s) {
             // This mask spans x 890 to 990, far from the centre, so Front can't be hit there once
             // it is a child of the mask.
             RectTransform* mask = UIWorld::MakeRect("Mask", s.canvas->transform(), {400, 0}, {100, 100});
             mask->gameObject()->AddComponent<RectMask2D>();
             s.front->transform()->SetParent(mask, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one arrangement from leaking into the next.
        UIWorld ui;
        Overlap scene(ui);
        c.arrange(scene);
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(HitName(kCentre), "Back");
    }
}

TEST(EventSystemRaycast, InvisibleGraphicStillBlocks) {
    UIWorld ui;
    Overlap scene(ui);
    // Both the colour and the group are fully transparent, yet neither turns raycasts off; that
    // takes raycastTarget or blocksRaycasts.
    scene.front->color = Color::clear();
    scene.front->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(HitName(kCentre), "Front");
}

TEST(EventSystemRaycast, HigherSortingOrderCanvasWinsWhateverTheEnableOrder) {
    UIWorld ui;
    // Top is created first, so it would lose if the later canvas simply won.
    Canvas* top = ui.MakeCanvas("Top", 5);
    UIWorld::MakeImage("OnTop", top->transform(), {0, 0}, {200, 200}, Color::green());
    Canvas* bottom = ui.MakeCanvas("Bottom", 0);
    UIWorld::MakeImage("Below", bottom->transform(), {0, 0}, {200, 200}, Color::red());
    EXPECT_EQ(HitName(kCentre), "OnTop");
    // The new order of -1 is below Bottom's 0 and must count at the next raycast, with no update
    // call in between.
    top->sortingOrder = -1;
    EXPECT_EQ(HitName(kCentre), "Below");
}

} // namespace
} // namespace engine
