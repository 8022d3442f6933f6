/*
 * Checks tween timing, loops, kills, callbacks and sequences by driving the tween manager by hand,
 * without a world. A test starts tweens on local floats, advances them through Step or
 * Tweens::Update, and compares the values and the order of the names gathered in calls. The
 * manager is static and so shared by all tests, which is why the fixture clears it after each one.
 * Scaled and unscaled time are passed in separately, so a test can slow or stop one and keep the
 * other running.
 */
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps the manager as the frame loop would: scaled delta = frame * timeScale.
class TweenFixture : public ::testing::Test {
protected:
    // Tweens left running, such as those kept by SetAutoKill(false), would otherwise reach the
    // next test with references to locals that are gone.
    void TearDown() override { Tweens::Clear(); }
    void Step(float seconds, float timeScale = 1.0f) {
        // Adding 0.5 rounds to the nearest whole frame, so float error cannot drop one: 0.2 s
        // gives 12 frames and 0.25 s gives 15.
        for (int frames = static_cast<int>(seconds / kFrame + 0.5f); frames > 0; --frames)
            Tweens::Update(kFrame * timeScale, kFrame);
    }
    // The getter and setter keep a reference to value, not a copy, so the variable has to outlive
    // every update that touches the tween.
    Tween FloatTo(float& value, float end, float duration) {
        return Tweens::To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end,
                                 duration);
    }
    std::vector<std::string> calls;
    // Copies the name into the callback but reaches calls through the fixture, so callbacks of
    // different tweens append to one list and their relative order can be compared.
    auto Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(TweenFixture, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    struct Case {
        float timeScale;
        float expectScaled;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.timeScale);
        float scaled = 0.0f, unscaled = 0.0f;
        FloatTo(scaled, 2.0f, 2.0f).SetEase(Ease::Linear);
        FloatTo(unscaled, 2.0f, 2.0f).SetEase(Ease::Linear).SetUpdate(true);
        Step(1.0f, c.timeScale);
        EXPECT_NEAR(scaled, c.expectScaled, 1e-3f);
        EXPECT_NEAR(unscaled, 1.0f, 1e-3f);
        // Both tweens still refer to this iteration's locals; ending them here keeps the next case
        // from updating dead variables.
        Tweens::KillAll();
    }
}

