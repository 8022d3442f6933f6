/*
 * Draws small scenes in a headless window and probes single pixels to check what the renderer
 * shows: depth, clipping, culling, lighting, emission, sprites, sorting, cameras and overlays.
 * Most tests place a camera, add meshes in plain colours, call Draw() and compare a few pixels,
 * often changing one setting and drawing again. World points are turned into probes through the
 * camera's view, whose y counts from the bottom while Frame counts from the top, hence the
 * repeated kHeight - 1 - y. ShadeSurface is also tested directly, without a window.
 */
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/world_drawer.h"

#include "render_fixture.h"

namespace engine::render_test {
namespace {

using SceneRender = RenderScene;

TEST_F(SceneRender, NearerBoxHidesFartherWhateverTheCreationOrder) {
    for (bool isNearFirst : {true, false}) {
        SCOPED_TRACE(isNearFirst ? "near box created first" : "far box created first");
        // Collects the camera as well as the boxes, so that the second round starts from an empty
        // scene.
        std::vector<GameObject*> created;
        created.push_back(AddCamera({0.0f, 0.0f, -5.0f})->gameObject());
        auto addNear = [&] {
            created.push_back(
                AddMesh("Red", Mesh::CreateBox(), {0.0f, 0.0f, 0.0f}, Color::red())->gameObject());
        };
        auto addFar = [&] {
            created.push_back(
                AddMesh("Blue", Mesh::CreateBox({3.0f, 3.0f, 1.0f}), {0.0f, 0.0f, 3.0f}, Color::blue())
                    ->gameObject());
        };
        if (isNearFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        Frame frame = Draw();
        ASSERT_TRUE(frame.isValid());
        // The red box's front is 4.5 units from the camera and the blue one's 7.5, so red must win
        // in either creation order.
        EXPECT_TRUE(IsNear(frame.Centre(), Color::red())) << Describe(frame.Centre());
        // Beside the red box the blue one shows: it was drawn, just behind.
        EXPECT_TRUE(IsNear(frame.At(kWidth / 2 + 30, kHeight / 2), Color::blue()))
            << Describe(frame.At(kWidth / 2 + 30, kHeight / 2));
        // Removed at once, not at the end of a frame: anything left over would be drawn in the
        // next round.
        for (GameObject* go : created)
            Object::DestroyImmediate(go);
    }
}

TEST_F(SceneRender, ObjectBehindTheCameraIsNotDrawn) {
    AddCamera({0.0f, 0.0f, 0.0f});
    MeshRenderer* quad = AddMesh("Behind", Mesh::CreateQuad({4.0f, 4.0f}), {0.0f, 0.0f, -3.0f}, Color::red());
    // With culling off, a black frame can only mean that the quad was rejected for its position,
    // not for the side it shows.
    quad->sharedMaterial()->SetFloat("_Cull", 0.0f);
    Frame frame = Draw();
    // A grid of 12 by 20 probes, since a point wrongly projected through the eye could land
    // anywhere in the view.
    for (int y = 0; y < kHeight; y += 16)
        for (int x = 0; x < kWidth; x += 16)
            ASSERT_TRUE(IsNear(frame.At(x, y), Color::black())) << x << "," << y;
}

TEST_F(SceneRender, TriangleCrossingTheNearPlaneIsCutAtIt) {
    // A sliver just below the eye, from z = 0.1 (inside the 0.3 near plane)
    // out to z = 10. Only its part beyond the near plane may show.
    Camera* camera = AddCamera({0.0f, 0.0f, 0.0f});
    auto sliver = std::make_shared<Mesh>();
    sliver->name = "Sliver";
    // The sliver lies flat at y = -0.05 and narrows to a point at z = 10, so the column in the
    // middle of the frame runs along its whole length.
    sliver->vertices = {{-0.02f, -0.05f, 0.1f}, {0.0f, -0.05f, 10.0f}, {0.02f, -0.05f, 0.1f}};
    sliver->triangles = {0, 1, 2};
    MeshRenderer* renderer = AddMesh("Sliver", sliver, Vector3::zero(), Color::red());
    // Drawn from both sides, so the order of the three corners does not matter here.
    renderer->sharedMaterial()->SetFloat("_Cull", 0.0f);
    Frame frame = Draw();
    const CameraView view = camera->view();
    // Gives the frame row where the sliver's middle line at depth z would appear. Nearer points
    // lie lower: the drop below the eye divided by depth is 0.05 / 0.9 = 0.06 at z = 0.9 but 0.05
    // / 0.2 = 0.25 at z = 0.2.
    auto rowAt = [&](float z) {
        return kHeight - 1 - static_cast<int>(view.WorldToScreenPoint({0.0f, -0.05f, z}).y);
    };
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, rowAt(0.9f)), Color::red()))
        << Describe(frame.At(kWidth / 2, rowAt(0.9f)));
    // Close beyond the plane at 0.3, so dropping the whole triangle, or cutting it too far out,
    // would fail here.
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, rowAt(0.4f)), Color::red()));
    // On the sliver but nearer than 0.3, so these rows must stay background.
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, rowAt(0.2f)), Color::black()))
        << Describe(frame.At(kWidth / 2, rowAt(0.2f)));
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, rowAt(0.12f)), Color::black()));
}

