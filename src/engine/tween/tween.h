#pragma once

#include "engine/objects/object.h"
#include "engine/tween/tween_core.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// A weak handle to a tween or a sequence. Setters chain and may be called in the
// same frame the tween was made (before its first update); on a killed or empty
// handle every call does nothing and every query answers "not running".
template <typename Self> class TweenHandle {
public:
    bool IsActive() const { return Alive() != nullptr; }
    bool IsPlaying() const {
        auto core = Alive();
        return core && core->isPlaying && !core->isComplete;
    }
    bool IsComplete() const {
        auto core = core_.lock();
        return core && core->isComplete;
    }
    int CompletedLoops() const {
        auto core = core_.lock();
        return core ? core->completedLoops : 0;
    }
    // Time played since start, delay included.
    float Elapsed() const {
        auto core = core_.lock();
        return core ? core->elapsedSec : 0.0f;
    }
    // Delay plus every loop; infinity when looping forever.
    float Duration() const {
        auto core = core_.lock();
        return core ? core->TotalDuration() : 0.0f;
    }
    explicit operator bool() const { return IsActive(); }

    Self& SetEase(Ease ease) {
        return Set([&](detail::TweenCore& c) {
            c.ease = ease;
            c.customEase = nullptr;
        });
    }
    // A curve of our own (an authored animation curve): time fraction in, value
    // fraction out; 0 -> 0 and 1 -> 1 keep the ends exact.
    Self& SetEase(std::function<float(float)> curve) {
        return Set([&](detail::TweenCore& c) { c.customEase = std::move(curve); });
    }
    Self& SetDelay(float delaySec) {
        return Set([&](detail::TweenCore& c) { c.delaySec = delaySec; });
    }
    // loops -1 repeats forever.
    Self& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        return Set([&](detail::TweenCore& c) {
            c.loops = loops == 0 ? 1 : loops;
            c.loopType = loopType;
        });
    }
    // true: runs on unscaled time, so it keeps going while the game is paused.
    Self& SetUpdate(bool ignoreTimeScale) {
        return Set([&](detail::TweenCore& c) { c.ignoreTimeScale = ignoreTimeScale; });
    }
    // The duration given at creation becomes a speed in units per second; the
    // length follows from the distance when the tween starts.
    Self& SetSpeedBased(bool speedBased = true) {
        return Set([&](detail::TweenCore& c) { c.speedBased = speedBased; });
    }
    Self& SetId(std::string id) {
        return Set([&](detail::TweenCore& c) { c.id = std::move(id); });
    }
    // The key Tweens::Kill(target) matches; never dereferenced.
    Self& SetTarget(const void* target) {
        return Set([&](detail::TweenCore& c) { c.target = target; });
    }
    Self& SetTarget(std::nullptr_t) { return SetTarget(static_cast<const void*>(nullptr)); }
    // An engine object as the target: Tweens::Kill(object) finds the tween, and
    // the tween ends quietly once the object is destroyed.
    Self& SetTarget(Object* object) {
        return Set([&](detail::TweenCore& c) {
            c.target = object ? dynamic_cast<const void*>(object) : nullptr;
            if (!object)
                return;
            Ref<Object> ref(object);
            c.isTargetAlive = [ref] { return ref.Get() != nullptr; };
        });
    }
    // Once isTargetAlive answers false the tween ends quietly, with no callback.
    Self& SetLink(std::function<bool()> isTargetAlive) {
        return Set([&](detail::TweenCore& c) { c.isTargetAlive = std::move(isTargetAlive); });
    }
    // false keeps a completed tween so it can be restarted.
    Self& SetAutoKill(bool autoKill) {
        return Set([&](detail::TweenCore& c) { c.autoKill = autoKill; });
    }
    Self& OnStart(std::function<void()> f) {
        return Set([&](detail::TweenCore& c) { c.onStart = std::move(f); });
    }
    Self& OnUpdate(std::function<void()> f) {
        return Set([&](detail::TweenCore& c) { c.onUpdate = std::move(f); });
    }
    Self& OnStepComplete(std::function<void()> f) {
        return Set([&](detail::TweenCore& c) { c.onStepComplete = std::move(f); });
    }
    Self& OnComplete(std::function<void()> f) {
        return Set([&](detail::TweenCore& c) { c.onComplete = std::move(f); });
    }
    Self& OnKill(std::function<void()> f) {
        return Set([&](detail::TweenCore& c) { c.onKill = std::move(f); });
    }

    void Pause() {
        if (auto core = Alive())
            core->isPlaying = false;
    }
    void Play() {
        if (auto core = Alive())
            core->isPlaying = true;
    }
    // From the start again, delay included; values jump back to their start.
    void Restart() {
        if (auto core = core_.lock(); core && !core->isKilled) {
            core->ResetToStart();
            core->isPlaying = true;
        }
    }
    // Jumps to the end (the end of the current loop when looping forever) with
    // the completion callbacks.
    void Complete() {
        auto core = Alive();
        if (!core || core->isComplete)
            return;
        if (core->IsInfinite())
            core->loops = core->completedLoops + 1;
        core->GotoTime(core->TotalDuration());
    }
    // complete: jump to the end first, with its callbacks. OnKill always runs.
    void Kill(bool complete = false) {
        auto core = core_.lock();
        if (!core || core->isKilled)
            return;
        if (complete)
            Complete();
        core->KillNow(true);
    }

    const std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

protected:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}

    std::shared_ptr<detail::TweenCore> Alive() const {
        auto core = core_.lock();
        return core && !core->isKilled ? core : nullptr;
    }
    template <typename F> Self& Set(F&& apply) {
        if (auto core = Alive())
            apply(*core);
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : TweenHandle(core) {}
};

// A timeline of tweens and callbacks, itself a tween (linear ease by default).
// A tween added to it leaves the manager and plays on the sequence's clock; it
// must not have been played on its own yet, and looping forever or speed-based
// timing are not allowed inside (logged, played once / as seconds).
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core) : TweenHandle(core) {}

    operator Tween() const { return Tween(core_.lock()); }

    Sequence& Append(const Tween& tween);
    // Starts with the entry appended or inserted last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSec, const Tween& tween);
    // Moves everything already in the sequence later and adds tween at 0.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSec, std::function<void()> callback);
    Sequence& AppendInterval(float sec);
    Sequence& PrependInterval(float sec);

private:
    std::shared_ptr<detail::SequenceCore> Seq() const;
    void Add(float atSec, const Tween& tween, bool isAppend);
};

} // namespace engine
