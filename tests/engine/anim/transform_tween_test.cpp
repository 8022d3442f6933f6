/*
 * Checks tweens that act on transforms and on the time scale inside a running world. Most of the
 * tests build objects in a fresh testing::World, start tweens, advance time with StepSeconds and
 * then read the transform back. Tweens run on game time unless SetUpdate(true) moves them to real
 * time, which is why the same stepping can give different progress. Stepping must come between
 * starting a tween and reading its result.
 */
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(TransformTweens, FrameLoopRunsScaledTweensOnGameTimeAndUnscaledOnRealTime) {
    struct Case {
        float timeScale;
        float expectScaledX;
    };
    // The move covers 4 units in 2 s, so one real second gives 2 at scale 1, 1 at scale 0.5 and
    // nothing at scale 0. The unscaled tween goes from 1 to 3 and is halfway, at 2, in each case.
    for (const Case& c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.timeScale);
        testing::World world;
        GameObject* a = GameObject::Create("A");
        GameObject* b = GameObject::Create("B");
        TweenLocalMoveX(a->transform(), 4.0f, 2.0f).SetEase(Ease::Linear);
        TweenScale(b->transform(), 3.0f, 2.0f).SetEase(Ease::Linear).SetUpdate(true);
        Time::SetTimeScale(c.timeScale);
        world.StepSeconds(1.0);
        EXPECT_NEAR(a->transform()->localPosition().x, c.expectScaledX, 0.05f);
        EXPECT_NEAR(b->transform()->localScale().y, 2.0f, 0.05f);
        world.ExpectNoErrors();
    }
}

TEST(TransformTweens, DestroyedTargetEndsItsTweensQuietlyAndKillByObjectWorks) {
    testing::World world;
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* kept = GameObject::Create("Kept");
    std::vector<std::string> calls;
    Tween onDoomed = TweenScale(doomed->transform(), 2.0f, 1.0f)
                         .OnComplete([&] { calls.push_back("complete"); })
                         .OnKill([&] { calls.push_back("kill"); });
    Tween onKept = TweenLocalMove(kept->transform(), Vector3{1, 2, 3}, 1.0f);
    world.StepSeconds(0.25);
    Object::Destroy(doomed);
    // Runs well past both one-second tweens, so a completion or kill callback on the destroyed
    // object would have shown up in calls by now.
    world.StepSeconds(1.0);
    EXPECT_FALSE(onDoomed.IsActive());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(kept->transform()->localPosition(), (Vector3{1, 2, 3}));

    Tween again = TweenLocalMoveY(kept->transform(), 10.0f, 1.0f);
    EXPECT_EQ(Tweens::TweensOf(kept->transform()), 1);
    EXPECT_EQ(Tweens::Kill(kept->transform()), 1);
    EXPECT_FALSE(again.IsActive());
    world.ExpectNoErrors();
}

TEST(TransformTweens, RotateTakesTheShortWayOrTheFullTurn) {
    struct Case {
        RotateMode mode;
        float halfwayZ;
    };
    // Going from 0 to 320 the short way is 40 degrees backwards, so halfway is -20, read back as
    // 340. The full turn goes forwards and is at 160.
    for (const Case& c : {Case{RotateMode::Fast, 340.0f}, Case{RotateMode::FastBeyond360, 160.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        testing::World world;
        GameObject* disc = GameObject::Create("Disc");
        disc->transform()->SetLocalEulerAngles({0, 0, 0});
        TweenLocalRotate(disc->transform(), {0, 0, 320}, 1.0f, c.mode).SetEase(Ease::Linear);
        world.StepSeconds(0.5);
        EXPECT_NEAR(disc->transform()->localEulerAngles().z, c.halfwayZ, 0.5f);
        // 1.1 s in total passes the one-second end, where both modes must land on the same angle.
        world.StepSeconds(0.6);
        EXPECT_NEAR(disc->transform()->localEulerAngles().z, 320.0f, 0.01f);
    }
}

TEST(TransformTweens, ShakeAndPunchReturnToTheStartAndStayWithinStrength) {
    testing::World world;
    GameObject* panel = GameObject::Create("Panel");
    Vector2 anchored{0, 0};
    float widest = 0.0f;
    Tweens::Shake([&] { return anchored; },
                  [&](const Vector2& v) {
                      anchored = v;
                      widest = std::max(widest, std::max(std::abs(v.x), std::abs(v.y)));
                  },
                  Vector2{20, 10}, 0.5f, 10, 90.0f)
        .SetEase(Ease::InOutQuad);
    TweenPunchScale(panel->transform(), Vector3{0.2f, 0.2f, 0}, 0.4f);
    world.StepSeconds(0.25);
    // Guards the later upper bound: without this, a shake that never moved would satisfy it too.
    EXPECT_GT(widest, 1.0f);
    world.StepSeconds(0.5);
    EXPECT_EQ(anchored, Vector2(0, 0));
    // The bound is the larger component of the strength, 20, since widest mixes both axes.
    EXPECT_LE(widest, 20.0f + 1e-3f);
    EXPECT_EQ(panel->transform()->localScale(), Vector3::one());
}

TEST(TransformTweens, TimeScaleTweenOnRealTimeSlowsTheGameToAStop) {
    testing::World world;
    Sequence slow = Tweens::NewSequence();
    slow.Append(TweenTimeScale(0.3f, 0.15f).SetEase(Ease::Linear))
        .Append(TweenTimeScale(0.0f, 1.0f).SetEase(Ease::Linear))
        .SetUpdate(true);
    world.StepSeconds(0.15);
    EXPECT_NEAR(Time::timeScale(), 0.3f, 0.02f);
    // The second tween needs a full real second while it lowers the time scale to 0. On game time
    // it would slow itself down and never get there; the sequence's SetUpdate(true) prevents that.
    world.StepSeconds(1.1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(slow.IsActive());
}

} // namespace
} // namespace engine