TEST_F(SceneRender, FloorCrossingTheNearPlaneCoversOnlyTheLowerHalf) {
    // A long floor from behind the camera to far ahead: its near end must be
    // clipped, not flipped through the eye onto the upper half of the view.
    AddCamera({0.0f, 1.0f, 0.0f});
    auto floor = std::make_shared<Mesh>();
    floor->name = "Floor";
    floor->vertices = {{-3.0f, 0.0f, -4.0f}, {-3.0f, 0.0f, 60.0f}, {3.0f, 0.0f, 60.0f}, {3.0f, 0.0f, -4.0f}};
    // Culling stays on in this test, so the winding counts. For 0, 1, 2 the edges are (0, 0, 64)
    // and (6, 0, 64), whose cross product is (0, 384, 0), straight up towards the camera.
    floor->triangles = {0, 1, 2, 0, 2, 3}; // faces up
    floor->RecalculateNormals();
    AddMesh("Floor", floor, Vector3::zero(), Color::green());
    Frame frame = Draw();
    // Near the bottom edge the view looks steeply down at the floor close to the camera, the part
    // that is lost if the triangles are dropped instead of clipped.
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, kHeight - 4), Color::green()))
        << Describe(frame.At(kWidth / 2, kHeight - 4));
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, kHeight * 3 / 4), Color::green()));
    // The camera looks level, so the horizon is at half height. The probes stop short of it, as
    // the floor's far end at z = 60 comes close to that row.
    for (int y = 0; y < kHeight / 2 - 2; y += 8)
        EXPECT_TRUE(IsNear(frame.At(kWidth / 2, y), Color::black()))
            << "row " << y << " " << Describe(frame.At(kWidth / 2, y));
}

TEST_F(SceneRender, BackFacesAreCulledUnlessTheMaterialTurnsCullingOff) {
    AddCamera({0.0f, 0.0f, -3.0f});
    auto quad = Mesh::CreateQuad({2.0f, 2.0f});
    MeshRenderer* renderer = AddMesh("Quad", quad, Vector3::zero(), Color::yellow());
    renderer->transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f)); // now faces away
    // The temporary Frame lives until the end of the statement, and Centre() returns its colour by
    // value, so reading from it directly is fine.
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::black()));
    // A _Cull of 0 draws both sides, so the same turned quad appears.
    renderer->sharedMaterial()->SetFloat("_Cull", 0.0f);
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::yellow()));
    renderer->transform()->SetRotation(Quaternion::identity());
    // A _Cull of 2 drops back faces, and the quad facing the camera again must survive it.
    renderer->sharedMaterial()->SetFloat("_Cull", 2.0f);
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::yellow()));
}