TEST_F(TweenFixture, StartValueIsTakenWhenTheDelayEnds) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Step(0.2f);
    value = 5.0f; // moved by someone else during the delay
    Step(0.2f);
    EXPECT_TRUE(calls.empty());
    Step(0.6f);
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    // One second has passed, of which 0.5 s was delay, so the tween is halfway from the moved
    // start 5 to 10. A start taken at creation would give 5 instead.
    EXPECT_NEAR(value, 7.5f, 0.1f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenFixture, LoopsRestartYoyoAndIncrementalEndWhereTheyShould) {
    struct Case {
        LoopType type;
        int loops;
        float atHalfOfSecondLoop;
        float atEnd;
    };
    // Each loop lasts 1 s from 0 to 10. Yoyo ends at 0 after an even number of loops and at 10
    // after an odd one; Incremental starts its second loop at 10, so it passes 15 and ends at 20.
    for (const Case& c :
         {Case{LoopType::Restart, 3, 5.0f, 10.0f}, Case{LoopType::Yoyo, 2, 5.0f, 0.0f},
          Case{LoopType::Yoyo, 3, 5.0f, 10.0f}, Case{LoopType::Incremental, 2, 15.0f, 20.0f}}) {
        // Joins type and loop count in one number, so the two Yoyo cases can be told apart in a
        // failure.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        float value = 0.0f;
        int steps = 0;
        FloatTo(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] {
            ++steps;
        });
        Step(1.5f);
        EXPECT_NEAR(value, c.atHalfOfSecondLoop, 0.1f);
        // Together with the 1.5 s before, this runs past the last loop for each count, so the
        // extra time also shows that no further step completes.
        Step(static_cast<float>(c.loops));
        EXPECT_FLOAT_EQ(value, c.atEnd);
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(TweenFixture, InfiniteLoopsRunUntilKilledAndYoyoGoesBack) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step(10.25f);
    EXPECT_TRUE(tween.IsPlaying());
    // 10.25 s is 20 and a half loops of 0.5 s, so the value is in the middle of its range.
    EXPECT_NEAR(value, 0.5f, 0.05f);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenFixture, KillByTargetAndByIdEndOnlyTheirOwnTweens) {
    int a = 0, b = 0;
    float va = 0, vb = 0, vc = 0;
    FloatTo(va, 1, 1).SetTarget(&a).OnKill(Note("kill a")).OnComplete(Note("complete a"));
    FloatTo(vb, 1, 1).SetTarget(&b).SetId("fill").OnKill(Note("kill b"));
    Tween c = FloatTo(vc, 1, 1).SetTarget(&b).OnComplete(Note("complete c")).OnKill(Note("kill c"));
    Step(0.5f);

    EXPECT_EQ(Tweens::KillById("fill"), 1);
    EXPECT_EQ(Tweens::Kill(&a), 1);
    // Each kill reports at once, in call order, and neither reaches c, although c shares its
    // target with the tween named "fill". No "complete a" appears, because a plain kill skips
    // completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"kill b", "kill a"}));
    EXPECT_TRUE(c.IsPlaying());
    const float frozenA = va;
    calls.clear();

    // Kill with complete jumps to the end and runs the completion too.
    EXPECT_EQ(Tweens::Kill(&b, true), 1);
    EXPECT_EQ(vc, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete c", "kill c"}));
    Step(1.0f);
    // The killed tween kept its halfway value through a further second: a kill neither rewinds nor
    // finishes it.
    EXPECT_EQ(va, frozenA);
    EXPECT_EQ(Tweens::Kill(&a), 0);
}

TEST_F(TweenFixture, DeadTargetEndsTheTweenWithoutAnyCallback) {
    float value = 0.0f;
    bool alive = true;
    Tween tween = FloatTo(value, 1.0f, 1.0f).SetLink([&] { return alive; });
    tween.OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
    Step(0.5f);
    // Drops the update notes made while the link was alive, so whatever is in calls later must
    // come from after its death.
    calls.clear();
    alive = false;
    const float before = value;
    Step(1.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(value, before);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenFixture, SequenceRunsCallbacksInTimelineOrderEvenInOneLongStep) {
    for (float step : {kFrame, 5.0f}) {
        SCOPED_TRACE(step);
        calls.clear();
        float x = 0, y = 0, z = 0;
        Sequence seq = Tweens::NewSequence();
        // The timeline: x runs from 0 to 1 s, y and the joined z start together at 1 s and end at
        // 1.5 and 1.25 s, and the interval stretches it to 2 s. The inserted tween runs from 0.5
        // to 0.6 s, so it finishes before x, although it was added last.
        seq.Append(FloatTo(x, 1, 1).OnStart(Note("x start")).OnComplete(Note("x done")))
            .AppendCallback(Note("after x"))
            .Append(FloatTo(y, 1, 0.5f).OnComplete(Note("y done")))
            .Join(FloatTo(z, 1, 0.25f).OnComplete(Note("z done")))
            .AppendInterval(0.5f)
            .AppendCallback(Note("end"))
            .Insert(0.5f, Tween(FloatTo(z, 2, 0.1f).OnComplete(Note("inserted done"))));
        seq.OnComplete(Note("sequence done"));
        EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
        // With a step of 5 the loop makes a single update that covers the whole timeline; with
        // kFrame it makes many. Both must give the same order.
        for (float t = 0; t < 2.5f; t += step)
            Tweens::Update(step, step);
        EXPECT_EQ(calls, (std::vector<std::string>{"x start", "inserted done", "x done", "after x", "z done",
                                                   "y done", "end", "sequence done"}));
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(y, 1.0f);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenFixture, SequenceLoopsReplayTheirCallbacksAndPrependIntervalDelaysAll) {
    float x = 0;
    Sequence seq = Tweens::NewSequence();
    // The prepended pause shifts what was added before it: each loop is 0.5 s of pause, 0.5 s of
    // movement, then the tick at 1 s.
    seq.Append(FloatTo(x, 1, 0.5f).SetEase(Ease::Linear)).AppendCallback(Note("tick")).PrependInterval(0.5f);
    seq.SetLoops(3);
    Step(0.45f);
    EXPECT_EQ(x, 0.0f);
    Step(0.8f); // second loop, halfway into its pause: x went back to its start
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(x, 0.0f);
    // 3.25 s in total passes all three one-second loops, so there are three ticks and x stays at
    // its end value.
    Step(2.0f);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenFixture, SpeedBasedDurationFollowsTheDistance) {
    float value = 100.0f;
    // With SetSpeedBased the 1000 is units per second, not seconds. The distance of 500 then takes
    // 0.5 s, and after 0.25 s the value is 100 + 250 = 350.
    Tween tween = FloatTo(value, 600.0f, 1000.0f).SetSpeedBased().SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_NEAR(value, 350.0f, 1.0f);
    Step(0.25f);
    EXPECT_EQ(value, 600.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenFixture, PauseRestartAndCompleteControlPlayback) {
    float value = 0.0f;
    // Auto kill is off so that the handle still works after completion, when IsComplete is asked.
    Tween tween = FloatTo(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnStart(Note("start"));
    Step(0.5f);
    tween.Pause();
    Step(1.0f);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    // Restart also ends the pause, puts the start value back at once without waiting for an
    // update, and makes OnStart run a second time.
    tween.Restart();
    EXPECT_EQ(value, 0.0f);
    Step(0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    tween.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "start"}));
}

TEST_F(TweenFixture, ZeroDurationLandsOnTheEndAtTheFirstUpdate) {
    float value = 3.0f;
    FloatTo(value, 7.0f, 0.0f).OnComplete(Note("done"));
    // Even an update with no elapsed time is enough to finish a tween that has no duration.
    Tweens::Update(0.0f, 0.0f);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"done"});
}

TEST_F(TweenFixture, FailingCallbackKillsOnlyItsTweenAndLogs) {
    LogCapture log;
    float a = 0, b = 0;
    // The exception must stop inside the manager: the other tween still has to finish in the same
    // updates, and the error is logged once because the failing tween does not run again.
    Tween bad = FloatTo(a, 1, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween good = FloatTo(b, 1, 0.1f);
    Step(0.2f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
}

TEST_F(TweenFixture, PunchSwingsOutAndComesBackToItsStart) {
    float value = 1.0f, peak = 1.0f;
    Tweens::Punch<float>([&] { return value; },
                         [&](const float& v) {
                             value = v;
                             peak = std::max(peak, v);
                         },
                         0.5f, 1.0f, 4, 0.5f);
    Step(1.1f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // The punch starts at 1 with a strength of 0.5, so the peak may not pass 1.5. The lower bound
    // makes sure that it really swung out.
    EXPECT_GT(peak, 1.3f);
    EXPECT_LE(peak, 1.5f);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST_F(TweenFixture, RestartedSequenceRunsItsCallbacksAgainFromTheStart) {
    float x = 0;
    Sequence seq = Tweens::NewSequence();
    seq.AppendCallback(Note("begin"))
        .Append(FloatTo(x, 1, 0.5f))
        .AppendCallback(Note("end"))
        .SetAutoKill(false);
    Step(0.6f);
    seq.Restart();
    EXPECT_EQ(x, 0.0f);
    Step(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenFixture, CustomCurveShapesTheTweenAndKeepsItsEnds) {
    float value = 0.0f, atHalf = -1.0f;
    // The curve maps half the time to 0.5 cubed, 0.125, so the value is then 8 * 0.125 = 1, where
    // a linear tween would be at 4.
    Tween tween = FloatTo(value, 8.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    tween.OnUpdate([&] {
        // The negative start value marks that nothing is recorded yet, so only the first update at
        // or after 0.5 s is kept.
        if (atHalf < 0.0f && tween.Elapsed() >= 0.5f)
            atHalf = value;
    });
    Step(1.1f);
    EXPECT_NEAR(atHalf, 1.0f, 0.1f);
    EXPECT_EQ(value, 8.0f);
}

} // namespace
} // namespace engine
