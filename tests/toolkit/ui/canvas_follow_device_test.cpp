/*
 * Checks how CanvasFollowDevice adapts a canvas scaler and the main camera to the shape of the
 * screen. FitScene sets a screen size, builds a camera and an inactive canvas carrying the fit,
 * and counts the ChangeCamera events posted. Tests adjust the fit, activate the canvas and step or
 * draw, then read the scaler, the camera and the counter. The shape is looked up in the fit's
 * Resolutions table, with the camera size interpolated between rows when none is near.
 */
#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_support.h"
#include "engine/window/screen.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/ui/canvas_follow_device.h"

#include <gtest/gtest.h>

#include <optional>

namespace Varnel::UIManager {
namespace {

struct FitScene {
    explicit FitScene(int screenWidth, int screenHeight, bool orthographic = true) {
        engine::Screen::SetSize(screenWidth, screenHeight);
        engine::UISystem::Install();
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        // Nothing in this scene hands the camera to the fit, which has to find it by itself.
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        // The lens values set here differ from the expected results of a fit, so an untouched
        // camera can be told from a fitted one.
        camera->orthographicSize = 7.0f;
        camera->fieldOfView = 45.0f;
        canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        // Switched off before the fit is added, so a test can change its settings and table before
        // it runs for the first time.
        canvasObject->SetActive(false);
        fit = canvasObject->AddComponent<CanvasFollowDevice>();
        // The listener captures this, so the scene must stay at the address where it was built.
        EventDispatcher::RegisterListener(
            EventID::ChangeCamera,
            EventListener(nullptr, "count", [this](engine::Component*, auto&) { ++cameraPosts; }));
    }
    engine::testing::World world;
    engine::Camera* camera;
    engine::GameObject* canvasObject;
    engine::CanvasScaler* scaler;
    CanvasFollowDevice* fit;
    int cameraPosts = 0;
};

TEST(CanvasFollowDevice, FitsScalerAndCameraToTheScreenShape) {
    struct Case {
        const char* name;
        int width, height;
        std::optional<float> cameraAspect; // as the device reports it; screen's otherwise
        bool orthographic;
        bool changeCanvasScaler;
        engine::Vector2 reference;
        float match;
        float size; // orthographic size or field of view
    };
    // Without the table's match, portrait screens get 0 and landscape ones 1, and the reference
    // resolution turns with the orientation. The shape is the long side over the short one, so
    // 1920 x 1080 finds the same 16:9 row as a portrait screen would. At 1000 x 3500 the shape is
    // 3.5, past the last row, so the camera keeps its 7.
    const Case cases[] = {
        {"tall phone hits a row", 1080, 2400, std::nullopt, true, true, {1080, 1920}, 0.2f, 5.0f},
        {"tall phone, scaler left alone", 1080, 2400, std::nullopt, true, false, {1080, 1920}, 0.0f, 5.0f},
        {"two rows near: the first wins", 1080, 2400, 1.0f / 2.2f, true, true, {1080, 1920}, 0.3f, 5.0f},
        {"between rows keeps the lower row's match",
         1000,
         1500,
         std::nullopt,
         false,
         true,
         {1080, 1920},
         1.0f,
         60.0f},
        {"landscape matches height, then the 16:9 row",
         1920,
         1080,
         std::nullopt,
         true,
         true,
         {1920, 1080},
         0.5f,
         5.0f},
        {"landscape without the table's match",
         1920,
         1080,
         std::nullopt,
         true,
         false,
         {1920, 1080},
         1.0f,
         5.0f},
        {"beyond the table changes no camera",
         1000,
         3500,
         std::nullopt,
         true,
         true,
         {1080, 1920},
         0.0f,
         7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitScene scene(c.width, c.height, c.orthographic);
        if (c.cameraAspect)
            scene.camera->SetAspect(*c.cameraAspect);
        scene.fit->changeCanvasScaler = c.changeCanvasScaler;
        scene.canvasObject->SetActive(true);
        scene.world.Step();
        EXPECT_EQ(scene.scaler->referenceResolution, c.reference);
        EXPECT_NEAR(scene.scaler->matchWidthOrHeight, c.match, 1e-5f);
        EXPECT_NEAR(c.orthographic ? scene.camera->orthographicSize : scene.camera->fieldOfView, c.size,
                    1e-4f);
        // Holds for the case beyond the table too: the event is posted even when the camera's size
        // stays as it was.
        EXPECT_GE(scene.cameraPosts, 1);
        scene.world.ExpectNoErrors();
    }
}

TEST(CanvasFollowDevice, InterpolatesTheCameraBetweenRowsAndANearLaterRowOverrides) {
    FitScene scene(1000, 1500); // A = 1.5
    // A row gives its name, its ratio, the orthographic size and, as its last value, the match.
    // The ratio 1.5 lies halfway between the rows, so the size is halfway between 4 and 8, which
    // is 6.
    scene.fit->Resolutions = {{"A", 1.0f, 4.0f, 50.0f, 1.0f}, {"B", 2.0f, 8.0f, 70.0f, 0.5f}};
    scene.canvasObject->SetActive(true);
    scene.world.Step();
    EXPECT_NEAR(scene.camera->orthographicSize, 6.0f, 1e-4f);

    // 1.52 is close enough to 1.5 to count as a hit, so this row's own 3 and 0.1 replace the
    // interpolated values although it comes after the two rows around the ratio.
    scene.fit->Resolutions.push_back({"C", 1.52f, 3.0f, 60.0f, 0.1f});
    scene.fit->changeCanvasScaler = true;
    // Called by hand because the screen has not changed, and an unchanged shape does not trigger a
    // new fit.
    scene.fit->ChangeAll();
    EXPECT_NEAR(scene.camera->orthographicSize, 3.0f, 1e-4f);
    EXPECT_NEAR(scene.scaler->matchWidthOrHeight, 0.1f, 1e-5f);
    scene.world.ExpectNoErrors();
}

TEST(CanvasFollowDevice, RefitsOnlyWhenTheShapeChangesAndNeverWithoutACamera) {
    FitScene scene(1080, 2400);
    scene.canvasObject->SetActive(true);
    scene.world.Step(3);
    engine::uitest::SoftwareFrame frame;
    frame.Draw();
    frame.Draw();
    const int settled = scene.cameraPosts;
    EXPECT_EQ(settled, 1) << "an unchanged screen is not fitted again";

    engine::Screen::SetSize(1080, 1920); // the "Iphone 7" row
    // A size found in no other check marks this row, so the 9 read below can only have come from
    // it.
    scene.fit->Resolutions[3].CamSize = 9.0f;
    frame.Draw();
    EXPECT_EQ(scene.cameraPosts, settled + 1);
    EXPECT_NEAR(scene.camera->orthographicSize, 9.0f, 1e-4f);

    scene.fit->SetEnabled(false);
    scene.fit->FixCamSizeFollowScreen();
    EXPECT_EQ(scene.cameraPosts, settled + 1) << "a disabled fit posts nothing";

    // The camera object is switched off as well as the reference cleared, since the fit could
    // otherwise find the camera again.
    scene.camera->gameObject()->SetActive(false);
    scene.fit->cam = nullptr;
    scene.fit->SetEnabled(true);
    scene.fit->ChangeAll();
    EXPECT_EQ(scene.cameraPosts, settled + 1) << "no camera: scaler only";
    EXPECT_EQ(scene.scaler->referenceResolution, engine::Vector2(1080, 1920));
    scene.world.ExpectNoErrors();
}

TEST(CanvasFollowDevice, RefitsWhenTheCanvasIsResizedWithoutADrawingPass) {
    FitScene scene(1080, 2400);
    scene.canvasObject->SetActive(true);
    scene.world.Step(3);
    const int settled = scene.cameraPosts;
    // A window made wider, as a resize or full screen does: the canvas's rect
    // follows the screen and the fit takes the new shape's row at once.
    engine::Screen::SetSize(1920, 1080);
    scene.fit->Resolutions[3].CamSize = 9.0f; // "Iphone 7", 16:9
    // Updates the canvases without drawing, so the refit here is caused by the changed canvas rect
    // alone.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(scene.cameraPosts, settled + 1);
    EXPECT_EQ(scene.scaler->referenceResolution, engine::Vector2(1920, 1080));
    EXPECT_NEAR(scene.camera->orthographicSize, 9.0f, 1e-4f);
    scene.world.ExpectNoErrors();
}

} // namespace
} // namespace Varnel::UIManager
