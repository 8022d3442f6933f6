/*
 * Keeps the list of running tweens and advances it once a frame. A new core enters through Add,
 * which also hooks the manager into the frame loop, and Update then moves it by scaled or unscaled
 * time until it is killed or handed to a sequence. Outside a world reset, such a core stays listed
 * until the pruning that ends an update or a kill call. Loops that can run callbacks walk a copy
 * of the list, because a callback may add or kill tweens meanwhile.
 */
#include "engine/tween/tweens.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>
#include <vector>

namespace engine {

namespace {

std::vector<std::shared_ptr<detail::TweenCore>>& Running() {
    static std::vector<std::shared_ptr<detail::TweenCore>> running;
    return running;
}

// isComplete plays no part here, so a finished tween that stays on the list still counts. A
// sequence's child does not, so calls by target or id pass over it.
bool IsLive(const detail::TweenCore& core) {
    return !core.isKilled && !core.isNested;
}

template <typename Match> int KillWhere(Match match, bool complete) {
    // Snapshot: OnKill callbacks may start or kill other tweens.
    const auto snapshot = Running();
    int count = 0;
    for (const auto& core : snapshot) {
        // Checked per core, not once up front: an earlier OnKill may already have ended this one,
        // and it must not be killed or counted twice.
        if (!IsLive(*core) || !match(*core))
            continue;
        Tween(core).Kill(complete);
        ++count;
    }
    return count;
}

// The manager joins the frame loop the first time anyone tweens, and forgets
// every tween whenever the world resets.
void EnsureWired() {
    // The lambda runs only while the static is initialised, so later calls skip both
    // registrations. Clear does not undo this, so the registrations have to outlive a world reset.
    static const bool wired = [] {
        PlayerLoop::AddSystem(LoopPhase::Update, "tweens",
                              [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
        ResetHooks::Register("tweens", [] { Tweens::Clear(); });
        return true;
    }();
    (void)wired;
}

// Waypoints of a shake: zero at both ends, turning back towards the start each
// time with up to randomnessDeg of spread.
template <typename V, typename MakeDirection>
std::function<V(float)> ShakeOffsets(V strength, float durationSec, int vibrato, float randomnessDeg,
                                     bool fadeOut, unsigned seed, MakeDirection makeDirection) {
    // vibrato 10 over 0.5 s gives 5 segments; over 0.1 s it would give 1, which is raised to 2 so
    // that at least one waypoint lies between the zero ends.
    const int segments = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * durationSec)));
    std::mt19937 random(seed);
    std::vector<V> points(segments + 1);
    float angleDeg = std::uniform_real_distribution<float>(0.0f, 360.0f)(random);
    std::uniform_real_distribution<float> spread(-randomnessDeg * 0.5f, randomnessDeg * 0.5f);
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the four inner waypoints are scaled by 0.8, 0.6, 0.4 and 0.2.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        // makeDirection may draw from the same generator, so the order of draws is part of the
        // result: changing it changes the shake a given seed produces.
        points[i] = makeDirection(angleDeg, random, strength) * fade;
        // Half a turn points back across the start; a randomnessDeg of 90 then adds between -45
        // and +45 degrees.
        angleDeg += 180.0f + spread(random);
    }
    return [points, segments](float f) {
        const float s = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(segments);
        // At f = 1 with 5 segments, s is 5 and would index past the last segment. The cap gives i
        // = 4 and t = 1, which lands exactly on the final zero waypoint. At f = 0.5, s is 2.5,
        // halfway between waypoints 2 and 3.
        const int i = std::min(static_cast<int>(s), segments - 1);
        const float t = s - static_cast<float>(i);
        return points[i] + (points[i + 1] - points[i]) * t;
    };
}

void Prune() {
    auto& running = Running();
    std::erase_if(running, [](const auto& core) { return !IsLive(*core); });
}

} // namespace

void Tweens::Add(const std::shared_ptr<detail::TweenCore>& core) {
    EnsureWired();
    // Update walks a copy, so adding from inside a tween callback does not disturb its loop.
    Running().push_back(core);
}

