/*
 * Draws the sample skeleton for real, headless, and judges the result by the colour of one pixel
 * at the body's centre. One test goes through a camera and the render system into a window's
 * frame; the other draws an interface skeleton through a UI batch into a plain surface. Both are
 * laid out so that the body's centre falls on pixel (100, 100) of a 200 by 200 image. Surfaces and
 * renderers are SDL objects that the tests release by hand.
 */
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_batch.h"
#include "engine/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Works on a converted copy, so the caller's surface may have another pixel format and stays the
// caller's to free. The pitch counts bytes, which is why the row is found through a byte pointer
// before the cast to 32-bit pixels. The pixel is read before the copy is freed.
Color PixelAt(SDL_Surface* surface, int x, int yFromTop) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + yFromTop * rgb->pitch);
    const Uint32 p = row[x];
    SDL_FreeSurface(rgb);
    return Color::FromBytes((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The sample's body is white art tinted cyan (39e5ff): drawn, its centre reads
// as cyan; hidden by opacity 0, the background shows.
TEST(SkeletonDraw, WorldKindDrawsItsAttachmentsThroughItsRenderer) {
    testing::World world;
    WindowSettings settings;
    settings.headless = true;
    settings.width = 200;
    settings.height = 200;
    auto window = Window::Open(settings);
    ASSERT_NE(window, nullptr);
    // The render system is used through static calls, so it is reset here and again at the end to
    // keep one test's state out of another.
    RenderSystem::Reset();

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0.7f, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();

    GameObject* go = GameObject::Create("Mascot");
    go->SetActive(false);
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->skeletonDataAsset = SkeletonDataAsset::Load("Skeletons/Mascot");
    go->AddComponent<SkeletonMeshRenderer>();
    go->SetActive(true);
    world.Step(1);

    // Body centre: bone at y 40 plus 30 along it, 0.7 world units up: the view's centre.
    RenderSystem::RenderFrame(0.0f);
    SDL_Surface* frame = window->ReadFrame();
    const Color body = PixelAt(frame, 100, 100);
    SDL_FreeSurface(frame);
    // The tint 39e5ff is about (0.22, 0.90, 1.0). White art without the tint would fail the red
    // limit, and the black background would fail the green one.
    EXPECT_LT(body.r, 0.4f);
    EXPECT_GT(body.g, 0.6f);
    EXPECT_GT(body.b, 0.7f);

    // No world step lies between this change and the next frame, so the colour has to be taken up
    // at drawing time.
    skeleton->GetSkeleton()->color.a = 0.0f;
    RenderSystem::RenderFrame(0.0f);
    frame = window->ReadFrame();
    const Color hidden = PixelAt(frame, 100, 100);
    SDL_FreeSurface(frame);
    EXPECT_LT(hidden.g, 0.05f);
    RenderSystem::Reset();
    world.ExpectNoErrors();
}

TEST(SkeletonDraw, InterfaceKindAddsItsQuadsToTheCanvasPass) {
    testing::World world;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    // Black to begin with, so a skeleton that draws nothing fails the green check below.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    GameObject* go = GameObject::Create<RectTransform>("TutorialHand");
    go->SetActive(false);
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    graphic->skeletonDataAsset = SkeletonDataAsset::Load("Skeletons/Mascot");
    go->SetActive(true);
    ASSERT_TRUE(graphic->IsValid());
    {
        // Skeleton origin at the screen's (100, 30), y up: the body centre lands at (100, 100).
        UIBatch batch(renderer, 200);
        // One skeleton unit is one pixel here, without the 0.01 scale of the world kind: 30 + 70 =
        // 100 up, which in a height of 200 is also 100 from the top.
        UIDrawContext context{batch, renderer, 0, Matrix4x4::Translate({100, 30, 0}), 1.0f, 1.0f};
        graphic->SetMaterialDirty();
        graphic->Draw(context);
        // Quads collected by the batch must be sent to the renderer before the pixels are read.
        // The enclosing block also ends the batch before its renderer is destroyed.
        batch.Flush();
        EXPECT_FALSE(graphic->isMaterialDirty);
    }
    // SDL may hold back queued drawing commands; presenting carries them out on the target
    // surface.
    SDL_RenderPresent(renderer);
    const Color body = PixelAt(target, 100, 100);
    EXPECT_LT(body.r, 0.4f);
    EXPECT_GT(body.g, 0.6f);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine
