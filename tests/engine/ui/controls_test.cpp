/*
 * Exercises sliders, toggles, layout groups, buttons and images on a real canvas, partly through
 * their setters and partly through injected touches. Touch positions are in screen pixels, and the
 * expected numbers assume a 1080x1920 screen at scale 1, where the centre is (540, 960) and canvas
 * units equal pixels. Layout results are read after a forced canvas update, since groups place
 * their children during that pass and not when their settings change.
 */
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <vector>

#include "ui_test_support.h"

namespace engine {
namespace {

using uitest::UIWorld;

TEST(Slider, ValueClampsRoundsAndNotifiesOnlyOnChange) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* track = UIWorld::MakeRect("Slider", canvas->transform(), {0, 0}, {1000, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Four calls, two notifications: the repeated 0.5 changes nothing, 7 is clamped to the maximum
    // of 1, and the last call is silent by request.
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(7.0f);
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    // The maximum has to go up before the value is set, or 3.6 would be clamped to 1. Rounding
    // then gives 4, and 4 / 10 is the normalized 0.4.
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST(Slider, PressAndDragSetTheValueAndMoveTheFill) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    // Track from x 40 to 1040 at the screen centre, with a stretched fill area.
    Image* track = UIWorld::MakeImage("Slider", canvas->transform(), {0, 0}, {1000, 40}, Color::gray());
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = UIWorld::MakeRect("Fill", track->transform(), {0, 0}, {0, 0});
    fill->SetAnchorMin({0, 0});
    // The fill starts with no width; the slider shows its value by moving the right anchor, which
    // reaches 1 at the maximum.
    fill->SetAnchorMax({0, 1});
    slider->fillRect = fill;
    Canvas::ForceUpdateCanvases();

    // 250 pixels along a track of 1000 that starts at x 40, so 0.25.
    ui.PressAt({290, 960});
    EXPECT_NEAR(slider->value(), 0.25f, 0.002f);
    // A slider drags from the first pixel: no threshold.
    ui.MoveTo({295, 960});
    EXPECT_NEAR(slider->value(), 0.255f, 0.002f);
    // Far beyond the right end of the track, the drag still holds on to the slider and the value
    // stops at 1.
    ui.MoveTo({2000, 960});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    ui.ReleaseAt({2000, 960});
    ui.world.ExpectNoErrors();
}

TEST(ToggleGroup, KeepsExactlyOneOnWhenSwitchOffIsNotAllowed) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // The boxes are centred at x 240, 540 and 840.
    for (int i = 0; i < 3; ++i) {
        Image* box =
            UIWorld::MakeImage("Toggle" + std::to_string(i), canvas->transform(),
                               {-300.0f + 300.0f * static_cast<float>(i), 0}, {200, 200}, Color::white());
        auto* toggle = box->gameObject()->AddComponent<Toggle>();
        // The state is set before joining, so the group receives one toggle that is on and two
        // that are off.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        toggles.push_back(toggle);
    }
    int changes = 0;
    // Only the first toggle is watched, to show that being switched off by the group notifies its
    // listeners too.
    toggles[0]->onValueChanged.AddListener([&](bool) { ++changes; });

    ui.TapAt({840, 960});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(changes, 1);
    // Clicking the one that is on does not leave the group empty.
    ui.TapAt({840, 960});
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    // With this set, a tap on the toggle that is on may leave the group with none.
    group->allowSwitchOff = true;
    ui.TapAt({840, 960});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(LayoutGroup, PlacesChildrenInRowsColumnsAndGrids) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    // Children start at 100x50 in the middle of the parent, so any other place they end up in
    // comes from the group.
    auto makeChildren = [](RectTransform* parent, int count) {
        std::vector<RectTransform*> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(UIWorld::MakeRect("Item" + std::to_string(i), parent, {0, 0}, {100, 50}));
        }
        return children;
    };
    auto leftTop = [](RectTransform* child) {
        Vector3 corners[4];
        child->GetWorldCorners(corners);
        // Corner 1 is the top left.
        return Vector2(corners[1].x, corners[1].y);
    };
    // Parents are 600x400 at the screen centre: top-left corner at (240, 1160).
    RectTransform* row = UIWorld::MakeRect("Row", canvas->transform(), {0, 0}, {600, 400});
    auto* horizontal = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    horizontal->spacing = 10;
    // 20 from the left and 30 from the top, so the first item starts at (260, 1130).
    horizontal->padding = RectOffset{20, 0, 30, 0};
    horizontal->childForceExpandWidth = false;
    horizontal->childForceExpandHeight = false;
    const auto rowItems = makeChildren(row, 3);