Tween Tweens::Shake(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                    Vector2 strength, float durationSec, int vibrato, float randomnessDeg, bool fadeOut,
                    unsigned seed) {
    auto offsets = ShakeOffsets<Vector2>(strength, durationSec, vibrato, randomnessDeg, fadeOut, seed,
                                         [](float angleDeg, std::mt19937&, Vector2 s) {
                                             const float r = angleDeg * Mathf::Deg2Rad;
                                             return Vector2{std::cos(r) * s.x, std::sin(r) * s.y};
                                         });
    return Offset<Vector2>(std::move(getter), std::move(setter), std::move(offsets), durationSec);
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                    Vector3 strength, float durationSec, int vibrato, float randomnessDeg, bool fadeOut,
                    unsigned seed) {
    auto offsets = ShakeOffsets<Vector3>(strength, durationSec, vibrato, randomnessDeg, fadeOut, seed,
                                         [](float angleDeg, std::mt19937& random, Vector3 s) {
                                             // The angle turns about z; the depth swings freely.
                                             const float r = angleDeg * Mathf::Deg2Rad;
                                             // Drawn anew for each waypoint, so depth does not
                                             // alternate from side to side as x and y do.
                                             const float z =
                                                 std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
                                             return Vector3{std::cos(r) * s.x, std::sin(r) * s.y, z * s.z};
                                         });
    return Offset<Vector3>(std::move(getter), std::move(setter), std::move(offsets), durationSec);
}

Sequence Tweens::NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    core->ease = Ease::Linear;
    Add(core);
    return Sequence(core);
}

int Tweens::Kill(const void* target, bool complete) {
    // Tweens without a target store null, so a null argument would otherwise match all of them.
    if (!target)
        return 0;
    const int count =
        KillWhere([target](const detail::TweenCore& c) { return c.target == target; }, complete);
    Prune();
    return count;
}

// The id is only viewed, so its characters must stay valid until the call returns, OnKill
// callbacks included.
int Tweens::KillById(std::string_view id, bool complete) {
    const int count = KillWhere([id](const detail::TweenCore& c) { return c.id == id; }, complete);
    Prune();
    return count;
}

int Tweens::KillAll(bool complete) {
    const int count = KillWhere([](const detail::TweenCore&) { return true; }, complete);
    Prune();
    return count;
}

// Leaves elapsedSec alone, so Play resumes where the tween stopped. The count includes tweens that
// were already paused. No callback runs here, so the list is walked without a copy.
int Tweens::Pause(const void* target) {
    int count = 0;
    for (const auto& core : Running()) {
        if (IsLive(*core) && target && core->target == target) {
            core->isPlaying = false;
            ++count;
        }
    }
    return count;
}

// Does not restart a completed tween: Update still skips it while isComplete is set.
int Tweens::Play(const void* target) {
    int count = 0;
    for (const auto& core : Running()) {
        if (IsLive(*core) && target && core->target == target) {
            core->isPlaying = true;
            ++count;
        }
    }
    return count;
}

int Tweens::TweensOf(const void* target) {
    int count = 0;
    for (const auto& core : Running()) {
        // Paused tweens count, completed ones do not; ActiveCount includes both.
        if (IsLive(*core) && !core->isComplete && target && core->target == target)
            ++count;
    }
    return count;
}

int Tweens::ActiveCount() {
    int count = 0;
    for (const auto& core : Running()) {
        if (IsLive(*core))
            ++count;
    }
    return count;
}

void Tweens::Update(float scaledDeltaSec, float unscaledDeltaSec) {
    // The copied pointers also keep each core alive while its own callback kills it and prunes the
    // list.
    const auto snapshot = Running();
    for (const auto& core : snapshot) {
        // An earlier tween's callback in this same pass may have killed this core or moved it into
        // a sequence.
        if (!IsLive(*core))
            continue;
        // A dead target ends its tween even while paused or kept after completion.
        if (core->IsTargetDead()) {
            core->KillNow(false);
            continue;
        }
        if (!core->isPlaying || core->isComplete)
            continue;
        const float dt = core->ignoreTimeScale ? unscaledDeltaSec : scaledDeltaSec;
        try {
            // GotoTime takes the total time since play, not a step: at 0.50 s elapsed, a 0.02 s
            // frame asks for 0.52.
            core->GotoTime(core->elapsedSec + dt);
        } catch (const std::exception& e) {
            Debug::LogError(
                fmt::format("Tween: a callback failed: {} (id='{}'); tween killed", e.what(), core->id));
            // Killing the tween keeps it from throwing again every frame, and catching here lets
            // the remaining tweens still advance. OnKill is not run.
            core->KillNow(false);
        } catch (...) {
            Debug::LogError(fmt::format("Tween: a callback failed (id='{}'); tween killed", core->id));
            core->KillNow(false);
        }
    }
    Prune();
}

void Tweens::Clear() {
    auto& running = Running();
    for (const auto& core : running) {
        // Marked before the list is emptied, because an Update in progress may still hold these
        // cores in its copy; the mark makes it skip them.
        core->isKilled = true;
        core->isPlaying = false;
    }
    running.clear();
}

} // namespace engine
