/*
 * Edits the timeline of a sequence. The public calls work out a start time from what is already
 * there, then store an entry, with tweens going through Add for checking. Append positions come
 * from LoopDuration and Join positions from lastAppendStartSec, so the order of calls shapes the
 * result. On a killed or empty sequence the calls change nothing.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

// The unchecked cast holds because a Sequence can be constructed only from a SequenceCore; a null
// core stays null.
std::shared_ptr<detail::SequenceCore> Sequence::Seq() const {
    auto core = Alive();
    return std::static_pointer_cast<detail::SequenceCore>(core);
}

void Sequence::Add(float atSec, const Tween& tween, bool isAppend) {
    auto seq = Seq();
    auto child = tween.Core();
    if (!seq)
        return;
    if (!child || child->isKilled) {
        Debug::LogWarning("Tween: a killed or empty tween was added to a sequence; ignored");
        return;
    }
    if (child.get() == seq.get() || child->isNested || child->elapsedSec > 0.0f || child->hasStartup) {
        Debug::LogWarning("Tween: a tween already playing or nested was added to a sequence; ignored");
        return;
    }
    if (child->IsInfinite()) {
        Debug::LogWarning("Tween: a tween looping forever was added to a sequence; it plays once");
        child->loops = 1;
    }
    if (child->speedBased) {
        Debug::LogWarning(
            "Tween: a speed-based tween was added to a sequence; its speed is taken as seconds");
        child->speedBased = false;
    }
    child->isNested = true;
    // A child that killed itself on completion would be skipped when the sequence loops or
    // rewinds, so it must outlive its own end.
    child->autoKill = false;
    detail::SequenceCore::Entry entry;
    entry.startSec = std::max(0.0f, atSec);
    entry.tween = child;
    seq->entries.push_back(std::move(entry));
    seq->lastAppendStartSec = std::max(0.0f, atSec);
    // Inserted tweens don't move this mark, yet Append still clears them through LoopDuration:
    // after a 1 s append and a 2 s tween inserted at 0.5, the next append starts at 2.5.
    if (isAppend)
        seq->lastAppendEndSec = seq->entries.back().EndSec();
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto seq = Seq())
        Add(seq->LoopDuration(), tween, true);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto seq = Seq())
        Add(seq->lastAppendStartSec, tween, false);
    return *this;
}

Sequence& Sequence::Insert(float atSec, const Tween& tween) {
    Add(atSec, tween, false);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    auto seq = Seq();
    auto child = tween.Core();
    // Unusable tweens go to Add, by way of Insert, for its warning, before any entry has been
    // shifted.
    if (!seq || !child || child->isKilled || child->isNested)
        return Insert(0.0f, tween);
    seq->ShiftEntries(child->TotalDuration());
    Add(0.0f, tween, false);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto seq = Seq())
        return InsertCallback(seq->LoopDuration(), std::move(callback));
    return *this;
}

// Leaves lastAppendStartSec alone, so a Join after a callback still lines up with the last tween.
Sequence& Sequence::InsertCallback(float atSec, std::function<void()> callback) {
    if (auto seq = Seq()) {
        detail::SequenceCore::Entry entry;
        entry.startSec = std::max(0.0f, atSec);
        entry.callback = std::move(callback);
        seq->entries.push_back(std::move(entry));
    }
    return *this;
}

// Adds no entry; the gap exists only as a later append end.
Sequence& Sequence::AppendInterval(float sec) {
    if (auto seq = Seq())
        seq->lastAppendEndSec = seq->LoopDuration() + std::max(0.0f, sec);
    return *this;
}

Sequence& Sequence::PrependInterval(float sec) {
    if (auto seq = Seq())
        seq->ShiftEntries(std::max(0.0f, sec));
    return *this;
}

} // namespace engine