TEST_F(SceneRender, OrthographicCameraDrawsSizeIndependentOfDistance) {
    Camera* camera = AddCamera({0.0f, 0.0f, -50.0f}, Quaternion::identity(), true);
    // The size is half the view's height: 320 rows for 4 units make 80 pixels per unit, and the
    // width is 180 / 80 = 2.25 units.
    camera->orthographicSize = 2.0f; // view 4 units tall, 2.25 wide
    // Two units tall at 80 pixels each is 160 rows, from 80 to 240, although the camera stands 50
    // units away. The probes keep 4 pixels clear of both edges.
    AddMesh("Box", Mesh::CreateBox({1.0f, 2.0f, 1.0f}), Vector3::zero(), Color::cyan());
    Frame frame = Draw();
    // The box spans half the view's height: rows from 1/4 to 3/4.
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, kHeight / 4 + 4), Color::cyan()));
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, kHeight / 4 - 4), Color::black()));
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, kHeight * 3 / 4 - 4), Color::cyan()));
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2, kHeight * 3 / 4 + 4), Color::black()));
}

TEST_F(SceneRender, LitFaceTowardsTheLightIsBrighterThanFaceAway) {
    // A low ambient keeps the unlit face above black without hiding the difference between the two
    // faces.
    RenderSettings::SetAmbientLight(Color(0.1f, 0.1f, 0.1f));
    AddCamera({0.0f, 0.0f, -4.0f});
    GameObject* lamp = GameObject::Create("Sun");
    auto* sun = lamp->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->intensity = 1.0f;
    // Shines to +x: lights faces whose normal is -x.
    lamp->transform()->SetRotation(Quaternion::LookRotation(Vector3::right()));
    MeshRenderer* box = AddMesh("Box", Mesh::CreateBox(), Vector3::zero(), Color::white(), "Standard");
    // Turned 45 degrees: its front face now looks left (towards the light),
    // its +x face right (away from it).
    box->transform()->SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
    Frame frame = Draw();
    // The turned box shows the camera a vertical edge at the centre column, so 12 pixels to either
    // side land on the two different faces.
    const Color litSide = frame.At(kWidth / 2 - 12, kHeight / 2);
    const Color darkSide = frame.At(kWidth / 2 + 12, kHeight / 2);
    // The box is white and the light has no tint set, so one channel is enough to compare
    // brightness.
    EXPECT_GT(litSide.r, darkSide.r + 0.3f) << Describe(litSide) << " vs " << Describe(darkSide);
    EXPECT_GT(darkSide.r, 0.05f); // ambient keeps it visible
}

TEST(ShadeSurface, LightsReachOnlyTheSurfacesTheyFace) {
    const Material lit("Standard");
    const Material unlit("Unlit");
    LightingEnvironment env;
    env.ambient = Color(0.1f, 0.1f, 0.1f);
    // A sample is directional unless told otherwise. Its direction is the way the light travels,
    // so a surface facing up meets this one head on.
    LightSample sun;
    sun.direction = Vector3::down();
    sun.intensity = 0.5f;
    LightSample lamp;
    lamp.isDirectional = false;
    lamp.position = Vector3(0.0f, 0.0f, -2.0f);
    lamp.range = 4.0f;
    lamp.intensity = 10.0f;
    env.lights = {sun, lamp};
    struct Case {
        const char* label;
        const Material* material;
        Vector3 normal;
        Vector3 position;
        float expectedRed;
    };
    // Worked out: 10 x 0.2 = 2, times 0.25 gives 0.5, so the lamp's case expects 0.6 with the
    // ambient added.
    const float lampAt2 = 10.0f * 0.2f * 0.25f; // intensity x scale x (1 - 2/4)^2
    // The normals lie along the axes so that each lit case meets one light at most. Up is edge-on
    // to the lamp, and back is edge-on to the sun. At z = 3 the lamp is 5 units away, beyond its
    // range of 4.
    const Case cases[] = {
        {"up, under the sun, lamp behind", &lit, Vector3::up(), Vector3::zero(), 0.1f + 0.5f},
        {"facing the lamp at half its range", &lit, Vector3::back(), Vector3::zero(), 0.1f + lampAt2},
        {"facing away from everything", &lit, Vector3::forward(), Vector3::zero(), 0.1f},
        {"facing the lamp beyond its range", &lit, Vector3::back(), Vector3(0.0f, 0.0f, 3.0f), 0.1f},
        {"unlit ignores light", &unlit, Vector3::up(), Vector3::zero(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(ShadeSurface(*c.material, Color::white(), c.normal, c.position, env).r, c.expectedRed,
                    1e-4f);
    }
}

TEST_F(SceneRender, EmissionGlowsInItsHueOnlyWhileTheKeywordIsOn) {
    // Black ambient and a black base colour leave emission as the sole source of colour at the
    // centre.
    RenderSettings::SetAmbientLight(Color(0.0f, 0.0f, 0.0f));
    AddCamera({0.0f, 0.0f, -4.0f});
    MeshRenderer* step = AddMesh("Step", Mesh::CreateBox(), Vector3::zero(), Color::black(), "Standard");
    // material() gives the renderer its own copy. The pointer stays valid for the changes below
    // because later calls return that same copy.
    std::shared_ptr<Material> material = step->material();
    // A pink pushed far past 1, as the game writes emission.
    const Color pink = Color::FromBytes(0xFF, 0x25, 0xF2);
    // Pink is about (1, 0.15, 0.95), so a thousandfold even the green channel is near 145.
    // Clamping each channel to 1 would turn it white; the hue survives only if the colour is
    // scaled down as a whole.
    material->SetColor("_EmissionColor", pink * 1000.0f);
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::black()));
    material->EnableKeyword("_EMISSION");
    const Color glowing = Draw().Centre();
    EXPECT_TRUE(IsNear(glowing, pink, 0.05f)) << Describe(glowing); // the hue, not a white blow-out
    material->DisableKeyword("_EMISSION");
    // The emission colour is still stored, but without the keyword it must have no effect.
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::black()));
}

TEST_F(SceneRender, NeonEmissionPropertyGlowsWithoutKeyword) {
    RenderSettings::SetAmbientLight(Color(0.0f, 0.0f, 0.0f));
    AddCamera({0.0f, 0.0f, -4.0f});
    MeshRenderer* ring =
        AddMesh("Ring", Mesh::CreateRing(0.5f, 1.5f), Vector3::zero(), Color::black(), "Neon");
    // The Neon shader has its own emission property, and no keyword is enabled anywhere in this
    // test.
    ring->material()->SetColor("_Emission_Color", Color(0.0f, 1000.0f, 0.0f, 1000.0f));
    Frame frame = Draw();
    // Centre is the hole; the band is at radius 1.
    const CameraView view = FindObjectOfType<Camera>()->view();
    // The ring runs from radius 0.5 to 1.5, so a point one unit to the right is in the middle of
    // the band.
    const Vector3 onBand = view.WorldToScreenPoint({1.0f, 0.0f, 0.0f});
    const Color band = frame.At(static_cast<int>(onBand.x), kHeight - 1 - static_cast<int>(onBand.y));
    EXPECT_TRUE(IsNear(band, Color::green(), 0.05f)) << Describe(band);
    EXPECT_LT(frame.Centre().g, 0.6f); // only the additive halo reaches the hole
}

TEST_F(SceneRender, SpriteShowsItsTextureTintedAndFlipped) {
    AddCamera({0.0f, 0.0f, -5.0f});
    // 16x8 texture: left half white, right half green. (SDL's software
    // renderer maps tiny textures imprecisely, so not 2x1.)
    std::vector<std::uint32_t> pixels(16 * 8);
    // Pixels are packed with red in the highest byte and alpha in the lowest. i % 16 is the
    // column, so columns 0 to 7 are white and 8 to 15 green.
    for (int i = 0; i < 16 * 8; ++i)
        pixels[i] = i % 16 < 8 ? 0xFFFFFFFFu : 0x00FF00FFu;
    auto sprite =
        Sprite::Create(Texture2D::FromPixels(16, 8, pixels.data(), "halves"), {}, {0.5f, 0.5f}, 8.0f);
    GameObject* go = GameObject::Create("Sprite");
    auto* renderer = go->AddComponent<SpriteRenderer>();
    // At 8 pixels per unit, 16 x 8 pixels cover 2 x 1 units. With the pivot in the middle, x runs
    // from -1 to 1, and the probes at -0.6 and 0.6 fall well inside the two halves.
    renderer->sprite = sprite; // 2 x 1 world units
    // The tint multiplies the texture: white times red stays red, while green times red leaves
    // nothing, so the right half turns black.
    renderer->color = Color(1.0f, 0.0f, 0.0f);
    const CameraView view = FindObjectOfType<Camera>()->view();
    const Vector3 left = view.WorldToScreenPoint({-0.6f, 0.0f, 0.0f});
    const Vector3 right = view.WorldToScreenPoint({0.6f, 0.0f, 0.0f});
    auto probe = [&](const Frame& f, Vector3 p) {
        return f.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    };
    {
        Frame frame = Draw();
        EXPECT_TRUE(IsNear(probe(frame, left), Color::red(), 0.08f)) << Describe(probe(frame, left));
        EXPECT_TRUE(IsNear(probe(frame, right), Color::black(), 0.08f)) << Describe(probe(frame, right));
    }
    // A white tint shows the texture unchanged, so the two halves must now appear with their own
    // colours and swapped sides.
    renderer->flipX = true;
    renderer->color = Color::white();
    Frame flipped = Draw();
    EXPECT_TRUE(IsNear(probe(flipped, left), Color::green(), 0.08f)) << Describe(probe(flipped, left));
    EXPECT_TRUE(IsNear(probe(flipped, right), Color::white(), 0.08f)) << Describe(probe(flipped, right));
}

TEST_F(SceneRender, SortingOrderDrawsAboveNearerGeometry) {
    AddCamera({0.0f, 0.0f, -5.0f});
    AddMesh("Near", Mesh::CreateBox(), {0.0f, 0.0f, -1.0f}, Color::red());
    MeshRenderer* far = AddMesh("Far", Mesh::CreateQuad({3.0f, 3.0f}), {0.0f, 0.0f, 2.0f}, Color::blue());
    // Both orders are equal here, so depth decides and the nearer box covers the quad.
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::red()));
    // A higher order is drawn above a lower one even where its geometry is farther away.
    far->sortingOrder = 1;
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::blue()));
}

TEST_F(SceneRender, ALaterSortingLayerDrawsAboveAnyOrderOfAnEarlierOne) {
    AddCamera({0.0f, 0.0f, -5.0f});
    MeshRenderer* near = AddMesh("Near", Mesh::CreateBox(), {0.0f, 0.0f, -1.0f}, Color::red());
    MeshRenderer* far = AddMesh("Far", Mesh::CreateQuad({3.0f, 3.0f}), {0.0f, 0.0f, 2.0f}, Color::blue());
    // Kept for all the cases: the near box would win by order and by depth, so blue can appear
    // only when the layer decides.
    near->sortingOrder = 100;
    struct Case {
        std::vector<std::string> layers;
        const char* nearLayer;
        const char* farLayer;
        Color seen;
    };
    // The layer's place in the list is compared before the order. In the third case both fall in
    // Default, so the order of 100 against 0 decides and red shows. The last two cases give the
    // same layer names with the list reversed, and the result must reverse too.
    const Case cases[] = {
        {{"Default", "UI"}, "Default", "UI", Color::blue()},
        {{"Default", "UI"}, "UI", "Default", Color::red()},
        {{"Default", "UI"}, "Default", "NoSuchLayer", Color::red()}, // an unknown name draws in Default
        {{"Back", "Default"}, "Default", "Back", Color::red()},
        {{"Back", "Default"}, "Back", "Default", Color::blue()},
        {{"Default", "Back"}, "Back", "Default", Color::red()}, // the same names in a new list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nearLayer) + " / " + c.farLayer);
        // Each case replaces the whole list, so a renderer must be sorted by the list in force
        // when it is drawn and not by a place remembered from an earlier one.
        SortingLayer::SetLayers(c.layers);
        near->sortingLayerName = c.nearLayer;
        far->sortingLayerName = c.farLayer;
        EXPECT_TRUE(IsNear(Draw().Centre(), c.seen));
    }
}

