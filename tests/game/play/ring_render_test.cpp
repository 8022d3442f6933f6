#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"

#include "game/play/level_controller.h"
#include "game/play/ring_zoom.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "play_run.h"

namespace {

using playtest::EvenLevel;
using playtest::PlayRun;

// One pixel of an ARGB8888 frame, y down from the top row.
engine::Color PixelAt(SDL_Surface* frame, engine::Vector3 screen) {
    const int x = static_cast<int>(screen.x);
    const int y = frame->h - 1 - static_cast<int>(screen.y);
    if (x < 0 || y < 0 || x >= frame->w || y >= frame->h) {
        return engine::Color::clear();
    }
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, frame->format, &r, &g, &b);
    return engine::Color::FromBytes(r, g, b);
}

bool IsPink(engine::Color c) {
    return c.r > 0.6f && c.b > 0.6f && c.g < 0.5f;
}

bool IsGreen(engine::Color c) {
    return c.g > 0.6f && c.r < 0.5f && c.b < 0.5f;
}

std::unique_ptr<engine::Window> OpenHeadlessWindow() {
    engine::WindowSettings settings;
    settings.headless = true;
    settings.width = 540;
    settings.height = 960;
    return engine::Window::Open(settings);
}

// A camera at eye looking at target, drawn after the play's own.
engine::Camera* AddEye(engine::Vector3 eye, engine::Vector3 target) {
    engine::GameObject* object = engine::GameObject::Create("Eye");
    object->transform()->SetPosition(eye);
    object->transform()->LookAt(target);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::black();
    camera->depth = 100.0f;
    return camera;
}

// Seen from straight above, half a second after it opened, a node's ring is a
// pink band well outside the pad it closes in on, with the dark between.
TEST(LevelRender, AnOpenRingIsAPinkBandClosingInOnItsTapPoint) {
    PlayRun run;
    std::unique_ptr<engine::Window> window = OpenHeadlessWindow();
    ASSERT_NE(window, nullptr);

    // Steps every second: the first node is at 1 s and its ring opens at 0.
    run.Play(EvenLevel(6, 1.0f));
    run.RunUntil(0.5f);
    RingZoom* ring = run.RingOfNode(0);
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->gameObject()->activeInHierarchy());

    const engine::Vector3 centre = ring->transform()->position();
    engine::Camera* camera = AddEye(centre + engine::Vector3(0.0f, 6.0f, 0.0f), centre);
    engine::RenderSystem::RenderFrame(0.0f);
    SDL_Surface* frame = window->ReadFrame();
    ASSERT_NE(frame, nullptr);

    // The band's middle, at the ring's present scale, all round.
    const float bandRadius = ring->transform()->localScale().x * 4.55f;
    int pinkAround = 0;
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * 0.785398f;
        const engine::Vector3 onBand =
            centre + engine::Vector3(std::cos(angle), 0.0f, std::sin(angle)) * bandRadius;
        pinkAround += IsPink(PixelAt(frame, camera->WorldToScreenPoint(onBand))) ? 1 : 0;
    }
    EXPECT_EQ(pinkAround, 8) << "band radius " << bandRadius;
    EXPECT_GT(bandRadius, 0.6f) << "the open ring lies outside the 1.2 m pad";
    const engine::Vector3 inside = centre + engine::Vector3(bandRadius * 0.8f, 0.0f, 0.0f);
    EXPECT_FALSE(IsPink(PixelAt(frame, camera->WorldToScreenPoint(inside)))) << "a band, not a disc";
    SDL_FreeSurface(frame);
    run.world.ExpectNoErrors();
}

// In its last moments the ball comes down onto the ring: seen through the
// ball, the green ring still shows, drawn over it.
TEST(LevelRender, TheRingShowsOverTheBallComingDownOntoIt) {
    PlayRun run;
    std::unique_ptr<engine::Window> window = OpenHeadlessWindow();
    ASSERT_NE(window, nullptr);
    LevelController& level = run.Play(EvenLevel(6, 1.0f));
    run.RunUntil(0.9f);
    RingZoom* ring = run.RingOfNode(0);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->color(), engine::Color::green());

    // The band's point nearest the ball, which the ball covers seen from above.
    const engine::Vector3 centre = ring->transform()->position();
    const engine::Vector3 ball = level.ball->position();
    engine::Vector3 towardBall = ball - centre;
    towardBall.y = 0.0f;
    const engine::Vector3 onBand =
        centre + towardBall.normalized() * (ring->transform()->localScale().x * 4.55f);
    engine::Vector3 apart = ball - onBand;
    apart.y = 0.0f;
    ASSERT_LT(apart.magnitude(), 0.25f) << "the ball is over the band";
    engine::Camera* camera = AddEye(onBand + engine::Vector3(0.0f, 6.0f, 0.0f), onBand);
    engine::RenderSystem::RenderFrame(0.0f);
    SDL_Surface* frame = window->ReadFrame();
    ASSERT_NE(frame, nullptr);
    const engine::Color seen = PixelAt(frame, camera->WorldToScreenPoint(onBand));
    EXPECT_TRUE(IsGreen(seen)) << seen.r << " " << seen.g << " " << seen.b;
    SDL_FreeSurface(frame);
    run.world.ExpectNoErrors();
}

} // namespace