    RectTransform* column = UIWorld::MakeRect("Column", canvas->transform(), {0, 0}, {600, 400});
    auto* vertical = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    vertical->childForceExpandWidth = false;
    vertical->childForceExpandHeight = false;
    vertical->childAlignment = TextAnchor::UpperCenter;
    const auto columnItems = makeChildren(column, 2);

    RectTransform* grid = UIWorld::MakeRect("Grid", canvas->transform(), {0, 0}, {600, 400});
    auto* cells = grid->gameObject()->AddComponent<GridLayoutGroup>();
    cells->cellSize = {100, 100};
    cells->spacing = {10, 10};
    cells->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells->constraintCount = 4;
    const auto gridItems = makeChildren(grid, 6);
    Canvas::ForceUpdateCanvases();

    // Row items are 100 + 10 apart, so the third starts at 260 + 220 = 480. The column centres 100
    // in 600, at 240 + 250 = 490, and its second item sits 50 lower.
    EXPECT_EQ(leftTop(rowItems[0]), Vector2(260, 1130));
    EXPECT_EQ(leftTop(rowItems[2]), Vector2(480, 1130));
    EXPECT_EQ(leftTop(columnItems[0]), Vector2(490, 1160));
    EXPECT_EQ(leftTop(columnItems[1]), Vector2(490, 1110));
    // With four columns, item 3 ends the first row at 240 + 3 * 110 = 570 and item 4 wraps to the
    // next, 110 lower.
    EXPECT_EQ(leftTop(gridItems[3]), Vector2(570, 1160));
    EXPECT_EQ(leftTop(gridItems[4]), Vector2(240, 1050));
    // The cell size replaces the item's own height of 50.
    EXPECT_EQ(gridItems[5]->rect().size(), Vector2(100, 100));
    // Four cells and three gaps across, 430; two cells and one gap down, 210.
    EXPECT_EQ(cells->PreferredSize(), Vector2(430, 210));

    // An inactive child leaves no gap.
    rowItems[1]->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    // The third item moves up into the second place: 260 + 110 = 370.
    EXPECT_EQ(leftTop(rowItems[2]), Vector2(370, 1130));
}

TEST(LayoutGroup, OuterGroupSizesInnerOneBeforeItLaysOutWhateverTheOrderTheyCameIn) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* column = UIWorld::MakeRect("Column", canvas->transform(), {0, 0}, {600, 400});
    RectTransform* row = UIWorld::MakeRect("Row", column, {0, 0}, {100, 50});
    RectTransform* left = UIWorld::MakeRect("Left", row, {0, 0}, {10, 50});
    UIWorld::MakeRect("Right", row, {0, 0}, {10, 50});
    // The inner group is enabled first.
    auto* inner = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With width control on, a group sets its children's widths as well as their positions.
    inner->childControlWidth = true;
    auto* outer = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    outer->childControlWidth = true;
    outer->childForceExpandHeight = false;
    Canvas::ForceUpdateCanvases();
    // The column stretches the row to 600; the row shares that between its two.
    EXPECT_EQ(row->rect().width, 600.0f);
    EXPECT_EQ(left->rect().width, 300.0f);

