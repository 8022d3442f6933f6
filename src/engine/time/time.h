#pragma once

#include <memory>

namespace engine {

class Clock;

// Frame time, read anywhere on the main thread. Values change only between
// frames (and inside fixed steps, where deltaTime is the fixed step length).
//
// Fixed steps are drawn from scaled time: each frame adds its scaled delta
// (at most kMaximumDeltaTimeSec) to an accumulator and runs one fixed step per
// fixedDeltaTime in it. At time scale 0 no fixed step runs.
class Time {
public:
    static constexpr float kMaximumDeltaTimeSec = 1.0f / 3.0f;
    static constexpr float kDefaultFixedDeltaTimeSec = 0.02f;

    // Scaled seconds since start (fixedTime inside a fixed step).
    static float time();
    // Scaled seconds of this frame (fixedDeltaTime inside a fixed step).
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    // Time of the current (or last) fixed step, scaled seconds.
    static float fixedTime();
    static float fixedDeltaTime();
    // Scaled seconds gathered for fixed steps that have not run yet: under one
    // fixed step once the frame's steps have run. A value that runs on fixed
    // steps is, at this instant, that much further on than its last step.
    static double pendingFixedTime();
    // Clamped to at least 0.0001 s; a non-positive value is refused with an error.
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // Negative values are refused with an error; 0 freezes scaled time.
    static void SetTimeScale(float scale);
    // Frames begun since start.
    static int frameCount();
    // Real seconds since start from the installed clock (moves within a frame
    // with the real clock).
    static float realtimeSinceStartup();
    // Real seconds since the current frame began, from the installed clock: how far
    // this instant is past the one the frame's times describe. Always 0 under a
    // virtual clock, which moves only between frames.
    static double realtimeSinceFrameStart();
    static bool inFixedTimeStep();

    // Double precision versions for long runs.
    static double timeAsDouble();
    static double unscaledTimeAsDouble();

    // The clock the frame loop reads; Time owns it. Installing one resets the
    // startup origin.
    static void SetClock(std::unique_ptr<Clock> clock);
    static Clock& clock();

    // Frame loop only.
    static void BeginFrame(double unscaledDeltaSec);
    // Consumes one fixed step from the accumulator when there is one.
    static bool BeginFixedStep();
    static void EndFixedStep();
    // Back to frame 0, time scale 1, fixed step 0.02 s, keeping the clock.
    static void Reset();
};

} // namespace engine
