/*
 * Checks the conversions between world, screen and viewport coordinates, first on bare CameraView
 * values and then on Camera components in a rendered scene. The CameraView tests build their input
 * with MakeView and need no window. The component tests rely on the fixture's window, whose size
 * feeds the camera's aspect and pixel dimensions.
 */
#include "engine/render/camera_view.h"
#include "engine/window/screen.h"

#include "render_fixture.h"

namespace engine::render_test {
namespace {

// Subtracts from the offset its part along the ray, leaving the perpendicular distance. The
// direction must have unit length. For a ray from the origin along z and the point (3, 4, 10), the
// part along is (0, 0, 10) and the result 5.
float DistanceToRay(const Ray& ray, Vector3 point) {
    const Vector3 along = ray.direction * Vector3::Dot(point - ray.origin, ray.direction);
    return (point - ray.origin - along).magnitude();
}

// Sets the lens values of both projections, so the flag alone chooses which applies. The shape is
// a portrait screen with an aspect of 0.5625.
CameraView MakeView(bool isOrthographic, Vector3 position, Vector3 eulerDeg) {
    CameraView view;
    view.orthographic = isOrthographic;
    view.position = position;
    view.rotation = Quaternion::Euler(eulerDeg);
    view.fieldOfView = 50.0f;
    view.orthographicSize = 4.0f;
    view.aspect = 1080.0f / 1920.0f;
    view.pixelWidth = 1080.0f;
    view.pixelHeight = 1920.0f;
    return view;
}

TEST(CameraView, ScreenPointAndRayRoundTrip) {
    struct Case {
        const char* label;
        bool isOrthographic;
        Vector3 position;
        Vector3 eulerDeg;
    };
    const Case cases[] = {
        {"perspective, tilted down and turned", false, {1.0f, 6.0f, -8.0f}, {30.0f, -20.0f, 0.0f}},
        {"perspective, rolled", false, {0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 15.0f}},
        {"orthographic, tilted", true, {2.0f, 3.0f, -10.0f}, {20.0f, 10.0f, 0.0f}},
    };
    // These are in view space, with z the distance in front of the camera, so they remain
    // visible-side points however the camera is turned.
    const Vector3 offsets[] = {{0.0f, 0.0f, 12.0f}, {1.5f, -2.0f, 6.0f}, {-2.0f, 3.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CameraView view = MakeView(c.isOrthographic, c.position, c.eulerDeg);
        for (Vector3 offset : offsets) {
            const Vector3 world = view.ViewToWorld(offset); // a point in front of the camera
            const Vector3 screen = view.WorldToScreenPoint(world);
            // Screen z carries the view depth, and ScreenToWorldPoint below needs it to find the
            // way back to the same point.
            EXPECT_NEAR(screen.z, offset.z, 1e-3f);
            EXPECT_LT(DistanceToRay(view.ScreenPointToRay(screen), world), 1e-3f);
            const Vector3 back = view.ScreenToWorldPoint(screen);
            EXPECT_LT(Vector3::Distance(back, world), 1e-3f);
        }
    }
}

TEST(CameraView, ScreenAxesRunRightAndUpFromTheBottomLeft) {
    const CameraView view = MakeView(false, Vector3::zero(), Vector3::zero());
    const Vector3 centre = view.WorldToScreenPoint({0.0f, 0.0f, 10.0f});
    EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-2f);
    const Vector3 upRight = view.WorldToScreenPoint({1.0f, 1.0f, 10.0f});
    EXPECT_GT(upRight.x, centre.x);
    EXPECT_GT(upRight.y, centre.y);
    // The top edge of the view at distance d lies d * tan(fov / 2) above the axis.
    const Vector3 top = view.ViewportToWorldPoint({0.5f, 1.0f, 10.0f});
    // With a field of view of 50 degrees the half angle is 25, so at depth 10 the top edge is
    // about 4.66 up.
    EXPECT_NEAR(top.y, 10.0f * std::tan(25.0f * Mathf::Deg2Rad), 1e-3f);
    const Vector3 corner =
        MakeView(true, Vector3::zero(), Vector3::zero()).ViewportToWorldPoint({1.0f, 1.0f, 3.0f});
    // orthographicSize is half the view's height, so the top right corner is at y = 4 and x = 4 *
    // 0.5625 = 2.25, whatever the depth.
    EXPECT_NEAR(corner.x, 4.0f * 1080.0f / 1920.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 4.0f, 1e-3f);
    EXPECT_NEAR(corner.z, 3.0f, 1e-3f);
}

using CameraComponent = RenderScene;

TEST_F(CameraComponent, FollowsItsTransformAndTheScreenShape) {
    Camera* camera = AddCamera({0.0f, 10.0f, 0.0f}, Quaternion::Euler(90.0f, 0.0f, 0.0f)); // looking down
    EXPECT_NEAR(camera->aspect(), static_cast<float>(kWidth) / kHeight, 1e-5f);
    EXPECT_EQ(camera->pixelWidth(), kWidth);
    const Vector3 below = camera->WorldToScreenPoint(Vector3::zero());
    EXPECT_NEAR(below.x, kWidth / 2.0f, 1e-2f);
    EXPECT_NEAR(below.y, kHeight / 2.0f, 1e-2f);
    // The camera is 10 up and looks straight down, so the world origin is at depth 10 in the
    // centre of the picture.
    EXPECT_NEAR(below.z, 10.0f, 1e-3f);
    const Ray ray = camera->ScreenPointToRay({kWidth / 2.0f, kHeight / 2.0f, 0.0f});
    EXPECT_LT(Vector3::Distance(ray.direction, Vector3::down()), 1e-4f);

    // The camera follows the new window shape without being told. SetAspect then overrides it
    // until ResetAspect hands control back to the window.
    ASSERT_TRUE(window->ResizeHeadless(300, 300));
    EXPECT_NEAR(camera->aspect(), 1.0f, 1e-5f);
    camera->SetAspect(2.0f);
    EXPECT_NEAR(camera->aspect(), 2.0f, 1e-5f);
    camera->ResetAspect();
    EXPECT_NEAR(camera->aspect(), 1.0f, 1e-5f);
}

TEST_F(CameraComponent, MainIsTheEnabledCameraTaggedMainCamera) {
    Camera* other = AddCamera(Vector3::zero());
    // Cameras from AddCamera qualify as main by default, so this one has to lose its tag to serve
    // as a bystander.
    other->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = AddCamera(Vector3::zero());
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    // The untagged camera is still enabled, but it is not used as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
} // namespace engine::render_test
