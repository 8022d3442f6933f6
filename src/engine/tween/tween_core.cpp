/*
 * Moves tweens and sequences to a given time and handles their loops, completion, rewinding and
 * killing. GotoTime splits the time into a loop index and a time within that loop and passes them
 * to ApplyLoopTime; for a sequence, that leads to Advance, which calls GotoTime on the children.
 * Callbacks may kill or restart the tween they belong to, so flags are tested again after firing.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>

namespace engine::detail {

// timeSec counts from the start with the delay included. It does nothing on a complete tween, so
// isComplete must be cleared before going back.
void TweenCore::GotoTime(float timeSec, bool fireCallbacks) {
    if (isKilled || isComplete)
        return;
    elapsedSec = timeSec;
    if (timeSec < delaySec)
        return;
    // Waits for the delay to pass, so start values are read when movement begins. Rewind leaves
    // hasStartup set, so a restarted tween keeps its first start values.
    if (!hasStartup) {
        Startup();
        hasStartup = true;
    }
    if (!startFired) {
        startFired = true;
        if (fireCallbacks)
            Fire(onStart);
        if (isKilled)
            return;
    }

    // Read after Startup, because a speed-based tween has its length only then.
    const float loopSec = LoopDuration();
    const float localSec = timeSec - delaySec;
    int loopIndex = 0;
    float loopTime = 0.0f;
    bool done = false;
    if (loopSec <= 0.0f) {
        // A zero-length tween lands on its end at once; repeating it forever
        // would never end a frame, so it completes as if played once.
        loopIndex = IsInfinite() ? 0 : loops - 1;
        loopTime = loopSec;
        done = true;
    } else {
        // With a 0.5 s delay and three 2 s loops, time 5.5 gives localSec 5, loop index 2 and loop
        // time 1. Time 6.5 gives whole = 3, which ends the tween at time 2 of loop index 2.
        const float whole = std::floor(localSec / loopSec);
        if (!IsInfinite() && whole >= static_cast<float>(loops)) {
            loopIndex = loops - 1;
            loopTime = loopSec;
            done = true;
        } else {
            loopIndex = static_cast<int>(whole);
            loopTime = std::clamp(localSec - whole * loopSec, 0.0f, loopSec);
        }
    }
    // Odd loops of a yoyo run backwards: 0.5 s into a 2 s loop at index 1 reads as 1.5.
    auto mirrored = [&](float t, int index) {
        return (loopType == LoopType::Yoyo && index % 2 == 1) ? loopSec - t : t;
    };

    // Finish every loop passed over in this step, so step callbacks see each end.
    while (completedLoops < loopIndex) {
        ApplyLoopTime(mirrored(loopSec, completedLoops), completedLoops, fireCallbacks);
        ++completedLoops;
        if (fireCallbacks)
            Fire(onStepComplete);
        // A cleared startFired means the callback restarted the tween, so the loop index worked
        // out above no longer applies.
        if (isKilled || !startFired)
            return;
    }
    ApplyLoopTime(mirrored(loopTime, loopIndex), loopIndex, fireCallbacks);
    if (fireCallbacks)
        Fire(onUpdate);
    if (isKilled || !done)
        return;

    completedLoops = loopIndex + 1;
    // Set before the callbacks so that a restart inside them can clear it and be noticed below.
    isComplete = true;
    if (fireCallbacks)
        Fire(onStepComplete);
    if (isKilled || !isComplete)
        return;
    if (fireCallbacks)
        Fire(onComplete);
    // OnComplete may have restarted the tween.
    if (isComplete && autoKill)
        KillNow(true);
}

void TweenCore::Rewind() {
    isComplete = false;
    startFired = false;
    completedLoops = 0;
    elapsedSec = 0.0f;
}

void TweenCore::ResetToStart() {
    // A tween that has not started has no start value to put back.
    const bool hadStartup = hasStartup;
    Rewind();
    if (hadStartup)
        ApplyLoopTime(0.0f, 0, false);
}

void TweenCore::KillNow(bool fireOnKill) {
    if (isKilled)
        return;
    // Marked first, so a second kill from within a child's or its own onKill returns at once.
    isKilled = true;
    isPlaying = false;
    KillChildren(fireOnKill);
    if (fireOnKill)
        Fire(onKill);
}

float SequenceCore::LoopDuration() const {
    // A trailing interval has no entry, so it counts only through this mark: 1 s of tween plus 0.5
    // s of interval gives 1.5.
    float end = lastAppendEndSec;
    for (const Entry& entry : entries)
        end = std::max(end, entry.EndSec());
    return end;
}

void SequenceCore::Rewind() {
    TweenCore::Rewind();
    RewindChildren();
}

void SequenceCore::ShiftEntries(float sec) {
    for (Entry& entry : entries)
        entry.startSec += sec;
    lastAppendEndSec += sec;
    lastAppendStartSec += sec;
}

void SequenceCore::KillChildren(bool fireOnKill) {
    for (Entry& entry : entries) {
        if (entry.tween)
            entry.tween->KillNow(fireOnKill);
    }
}

void SequenceCore::RewindChildren() {
    // Latest first, so that where two entries drive one value the earliest
    // entry's start value is what remains.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        it->callbackFired = false;
        if (it->tween && !it->tween->isKilled)
            it->tween->ResetToStart();
    }
    cursorSec = 0.0f;
    cursorLoop = 0;
}

void SequenceCore::ApplyLoopTime(float loopTimeSec, int loopIndex, bool fireCallbacks) {
    const float loopSec = LoopDuration();
    // The sequence's own ease bends its whole clock. The clamp keeps an overshooting curve within
    // the timeline.
    if ((ease != Ease::Linear || customEase) && loopSec > 0.0f)
        loopTimeSec = std::clamp(EasedFraction(loopTimeSec) * loopSec, 0.0f, loopSec);
    if (loopIndex != cursorLoop) {
        // A restarting loop plays the children afresh from 0; a yoyo leaves them where they are,
        // and Advance walks them back.
        if (loopType != LoopType::Yoyo)
            RewindChildren();
        cursorLoop = loopIndex;
    }
    Advance(loopTimeSec, fireCallbacks);
}

void SequenceCore::Advance(float toSec, bool fireCallbacks) {
    if (toSec < cursorSec) {
        // Backwards (a yoyo loop): values follow, callbacks stay silent.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            // Entries that lie ahead again are re-armed, so their callbacks fire on the next
            // forward pass.
            if (toSec < it->startSec)
                it->callbackFired = false;
            TweenCore* child = it->tween.get();
            if (!child || child->isKilled || !child->hasStartup)
                continue;
            if (child->IsTargetDead()) {
                child->KillNow(false);
                continue;
            }
            const float local = toSec - it->startSec;
            // Still past this child's end, so its final value stands.
            if (local >= child->TotalDuration())
                continue;
            child->isComplete = false;
            // GotoTime applies nothing before the delay, so the time is raised to it, which puts
            // the child on its start value. With local -1 and a 0.5 s delay, it goes to 0.5.
            child->GotoTime(std::max(local, child->delaySec), false);
        }
        cursorSec = toSec;
        return;
    }

    // Forwards: stop at every entry's start and end on the way, so that callbacks
    // of different entries run in timeline order however long the step is.
    std::vector<float> stops;
    for (const Entry& entry : entries) {
        for (float t : {entry.startSec, entry.EndSec()}) {
            // For a step from 0 to 3 over a tween ending at 1 and a callback at 2, the stops are
            // 1, 2 and 3, so the tween completes before the callback fires.
            if (t > cursorSec && t < toSec)
                stops.push_back(t);
        }
    }
    stops.push_back(toSec);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());

    for (float stop : stops) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // A callback fired earlier in this pass may have killed the sequence.
            if (isKilled)
                return;
            Entry& entry = entries[i];
            if (stop < entry.startSec)
                continue;
            if (!entry.tween) {
                if (entry.callbackFired)
                    continue;
                // Marked even when callbacks are silent, so a later stop does not fire one already
                // passed.
                entry.callbackFired = true;
                if (fireCallbacks)
                    Fire(entry.callback);
                continue;
            }
            TweenCore* child = entry.tween.get();
            if (child->isKilled || child->isComplete)
                continue;
            if (child->IsTargetDead()) {
                child->KillNow(false);
                continue;
            }
            // Children count time from their entry's start: at stop 3, an entry starting at 2
            // plays its second 1.
            child->GotoTime(stop - entry.startSec, fireCallbacks);
        }
    }
    cursorSec = toSec;
}

} // namespace engine::detail