    // A disabled group, or one on an inactive object, places nothing.
    outer->SetEnabled(false);
    inner->SetEnabled(false);
    // With both groups off, sizes set by hand must survive the update. The left item keeps the 300
    // it got from the last layout, even though its row is now narrower.
    column->SetSizeDelta({200, 400});
    row->SetSizeDelta({100, 50});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(row->rect().width, 100.0f);
    EXPECT_EQ(left->rect().width, 300.0f);
    outer->SetEnabled(true);
    inner->SetEnabled(true);
    // The groups are enabled again but their object is inactive, so the row keeps its 100 until
    // the column comes back and stretches it to 200.
    column->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(row->rect().width, 100.0f);
    column->gameObject()->SetActive(true);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(row->rect().width, 200.0f);
}

TEST(Button, TwoFingersPressTwoButtonsIndependently) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    int leftClicks = 0, rightClicks = 0;
    auto* left = UIWorld::MakeImage("Left", canvas->transform(), {-300, 0}, {200, 200}, Color::white())
                     ->gameObject()
                     ->AddComponent<Button>();
    auto* right = UIWorld::MakeImage("Right", canvas->transform(), {300, 0}, {200, 200}, Color::white())
                      ->gameObject()
                      ->AddComponent<Button>();
    left->onClick.AddListener([&] { ++leftClicks; });
    right->onClick.AddListener([&] { ++rightClicks; });
    // Each finger goes down in a frame of its own, on the centre of its button, and keeps its own
    // id until it lifts.
    Input::InjectFingerDown(1, {240, 960});
    ui.world.Step();
    Input::InjectFingerDown(2, {840, 960});
    ui.world.Step();
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(right->isPressed());
    // The second finger lifts first, then the first one lifts off its button.
    Input::InjectFingerUp(2, {840, 960});
    // x 600 lies in the gap between the buttons, which cover 140 to 340 and 740 to 940, so this
    // release clicks neither.
    Input::InjectFingerUp(1, {600, 960});
    ui.world.Step();
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_FALSE(left->isPressed());
}

TEST(Button, TintsAGraphicAddedAfterIt) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* rect = UIWorld::MakeRect("Button", canvas->transform(), {0, 0}, {200, 100});
    // The button comes first, when the object has no graphic yet, so it has to pick up the image
    // added after it.
    auto* button = rect->gameObject()->AddComponent<Button>();
    auto* face = rect->gameObject()->AddComponent<Image>();
    button->SetInteractable(false);
    ui.world.StepSeconds(0.2);
    EXPECT_TRUE(uitest::IsNear(face->tint(), button->colors.disabledColor));
}

TEST(Image, NativeSizeFollowsTheSpritesPixelsPerUnit) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    // The texture takes a bare pointer, so the buffer must hold the full 200 * 100 pixels.
    const std::vector<std::uint32_t> pixels(200 * 100, 0xffffffffu);
    auto texture = Texture2D::FromPixels(200, 100, pixels.data(), "wide");
    Image* image = UIWorld::MakeImage("Icon", canvas->transform(), {0, 0}, {10, 10}, Color::white());
    auto* rect = static_cast<RectTransform*>(image->transform());
    // Stretched anchors would make the size depend on the canvas. SetNativeSize has to bring them
    // together, which the last check in the loop confirms.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    for (float ppu : {100.0f, 200.0f}) {
        // The empty rect yields the whole texture here. Size is pixels * 100 / ppu: 200x100 at 100
        // pixels per unit, 100x50 at 200.
        image->sprite = Sprite::Create(texture, Rect(), {0.5f, 0.5f}, ppu);
        image->SetNativeSize();
        EXPECT_EQ(rect->rect().size(), Vector2(200, 100) * (100.0f / ppu));
        EXPECT_EQ(rect->anchorMax(), rect->anchorMin());
    }
}

} // namespace
} // namespace engine
