#pragma once

#include "engine/tween/ease.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoopType {
    Restart,     // every loop plays from the start value again
    Yoyo,        // every second loop plays backwards
    Incremental, // every loop adds the change once more
};

namespace detail {

// The shared state of one tween or sequence. The manager (or the sequence a tween
// was added to) owns it; handles hold it weakly, so a killed tween's handle is
// harmless. Time is driven through GotoTime with the time since the tween was
// played, delay included; everything else derives from it.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings (the fluent handle writes them).
    std::string id;
    const void* target = nullptr;
    // Liveness of what the setter writes to; a dead target ends the tween without
    // any callback, since callbacks usually reach into that same target.
    std::function<bool()> isTargetAlive;
    Ease ease = Ease::Unset;
    // When set, replaces ease: maps the time fraction to the value fraction.
    std::function<float(float)> customEase;
    float delaySec = 0.0f;
    float durationSec = 0.0f; // units per second instead when speedBased, until startup
    bool speedBased = false;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool isKilled = false;
    bool isPlaying = true;
    bool isComplete = false;
    bool isNested = false;   // owned by a sequence, not advanced by the manager
    bool hasStartup = false; // start values captured
    bool startFired = false;
    int completedLoops = 0;
    float elapsedSec = 0.0f; // total time played, delay included

    bool IsTargetDead() const { return isTargetAlive && !isTargetAlive(); }
    bool IsInfinite() const { return loops < 0; }
    // Length of one loop; valid after startup for speed-based tweens.
    virtual float LoopDuration() const { return durationSec; }
    float TotalDuration() const {
        if (IsInfinite())
            return std::numeric_limits<float>::infinity();
        return delaySec + LoopDuration() * static_cast<float>(loops);
    }

    // Moves to timeSec since play. Fires callbacks when fireCallbacks; a sequence
    // turns them off for children on a backwards (yoyo) pass.
    void GotoTime(float timeSec, bool fireCallbacks = true);
    // Back to "never played": the values stay where they are until the next apply.
    virtual void Rewind();
    // Rewind, and put the values back on their start when they were captured.
    virtual void ResetToStart();
    // Ends the tween (and its children) without other callbacks; OnKill runs when
    // fireOnKill.
    void KillNow(bool fireOnKill);

protected:
    virtual void KillChildren(bool) {}
    // Captures start values; speed-based tweens turn their speed into a duration.
    virtual void Startup() {}
    // Positions the tween inside one loop: loopTimeSec in [0, LoopDuration()],
    // already mirrored for a backwards yoyo loop.
    virtual void ApplyLoopTime(float loopTimeSec, int loopIndex, bool fireCallbacks) = 0;

    float EasedFraction(float loopTimeSec) const {
        const float d = LoopDuration();
        const float t = d <= 0.0f ? 1.0f : loopTimeSec / d;
        return customEase ? customEase(t) : EaseEvaluate(ease, t);
    }
    static void Fire(const std::function<void()>& callback) {
        if (callback)
            callback();
    }
};

// Interpolates start + change * eased; T needs +, - and * float.
template <typename T> class ValueTweenCore : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Distance for speed-based tweens.
    using Measure = std::function<float(const T& change)>;

    ValueTweenCore(Getter getter, Setter setter, T endValue, Measure measure)
        : getter(std::move(getter)), setter(std::move(setter)), endValue(endValue),
          measure(std::move(measure)) {}

protected:
    void Startup() override {
        startValue = getter ? getter() : endValue;
        change = endValue - startValue;
        if (speedBased) {
            const float speed = durationSec;
            const float distance = measure ? measure(change) : 0.0f;
            durationSec = speed > 0.0f ? distance / speed : 0.0f;
            speedBased = false;
        }
    }
    void ApplyLoopTime(float loopTimeSec, int loopIndex, bool) override {
        float f = EasedFraction(loopTimeSec);
        if (loopType == LoopType::Incremental)
            f += static_cast<float>(loopIndex);
        if (setter)
            setter(startValue + change * f);
    }

private:
    Getter getter;
    Setter setter;
    T endValue;
    Measure measure;
    T startValue{};
    T change{};
};

// Writes base + offset(eased fraction) where base is the value at startup; the
// offset is 0 at both ends, so punches and shakes come back to where they began.
template <typename T> class OffsetTweenCore : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Offset = std::function<T(float fraction)>;

    OffsetTweenCore(Getter getter, Setter setter, Offset offset)
        : getter(std::move(getter)), setter(std::move(setter)), offset(std::move(offset)) {}

protected:
    void Startup() override {
        if (getter)
            base = getter();
    }
    void ApplyLoopTime(float loopTimeSec, int, bool) override {
        if (setter)
            setter(base + offset(EasedFraction(loopTimeSec)));
    }

private:
    Getter getter;
    Setter setter;
    Offset offset;
    T base{};
};

// Children placed on a timeline. Callbacks are zero-length entries.
class SequenceCore : public TweenCore {
public:
    struct Entry {
        float startSec = 0.0f;
        std::shared_ptr<TweenCore> tween; // none for a callback
        std::function<void()> callback;
        bool callbackFired = false;
        float EndSec() const { return startSec + (tween ? tween->TotalDuration() : 0.0f); }
    };

    std::vector<Entry> entries;
    float lastAppendEndSec = 0.0f;   // where Append puts the next entry
    float lastAppendStartSec = 0.0f; // where Join puts it

    float LoopDuration() const override;
    void Rewind() override;
    // Rewinding already puts every child back on its start; nothing is applied
    // at time 0, so entries there (callbacks included) run on the next update.
    void ResetToStart() override { Rewind(); }
    // Shifts every entry later by sec (PrependInterval).
    void ShiftEntries(float sec);

protected:
    void ApplyLoopTime(float loopTimeSec, int loopIndex, bool fireCallbacks) override;
    void KillChildren(bool fireOnKill) override;

private:
    void RewindChildren();
    void Advance(float toSec, bool fireCallbacks);
    float cursorSec = 0.0f; // loop time last applied
    int cursorLoop = 0;
};

} // namespace detail
} // namespace engine
