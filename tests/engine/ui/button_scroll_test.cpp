/*
 * Plays touch and mouse gestures against a button inside a scrolling list and checks which of the
 * two reacts. A press that stays under the drag threshold ends as a click on the button, while a
 * longer move hands the gesture to the ScrollRect and cancels the click. The scroll tests then
 * follow the content's anchored position through dragging, coasting, springing back, wheel input
 * and direct placement. Most expected numbers rest on the list's hidden length of 1800 - 600 =
 * 1200 canvas units.
 */
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"

#include "ui_test_support.h"

namespace engine {
namespace {

using uitest::UIWorld;

// A 600x600 scroll view at the screen centre over a 600x1800 column of
// content, with a button on the content under the view's centre.
struct ScrollList {
    // Builds the tree under a fresh canvas and lays it out at once, so a test can press or measure
    // straight away.
    explicit ScrollList(UIWorld& ui) {
        Canvas* canvas = ui.MakeCanvas();
        RectTransform* view = UIWorld::MakeRect("View", canvas->transform(), {0, 0}, {600, 600});
        view->gameObject()->AddComponent<Image>()->color = Color::gray();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = UIWorld::MakeRect("Content", view, {0, 0}, {600, 1800});
        // Anchors and pivot on the top edge make anchoredPosition().y the distance scrolled: 0 at
        // the start, 1200 at the end. The anchors also stretch across the view, so a size delta of
        // 0 in x means the full 600 width.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1800});
        scroll->content = content;
        scroll->viewport = view;
        Image* face = UIWorld::MakeImage("Button", content, {0, 0}, {300, 200}, Color::white());
        auto* rect = static_cast<RectTransform*>(face->transform());
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        // 300 below the content's top is the middle of the 600 high view while the list is
        // unscrolled.
        rect->SetAnchoredPosition({0, -300});
        button = face->gameObject()->AddComponent<Button>();
        // The listener keeps this pointer, so the struct must not be copied or moved while the
        // button can still be clicked.
        button->onClick.AddListener([this] { ++clicks; });
        Canvas::ForceUpdateCanvases();
    }
    ScrollRect* scroll;
    RectTransform* content;
    Button* button;
    int clicks = 0;
};

// The middle of a 1080x1920 screen, and so of the view and the button.
constexpr Vector2 kCentre{540, 960};

TEST(Button, ClicksOnlyForAPressAndReleaseOnIt) {
    // The gesture acts on the world after the optional arrange step has changed the list; a null
    // arrange leaves the list as built. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    struct Case {
        const char* name;
        void (*gesture)(UIWorld&);
        void (*arrange)(ScrollList&);
        int expectedClicks;
    };
    const Case cases[] = {
        {"tap", [](UIWorld& ui) { ui.TapAt(kCentre); }, nullptr, 1},
        {"small wobble under the drag threshold",
         [](UIWorld& ui) {
             ui.PressAt(kCentre);
             // Four pixels is not yet a drag, so the press still counts as a tap.
             ui.MoveTo(kCentre + Vector2(0, 4));
             ui.ReleaseAt(kCentre + Vector2(0, 4));
         },
         nullptr, 1},
        {"drag scrolls the list instead",
         [](UIWorld& ui) {
             ui.PressAt(kCentre);
             // Sixty pixels is past the threshold: the list takes the gesture over and the button
             // gets no click, although the finger may still be above it.
             ui.MoveTo(kCentre + Vector2(0, 60));
             ui.ReleaseAt(kCentre + Vector2(0, 60));
         },
         nullptr, 0},
        {"release outside the button",
         [](UIWorld& ui) {
             // Scrolling is switched off for this case, so a drag cannot be what suppresses the
             // click; only the place of release can.
             ui.PressAt(kCentre);
             ui.ReleaseAt({10, 10});
         },
         [](ScrollList& s) { s.scroll->SetEnabled(false); }, 0},
        {"button not interactable", [](UIWorld& ui) { ui.TapAt(kCentre); },
         [](ScrollList& s) { s.button->SetInteractable(false); }, 0},
        {"group above not interactable", [](UIWorld& ui) { ui.TapAt(kCentre); },
         [](ScrollList& s) { s.content->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and list for each case, so clicks start from 0 and no arrangement leaks into
        // the next one.
        UIWorld ui;
        ScrollList list(ui);
        if (c.arrange)
            c.arrange(list);
        c.gesture(ui);
        EXPECT_EQ(list.clicks, c.expectedClicks);
        ui.world.ExpectNoErrors();
    }
}

TEST(Button, PressTintsTheGraphicAndReleaseRestoresIt) {
    UIWorld ui;
    ScrollList list(ui);
    Graphic* face = list.button->targetGraphic.Get();
    ASSERT_NE(face, nullptr);
    ui.PressAt(kCentre);
    // The tint gets 0.2 s to arrive at its target before it is compared.
    ui.world.StepSeconds(0.2);
    EXPECT_TRUE(uitest::IsNear(face->tint(), list.button->colors.pressedColor));
    ui.ReleaseAt(kCentre);
    ui.world.StepSeconds(0.2);
    EXPECT_TRUE(uitest::IsNear(face->tint(), Color::white()));
}

TEST(ScrollRect, DragMovesContentAndInertiaCarriesItOn) {
    UIWorld ui;
    ScrollList list(ui);
    int changes = 0;
    list.scroll->onValueChanged.AddListener([&](Vector2) { ++changes; });
    // Vertical positions run from 1 at the top of the list to 0 at its end.
    EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);

    ui.PressAt(kCentre);
    // Ten moves of 30 pixels, 300 in all; less the first, which starts the drag, 270 are left for
    // the content.
    for (int i = 1; i <= 10; ++i) {
        ui.MoveTo(kCentre + Vector2(0, 30.0f * static_cast<float>(i)));
    }
    // The drag starts at the first move (30 pixels, past the threshold); from
    // there the content follows the finger one canvas unit per pixel.
    const float draggedTo = list.content->anchoredPosition().y;
    EXPECT_NEAR(draggedTo, 270.0f, 1.0f);
    EXPECT_GT(list.scroll->velocity().y, 100.0f);
    // Released where the last move ended, so whatever the content gains from here on is inertia.
    ui.ReleaseAt(kCentre + Vector2(0, 300));
    ui.world.StepSeconds(0.5);
    const float coasted = list.content->anchoredPosition().y;
    EXPECT_GT(coasted, draggedTo + 20.0f);
    // Long enough for the coasting to stop completely, which is why the velocity is compared with
    // exact zero.
    ui.world.StepSeconds(5.0);
    EXPECT_EQ(list.scroll->velocity(), Vector2::zero());
    // Never past the end: content bottom stays at or below the view's bottom.
    EXPECT_LE(list.content->anchoredPosition().y, 1200.0f + 0.5f);
    // Listeners hear about the movement as it goes on, not once at its end.
    EXPECT_GT(changes, 5);
    EXPECT_LT(list.scroll->verticalNormalizedPosition(), 1.0f);
}

TEST(ScrollRect, ElasticPullPastTheEdgeSpringsBackAndClampedStops) {
    for (ScrollRect::MovementType type :
         {ScrollRect::MovementType::Elastic, ScrollRect::MovementType::Clamped}) {
        SCOPED_TRACE(type == ScrollRect::MovementType::Elastic ? "elastic" : "clamped");
        UIWorld ui;
        ScrollList list(ui);
        list.scroll->movementType = type;
        ui.PressAt(kCentre);
        // Two moves are needed: the first starts the drag and the second pulls the content.
        ui.MoveTo(kCentre - Vector2(0, 100));
        ui.MoveTo(kCentre - Vector2(0, 200));
        const float pulled = list.content->anchoredPosition().y;
        if (type == ScrollRect::MovementType::Elastic) {
            // Pulled down past the top with resistance: less than the finger moved.
            EXPECT_LT(pulled, -10.0f);
            EXPECT_GT(pulled, -200.0f);
        } else {
            EXPECT_NEAR(pulled, 0.0f, 0.01f);
        }
        ui.ReleaseAt(kCentre - Vector2(0, 200));
        ui.world.StepSeconds(1.5);
        // Both types rest at the top again: the elastic one has sprung back within 1.5 s, the
        // clamped one never left.
        EXPECT_NEAR(list.content->anchoredPosition().y, 0.0f, 0.5f);
    }
}

TEST(ScrollRect, NormalizedPositionPlacesTheContent) {
    UIWorld ui;
    ScrollList list(ui);
    // The offset is (1 - position) * 1200, so 0 gives 1200 and 0.5 gives 600.
    list.scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(list.content->anchoredPosition().y, 1200.0f, 0.01f);
    list.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(list.content->anchoredPosition().y, 600.0f, 0.01f);
    EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST(ScrollRect, HorizontalPagerNormalizedPositionRunsLeftToRight) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* view = UIWorld::MakeRect("Pager", canvas->transform(), {0, 0}, {1080, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // Three pages side by side, the first one showing.
    RectTransform* pages = UIWorld::MakeRect("Pages", view, {0, 0}, {3240, 400});
    // Anchored and pivoted on the left edge, so x is 0 on the first page and falls as later pages
    // come in. No viewport is assigned; the expected offsets follow from the view's own width of
    // 1080.
    pages->SetAnchorMin({0, 0.5f});
    pages->SetAnchorMax({0, 0.5f});
    pages->SetPivot({0, 0.5f});
    pages->SetAnchoredPosition({0, 0});
    scroll->content = pages;
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
    // Hidden width is 3240 - 1080 = 2160, so 1 puts x at -2160 and 0.5 at -1080, the second page.
    // Unlike the vertical axis, 0 is the start here.
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(pages->anchoredPosition().x, -2160.0f, 0.01f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(pages->anchoredPosition().x, -1080.0f, 0.01f);
    EXPECT_NEAR(pages->anchoredPosition().y, 0.0f, 0.01f);
}

TEST(ScrollRect, MouseWheelScrollsTheViewUnderTheMouse) {
    UIWorld ui;
    ScrollList list(ui);
    // Without elasticity, scrolling past the start must land on 0 itself.
    list.scroll->movementType = ScrollRect::MovementType::Clamped;
    Input::InjectMouseMove(kCentre);
    Input::InjectScroll({0, -2});
    ui.world.Step();
    // Wheel towards the player: the list moves on, showing what is further down.
    EXPECT_GT(list.content->anchoredPosition().y, 10.0f);
    // Away from the player, past the start: clamped at the top.
    Input::InjectScroll({0, 50});
    ui.world.Step();
    EXPECT_NEAR(list.content->anchoredPosition().y, 0.0f, 0.01f);
    // A wheel over nothing scrolls nothing.
    const float before = list.content->anchoredPosition().y;
    // The view covers x 240 to 840 and y 660 to 1260, so this point lies outside it.
    Input::InjectMouseMove({10, 10});
    Input::InjectScroll({0, -2});
    ui.world.Step();
    EXPECT_EQ(list.content->anchoredPosition().y, before);
}

TEST(ScrollRect, KeepsMovingWhileTheGameIsPaused) {
    UIWorld ui;
    ScrollList list(ui);
    Time::SetTimeScale(0.0f);
    // At 1000 units per second, 0.2 s allows at most about 200 units. Passing 50 with a time scale
    // of 0 shows that inertia runs on unscaled time.
    list.scroll->SetVelocity({0, 1000});
    ui.world.StepSeconds(0.2);
    EXPECT_GT(list.content->anchoredPosition().y, 50.0f);
    Time::SetTimeScale(1.0f);
}

} // namespace
} // namespace engine
