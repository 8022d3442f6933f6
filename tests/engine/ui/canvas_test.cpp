/*
 * Checks how a canvas turns the screen size into a scale factor and how its rectangles follow.
 * CanvasScaler compares the screen with a 1080x1920 reference; the canvas then measures screen
 * size divided by scale in its own units, while its world corners stay in pixels. A layout pass is
 * forced after settings or screen size change and before results are read.
 */
#include "ui_test_support.h"

namespace engine {
namespace {

using uitest::UIWorld;

TEST(CanvasScaler, FitsTheReferenceLayoutToEveryScreen) {
    struct Case {
        int width, height;
        float match;
        float expectedScale;
    };
    // On 1080x2400 the width ratio is 1 and the height ratio 2400 / 1920 = 1.25; match 0 takes the
    // first, match 1 the second. On 720x1280 both are 2/3, so the match makes no difference.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {540, 960, 0.0f, 0.5f},
        {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f},
        {720, 1280, 0.5f, 2.0f / 3.0f},
        // Landscape against the portrait reference: the geometric mean of 16/9 and 9/16.
        {1920, 1080, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        UIWorld ui(c.width, c.height);
        Canvas* canvas = ui.MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
        // The canvas spans the screen in canvas units and covers it in pixels.
        const Rect area = canvas->rectTransform()->rect();
        EXPECT_NEAR(area.width, c.width / c.expectedScale, 0.01f);
        EXPECT_NEAR(area.height, c.height / c.expectedScale, 0.01f);
        Vector3 corners[4];
        canvas->rectTransform()->GetWorldCorners(corners);
        // Corner 0 is the bottom left and corner 2 the top right.
        EXPECT_NEAR(corners[0].x, 0.0f, 0.01f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 0.01f);
    }
}

TEST(CanvasScaler, ExpandAndShrinkTakeTheSmallerAndLargerRatio) {
    CanvasScaler scaler;
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1080, 2400}, 320), 1.0f);
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1080, 2400}, 320), 1.25f);
    // In this mode the screen no longer matters and the set factor comes back unchanged.
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1080, 2400}, 320), 2.0f);
}

TEST(Canvas, AnchoredChildStaysAtItsCornerWhenTheScreenChanges) {
    UIWorld ui(1080, 1920);
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* badge = UIWorld::MakeRect("Badge", canvas->transform(), {-50, -50}, {100, 100});
    // Both anchors sit on the top-right corner, so the offset of -50 is measured from there: 1080
    // - 50 = 1030 at scale 1.
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    EXPECT_NEAR(badge->position().x, 1030.0f, 0.01f);

    Screen::SetSize(540, 1200);
    Canvas::ForceUpdateCanvases();
    // 50 canvas units in from the top-right corner, at the new scale.
    const float scale = canvas->scaleFactor();
    EXPECT_NEAR(badge->position().x, 540.0f - 50.0f * scale, 0.01f);
    EXPECT_NEAR(badge->position().y, 1200.0f - 50.0f * scale, 0.01f);
}

} // namespace
} // namespace engine
