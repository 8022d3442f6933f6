/*
 * Checks trails and lines by their stored points and by pixels read back from a rendered frame.
 * The trail test passes its own clock values to RenderFrame, so the age of points does not depend
 * on real time.
 */
#include "engine/render/line_renderer.h"

#include "render_fixture.h"

namespace engine::render_test {
namespace {

using LineAndTrail = RenderScene;

TEST_F(LineAndTrail, TrailKeepsPointsForItsTimeAndDrawsAlongThePath) {
    AddCamera({0.0f, 0.0f, -10.0f});
    GameObject* ball = GameObject::Create("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->colorGradient = Gradient(Color::cyan(), Color::cyan());
    trail->SetSharedMaterial(Material::Create("Unlit", "Trail"));
    // Moves from x = -3 to x = 3 over a second, one frame per 0.1 s.
    for (int frame = 0; frame <= 10; ++frame) {
        // Frame 10 puts the ball at x = 3 at 1.0 s. Points live for 0.5 s, so the oldest one left
        // is from frame 5, at x = 0.
        ball->transform()->SetPosition({-3.0f + 0.6f * frame, 0.0f, 0.0f});
        RenderSystem::RenderFrame(0.1f * frame);
    }
    // Points older than half a second are gone: x from 0 to 3 remain.
    ASSERT_GE(trail->positionCount(), 5);
    EXPECT_GE(trail->GetPosition(0).x, -0.01f);
    Frame frame(window->ReadFrame());
    const CameraView view = FindObjectOfType<Camera>()->view();
    auto probe = [&](float x) {
        const Vector3 p = view.WorldToScreenPoint({x, 0.0f, 0.0f});
        // Screen y counts up from the bottom while frame rows count down from the top, hence the
        // flip.
        return frame.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    };
    EXPECT_TRUE(IsNear(probe(1.5f), Color::cyan())) << Describe(probe(1.5f));
    // The ball passed x = -1.5 at 0.25 s, so that stretch has expired and shows the background.
    EXPECT_TRUE(IsNear(probe(-1.5f), Color::black())) << Describe(probe(-1.5f));

    trail->Clear();
    // Switched off before the move, so that the next frame adds no point at the new position.
    trail->emitting = false;
    ball->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    RenderSystem::RenderFrame(1.1f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(LineAndTrail, LineDrawsItsPointsAndRefusesBadIndices) {
    AddCamera({0.0f, 0.0f, -10.0f});
    auto* line = GameObject::Create("Path")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {-2.0f, -2.0f, 0.0f});
    line->SetPosition(1, {0.0f, 0.0f, 0.0f});
    line->SetPosition(2, {2.0f, -2.0f, 0.0f});
    line->startWidth = line->endWidth = 0.4f;
    line->SetColors(Color::yellow(), Color::yellow());
    Frame frame = Draw();
    EXPECT_TRUE(IsNear(frame.Centre(), Color::yellow(), 0.06f)) << Describe(frame.Centre());

    // Two calls fail below: the write to index 3 is dropped, and the read at -1 returns zero. Each
    // logs the valid range once.
    world.AllowError("outside 0..2");
    line->SetPosition(3, Vector3::one());
    EXPECT_EQ(line->GetPosition(-1), Vector3::zero());
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "outside 0..2"), 2);
}

} // namespace
} // namespace engine::render_test