TEST_F(SceneRender, PointLightAddsAGlowAroundIt) {
    AddCamera({0.0f, 0.0f, -5.0f});
    GameObject* lamp = GameObject::Create("Lamp");
    auto* light = lamp->AddComponent<Light>();
    // There is no mesh in this scene, so any colour at the centre comes from the light's own glow.
    // Magenta has no green, which is why that channel must stay near zero.
    light->color = Color::magenta();
    light->intensity = 15.0f;
    light->range = 6.0f;
    const Color lit = Draw().Centre();
    EXPECT_GT(lit.r, 0.5f) << Describe(lit);
    EXPECT_GT(lit.b, 0.5f);
    EXPECT_LT(lit.g, 0.1f);
    light->intensity = 0.0f; // how the light look switches it off
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::black()));
}

TEST_F(SceneRender, CamerasDrawInDepthOrderAndTargetTexturesStayOffScreen) {
    Camera* back = AddCamera({0.0f, 0.0f, -5.0f});
    AddMesh("Red", Mesh::CreateBox(), Vector3::zero(), Color::red());
    Camera* front = AddCamera({0.0f, 0.0f, -5.0f});
    front->clearFlags = CameraClearFlags::SolidColor;
    front->backgroundColor = Color::blue();
    // The rect is in fractions of the screen, so this camera covers columns 90 to 179 at full
    // height.
    front->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f); // right half only
    back->depth = 1.0f;                         // drawn last, over the blue right half
    front->depth = 0.0f;
    Frame frame = Draw();
    EXPECT_TRUE(IsNear(frame.Centre(), Color::red()));
    // This probe is in the top right corner, inside the front camera's half but clear of the red
    // box, so it shows whose background was laid down last.
    EXPECT_TRUE(IsNear(frame.At(kWidth - 3, 3), Color::black())); // back camera cleared everything after

    back->depth = -1.0f; // now the blue half is drawn over the full view
    Frame reordered = Draw();
    EXPECT_TRUE(IsNear(reordered.At(kWidth - 3, 3), Color::blue()));
    // The left half lies outside the front camera's rect, so it keeps the back camera's black.
    EXPECT_TRUE(IsNear(reordered.At(3, 3), Color::black()));

    auto target = std::make_shared<RenderTexture>(64, 64);
    front->targetTexture = target;
    // With the rect back to full size the camera fills the whole texture instead of its right
    // half.
    front->rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    Frame screen = Draw();
    EXPECT_TRUE(IsNear(screen.At(kWidth - 3, 3), Color::black())); // no longer on screen
    // The Frame takes over the surface read from the texture and frees it, as it does for a window
    // frame.
    Frame offscreen(target->ReadPixels(window->renderer()));
    ASSERT_TRUE(offscreen.isValid());
    EXPECT_EQ(offscreen.width(), 64);
    EXPECT_TRUE(IsNear(offscreen.Centre(), Color::red()));
    // The blue corner is the front camera's own background, which shows that the texture was
    // cleared and drawn by that camera.
    EXPECT_TRUE(IsNear(offscreen.At(1, 1), Color::blue()));
}

TEST_F(SceneRender, OverlayPassesDrawOverTheWorldInOrder) {
    AddCamera({0.0f, 0.0f, -5.0f});
    AddMesh("Red", Mesh::CreateBox({5.0f, 5.0f, 1.0f}), Vector3::zero(), Color::red());
    // Both passes hold references to this list and to fill, so frames may be drawn with them only
    // while this test body is running.
    std::vector<int> calls;
    // Paints a 10 x 10 square over the centre, columns 85 to 94 and rows 155 to 164. The shade of
    // green tells which pass painted last.
    auto fill = [](SDL_Renderer* r, Uint8 g) {
        SDL_SetRenderDrawColor(r, 0, g, 0, 255);
        const SDL_Rect rect{kWidth / 2 - 5, kHeight / 2 - 5, 10, 10};
        SDL_RenderFillRect(r, &rect);
    };
    // Added first but with the higher order, so the calls come out right only if the passes are
    // sorted by order and not by when they were added.
    RenderSystem::AddOverlayPass(10, [&](SDL_Renderer* r) {
        calls.push_back(10);
        fill(r, 255);
    });
    const int first = RenderSystem::AddOverlayPass(0, [&](SDL_Renderer* r) {
        calls.push_back(0);
        fill(r, 100);
    });
    Frame frame = Draw();
    EXPECT_EQ(calls, (std::vector<int>{0, 10}));
    // Full green from pass 10 covers the 100 painted by pass 0.
    EXPECT_TRUE(IsNear(frame.Centre(), Color::green()));
    // Twenty pixels to the right is outside the square, where the world drawn beneath must still
    // show.
    EXPECT_TRUE(IsNear(frame.At(kWidth / 2 + 20, kHeight / 2), Color::red()));
    RenderSystem::RemoveOverlayPass(first);
    // Emptied so that the next check sees the calls of the second frame alone.
    calls.clear();
    Draw();
    EXPECT_EQ(calls, (std::vector<int>{10}));
}

TEST_F(SceneRender, RenderScaleKeepsTheFrameSizeAndTheScene) {
    AddCamera({0.0f, 0.0f, -5.0f});
    AddMesh("Red", Mesh::CreateBox(), Vector3::zero(), Color::red());
    GraphicsSettings::currentRenderPipeline()->SetRenderScale(0.5f);
    Frame frame = Draw();
    // The scale applies to how the scene is rendered; the frame read back keeps the window's size,
    // so probes need no conversion.
    EXPECT_EQ(frame.width(), kWidth);
    EXPECT_TRUE(IsNear(frame.Centre(), Color::red()));
    EXPECT_TRUE(IsNear(frame.At(3, 3), Color::black()));
}

TEST_F(SceneRender, BrokenMeshIndicesAreSkippedWithOneLogLine) {
    AddCamera({0.0f, 0.0f, -5.0f});
    auto mesh = Mesh::CreateQuad({2.0f, 2.0f});
    // Adds a third triangle whose last index is far past the quad's vertices. The two good
    // triangles must still be drawn.
    mesh->triangles.insert(mesh->triangles.end(), {0, 1, 99});
    AddMesh("Broken", mesh, Vector3::zero(), Color::red());
    // Without this the expected error would fail the test in TearDown, which checks the world for
    // errors.
    world.AllowError("naming missing vertices");
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::red()));
    // Draws the broken mesh a second time, so that the count below proves the message is not
    // repeated for each frame.
    Draw();
    EXPECT_EQ(world.log().Count(LogLevel::Error, "naming missing vertices"), 1);
}

TEST_F(SceneRender, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    AddCamera({0.0f, 0.0f, -5.0f});
    MeshRenderer* box = AddMesh("Red", Mesh::CreateBox(), Vector3::zero(), Color::red());
    // The component's own switch comes first, then the whole object's; each alone must hide the
    // box.
    box->enabled = false;
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::black()));
    box->enabled = true;
    box->gameObject()->SetActive(false);
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::black()));
    box->gameObject()->SetActive(true);
    // Turning both switches back on restores the box, so neither has removed it from the scene for
    // good.
    EXPECT_TRUE(IsNear(Draw().Centre(), Color::red()));
}

} // namespace
} // namespace engine::render_test
