/*
 * Keeps game time in one TimeState shared by the Time functions through State. BeginFrame advances
 * scaled and unscaled time and adds the scaled delta to an accumulator; fixed steps are then taken
 * by calling BeginFixedStep until it returns false, with EndFixedStep after each step's work.
 * Between those two calls time and deltaTime report the fixed values, so the same code can run in
 * either phase.
 */
#include "engine/time/time.h"

#include "engine/core/log.h"
#include "engine/time/clock.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

struct TimeState {
    double time = 0.0;
    double deltaTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedTime = 0.0;
    double fixedDeltaTime = Time::kDefaultFixedDeltaTimeSec;
    // Scaled time that no fixed step has consumed yet.
    double accumulator = 0.0;
    float timeScale = 1.0f;
    int frameCount = 0;
    bool inFixedStep = false;
    std::unique_ptr<Clock> clock = std::make_unique<SteadyClock>();
    double startupSec = 0.0;
    bool startupSet = false;
    // The clock's reading when the current frame began.
    double frameStartSec = 0.0;
};

TimeState& State() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static TimeState& state = *new TimeState;
    // Startup is the first use of this state, not program launch.
    if (!state.startupSet) {
        state.startupSet = true;
        state.startupSec = state.clock->NowSec();
        state.frameStartSec = state.startupSec;
    }
    return state;
}

} // namespace

float Time::time() {
    return static_cast<float>(timeAsDouble());
}

double Time::timeAsDouble() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.time;
}

float Time::deltaTime() {
    const TimeState& s = State();
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}

float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}

double Time::unscaledTimeAsDouble() {
    return State().unscaledTime;
}

float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime);
}

float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}

double Time::pendingFixedTime() {
    return State().accumulator;
}

float Time::fixedDeltaTime() {
    return static_cast<float>(State().fixedDeltaTime);
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN is refused as well. Accepted steps below 0.0001 s are
    // raised to that.
    if (!(seconds > 0.0f)) {
        Debug::LogError("Time: fixed step of " + std::to_string(seconds) + " s refused; kept " +
                        std::to_string(State().fixedDeltaTime) + " s");
        return;
    }
    State().fixedDeltaTime = std::max(0.0001f, seconds);
}

float Time::timeScale() {
    return State().timeScale;
}

void Time::SetTimeScale(float scale) {
    // Zero is allowed and freezes scaled time; NaN is refused. A new scale takes effect at the
    // next BeginFrame, as the current delta is already computed.
    if (!(scale >= 0.0f)) {
        Debug::LogError("Time: time scale " + std::to_string(scale) + " refused (must be 0 or more); kept " +
                        std::to_string(State().timeScale));
        return;
    }
    State().timeScale = scale;
}

int Time::frameCount() {
    return State().frameCount;
}

float Time::realtimeSinceStartup() {
    TimeState& s = State();
    return static_cast<float>(s.clock->NowSec() - s.startupSec);
}

double Time::realtimeSinceFrameStart() {
    TimeState& s = State();
    return std::max(0.0, s.clock->NowSec() - s.frameStartSec);
}

bool Time::inFixedTimeStep() {
    return State().inFixedStep;
}

void Time::SetClock(std::unique_ptr<Clock> clock) {
    if (!clock)
        return;
    TimeState& s = State();
    s.clock = std::move(clock);
    // Clocks have unrelated origins, so both reference readings must come from the new one. Game
    // time and the accumulator carry on unchanged.
    s.startupSec = s.clock->NowSec();
    s.frameStartSec = s.startupSec;
}

Clock& Time::clock() {
    return *State().clock;
}

void Time::BeginFrame(double unscaledDeltaSec) {
    TimeState& s = State();
    unscaledDeltaSec = std::max(0.0, unscaledDeltaSec);
    s.frameStartSec = s.clock->NowSec();
    ++s.frameCount;
    s.inFixedStep = false;
    s.unscaledDeltaTime = unscaledDeltaSec;
    s.unscaledTime += unscaledDeltaSec;
    s.deltaTime = unscaledDeltaSec * s.timeScale;
    // Takes the whole delta even when the accumulator's share is capped below, so after such a
    // frame fixedTime falls behind time.
    s.time += s.deltaTime;
    // A long frame (a hitch, a breakpoint) must not trigger a burst of steps.
    s.accumulator += std::min(s.deltaTime, static_cast<double>(kMaximumDeltaTimeSec));
}

bool Time::BeginFixedStep() {
    TimeState& s = State();
    // The slack absorbs rounding, so that three 1/60 s frames make 2.5 steps
    // of 0.02 s and not one step fewer.
    constexpr double kSlackSec = 1e-9;
    if (s.accumulator + kSlackSec < s.fixedDeltaTime)
        return false;
    // An accumulator of 0.05 with 0.02 steps gives two steps and keeps 0.01. The slack can let a
    // step begin slightly short, and max stops the remainder going negative.
    s.accumulator = std::max(0.0, s.accumulator - s.fixedDeltaTime);
    s.fixedTime += s.fixedDeltaTime;
    s.inFixedStep = true;
    return true;
}

void Time::EndFixedStep() {
    State().inFixedStep = false;
}

void Time::Reset() {
    TimeState& s = State();
    // The clock is carried across, since a fresh TimeState brings a new SteadyClock and would
    // discard one set by SetClock.
    std::unique_ptr<Clock> clock = std::move(s.clock);
    s = TimeState{};
    s.clock = std::move(clock);
    s.startupSec = s.clock->NowSec();
    s.startupSet = true;
    s.frameStartSec = s.startupSec;
}

} // namespace engine
