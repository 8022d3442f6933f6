/*
 * Plays animations on tracks and blends them into a skeleton's pose. SetAnimation and AddAnimation
 * create entries that are current on a track or queued behind its last entry; Update moves their
 * clocks, runs mixes and starts queued entries; Apply then reads those clocks to pose the bones
 * and slots. Notices are not sent where they arise but collected in one pending list, which Drain
 * delivers once the tracks are consistent, so listeners may change tracks freely. An entry owns
 * the one it mixes from and the one queued after it, and EndEntry cuts both links.
 */
#include "engine/skeleton/animation_state.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

// Needs at least one key, sorted by time. Outside the keys' range the first or last key is held
// with a factor of 0.
template <typename Key> std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float time) {
    // Index of the key at or before time, and the eased way to the next key.
    if (time <= keys.front().time)
        return {0, 0.0f};
    if (time >= keys.back().time)
        return {keys.size() - 1, 0.0f};
    // With keys at 0, 1 and 3 and time 1.5, the scan stops at index 1 and the span is 2, so the
    // ease gets 0.25. Passing equal times makes the later of two keys at one time count.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time)
        ++i;
    const Key& k = keys[i];
    const float span = keys[i + 1].time - k.time;
    if (k.curve.stepped || span <= 0.0f)
        return {i, 0.0f};
    return {i, EaseEvaluate(k.curve.ease, (time - k.time) / span)};
}

// Moves each keyed value from what the skeleton holds now towards the animation's value by alpha,
// so the result depends on what was applied before. Bones and slots without a timeline are left
// alone.
void ApplyAnimation(const Animation& animation, float time, Skeleton& skeleton, float alpha) {
    if (alpha <= 0.0f)
        return;
    auto& bones = skeleton.Bones();
    for (const BoneTimeline& timeline : animation.boneTimelines) {
        Bone& bone = bones[timeline.boneIndex];
        const auto [i, f] = Locate(timeline.keys, time);
        const auto& k = timeline.keys[i];
        // At the last key the next one is the same key, which keeps the index in range.
        const auto& n = timeline.keys[std::min(i + 1, timeline.keys.size() - 1)];
        // Rotation keys are interpolated as plain numbers, so keys of 0 and 720 with a factor of
        // 0.25 give 180 and the full turns survive. Only the blend onto the bone below goes
        // through DeltaAngle.
        const float vx = k.x + (n.x - k.x) * f;
        const float vy = k.y + (n.y - k.y) * f;
        switch (timeline.kind) {
        case BoneTimeline::Kind::Rotate:
            bone.rotation += Mathf::DeltaAngle(bone.rotation, vx) * alpha;
            break;
        case BoneTimeline::Kind::Translate:
            bone.x += (vx - bone.x) * alpha;
            bone.y += (vy - bone.y) * alpha;
            break;
        case BoneTimeline::Kind::Scale:
            bone.scaleX += (vx - bone.scaleX) * alpha;
            bone.scaleY += (vy - bone.scaleY) * alpha;
            break;
        }
    }
    auto& slots = skeleton.Slots();
    for (const SlotColorTimeline& timeline : animation.colorTimelines) {
        const auto [i, f] = Locate(timeline.keys, time);
        const Color& a = timeline.keys[i].color;
        const Color& b = timeline.keys[std::min(i + 1, timeline.keys.size() - 1)].color;
        Slot& slot = slots[timeline.slotIndex];
        slot.color = Color::LerpUnclamped(slot.color, Color::LerpUnclamped(a, b, f), alpha);
    }
    if (alpha < 0.5f)
        return; // a fading-out animation no longer decides what is shown
    // Names cannot be blended, so the latest key reached is taken as it stands. Before the first
    // key the slot keeps the attachment it has.
    for (const SlotAttachmentTimeline& timeline : animation.attachmentTimelines) {
        std::size_t i = 0;
        while (i + 1 < timeline.keys.size() && timeline.keys[i + 1].time <= time)
            ++i;
        if (time < timeline.keys[i].time)
            continue;
        slots[timeline.slotIndex].attachmentName = timeline.keys[i].name;
    }
}

} // namespace

// The pair is ordered: a mix from one animation to another says nothing about the way back. A
// negative duration is stored as 0.
void AnimationStateData::SetMix(std::string_view fromName, std::string_view toName, float durationSec) {
    mixes[{std::string(fromName), std::string(toName)}] = std::max(0.0f, durationSec);
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
    if (from && to) {
        auto it = mixes.find(std::pair<std::string, std::string>{from->name, to->name});
        if (it != mixes.end())
            return it->second;
    }
    return defaultMix;
}

// Maps the ever-growing track time into the animation: with a duration of 2, a track time of 5
// gives 1 when looping and 2 when not. Exactly at a loop's end the result is 0. A zero duration
// returns early, as fmod by zero gives no number.
float TrackEntry::AnimationTime() const {
    const float duration = Duration();
    if (duration <= 0.0f)
        return 0.0f;
    if (loop)
        return std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> stateData) : data(std::move(stateData)) {}

const Animation* AnimationState::Find(std::string_view animationName) const {
    const Animation* animation = data->SkeletonDataOf()->FindAnimation(animationName);
    if (!animation)
        Debug::LogError(fmt::format("Skeleton: no animation '{}' (file='{}'); nothing played", animationName,
                                    data->SkeletonDataOf()->path));
    return animation;
}

const Animation* AnimationState::Own(const Animation* animation) const {
    if (!animation)
        return nullptr;
    const auto& animations = data->SkeletonDataOf()->animations;
    // Compared by address, so even an identical copy from elsewhere is resolved by name.
    for (const Animation& own : animations) {
        if (&own == animation)
            return animation;
    }
    return Find(animation->name);
}

TrackEntryPtr AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks.size()))
        return nullptr;
    return tracks[trackIndex];
}

TrackEntryPtr AnimationState::NewEntry(int trackIndex, const Animation* animation, bool loop,
                                       const TrackEntry* last) {
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->trackIndex = trackIndex;
    entry->loop = loop;
    // With nothing before it on the track there is nothing to mix from, so the mix is 0.
    entry->mixDuration = last ? data->GetMix(last->animation, animation) : 0.0f;
    return entry;
}

// An unknown name becomes a null animation here, which the other overload turns into a null entry.
TrackEntryPtr AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    return SetAnimation(trackIndex, Find(animationName), loop);
}

TrackEntryPtr AnimationState::SetAnimation(int trackIndex, const Animation* animation, bool loop) {
    animation = Own(animation);
    if (!animation || trackIndex < 0)
        return nullptr;
    if (trackIndex >= static_cast<int>(tracks.size()))
        tracks.resize(trackIndex + 1);
    TrackEntryPtr current = tracks[trackIndex];
    bool interrupt = true;
    if (current) {
        // Whatever was queued behind the current entry never starts.
        for (TrackEntryPtr queued = current->next; queued; queued = queued->next)
            queued->ended = true;
        current->next = nullptr;
        // Example: walk plays, then run and jump are set before the next Update. Run was never
        // shown, so it gets Interrupt and End, and walk, if run was mixing from it, returns to the
        // track for jump to mix from. The link is cleared before EndEntry, which would otherwise
        // end walk too. Walk had its Interrupt when run replaced it, so it gets no second one.
        if (current->lastTrackTime < 0.0f) {
            // Never shown: nothing to mix from, it simply goes.
            tracks[trackIndex] = current->mixingFrom;
            current->mixingFrom = nullptr;
            pending.push_back({Kind::Interrupt, current, {}});
            EndEntry(current);
            current = tracks[trackIndex];
            interrupt = false;
        }
    }
    TrackEntryPtr entry = NewEntry(trackIndex, animation, loop, current.get());
    SetCurrent(trackIndex, entry, interrupt);
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                           float delay) {
    return AddAnimation(trackIndex, Find(animationName), loop, delay);
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, const Animation* animation, bool loop,
                                           float delay) {
    animation = Own(animation);
    if (!animation || trackIndex < 0)
        return nullptr;
    if (trackIndex >= static_cast<int>(tracks.size()))
        tracks.resize(trackIndex + 1);
    // The new entry goes behind the tail of the queue, and its mix duration is looked up against
    // that tail.
    TrackEntry* last = tracks[trackIndex].get();
    while (last && last->next)
        last = last->next.get();
    TrackEntryPtr entry = NewEntry(trackIndex, animation, loop, last);
    if (!last) {
        SetCurrent(trackIndex, entry, true);
        // Set after SetCurrent because there is no earlier entry to count on; Update counts this
        // delay down itself before the first step.
        entry->delay = std::max(0.0f, delay);
        return entry;
    }
    if (delay <= 0.0f) {
        // Finds the end on the previous entry's own clock. For a loop of 2 seconds at track time 5
        // the next end is 6, so a delay of 0 with a mix of 0.5 becomes 5.5 and the mix finishes as
        // the loop does. The mix duration is read now; changing it on the entry later does not
        // move the start.
        float end = last->Duration();
        if (last->loop && end > 0.0f)
            end *= 1.0f + std::floor(last->trackTime / end);
        delay = std::max(0.0f, end + delay - entry->mixDuration);
    }
    entry->delay = delay;
    last->next = entry;
    return entry;
}

// Puts the entry on the track and either keeps the old one as its mix source or ends it at once
// when there is no mix. Notices are queued as Interrupt, then any End, then Start.
void AnimationState::SetCurrent(int trackIndex, TrackEntryPtr entry, bool interrupt) {
    TrackEntryPtr from = tracks[trackIndex];
    tracks[trackIndex] = entry;
    if (from) {
        if (interrupt)
            pending.push_back({Kind::Interrupt, from, {}});
        if (entry->mixDuration > 0.0f) {
            // Only one level of mixing is kept: an older mix ends here.
            if (from->mixingFrom)
                EndEntry(from->mixingFrom);
            from->mixingFrom = nullptr;
            from->next = nullptr;
            entry->mixingFrom = from;
            entry->mixTime = 0.0f;
        } else {
            EndEntry(from);
        }
    }
    pending.push_back({Kind::Start, entry, {}});
}

// The ended flag makes a second call harmless, so an entry gets End at most once. The entry it was
// mixing from ends with it, and cutting the links keeps a held handle from keeping other entries
// alive.
void AnimationState::EndEntry(const TrackEntryPtr& entry) {
    if (!entry || entry->ended)
        return;
    entry->ended = true;
    pending.push_back({Kind::End, entry, {}});
    if (entry->mixingFrom)
        EndEntry(entry->mixingFrom);
    entry->mixingFrom = nullptr;
    for (TrackEntryPtr queued = entry->next; queued; queued = queued->next)
        queued->ended = true;
    entry->next = nullptr;
}

// Moves one entry's clock and queues the events and loop ends it crossed. A negative step counts
// as 0, so time never runs back. Even a zero step makes lastTrackTime non-negative, which marks
// the entry as shown. Without fireEvents the user events are dropped, but Complete is still
// queued.
void AnimationState::AdvanceEntry(const TrackEntryPtr& entry, float deltaSec, bool fireEvents) {
    const bool first = entry->lastTrackTime < 0.0f;
    const float before = entry->trackTime;
    const float after = before + std::max(0.0f, deltaSec);
    entry->trackTime = after;
    entry->lastTrackTime = before;
    const Animation& animation = *entry->animation;
    const float duration = animation.duration;

    // A window leaves out its start and includes its end, so an event on the border of two steps
    // fires once. The first step includes its start as well, or events at time 0 would be lost.
    auto fireWindow = [&](float from, float to, bool inclusive) {
        if (!fireEvents)
            return;
        for (const EventKey& key : animation.events) {
            if ((inclusive ? key.time >= from : key.time > from) && key.time <= to) {
                SkeletonEvent event{&data->SkeletonDataOf()->events[key.dataIndex], key.time, key.intValue,
                                    key.floatValue, key.stringValue};
                pending.push_back({Kind::UserEvent, entry, std::move(event)});
            }
        }
    };
    auto complete = [&] { pending.push_back({Kind::Complete, entry, {}}); };

    // An animation without length fires its events at 0 and completes on the first step only; this
    // also avoids dividing by zero below.
    if (duration <= 0.0f) {
        fireWindow(0.0f, 0.0f, first);
        if (first)
            complete();
        return;
    }
    // The step that reaches the end is cut off there and completes the entry. Later steps start at
    // or past the end and return, so Complete comes once.
    if (!entry->loop) {
        if (before >= duration)
            return;
        fireWindow(before, std::min(after, duration), first);
        if (after >= duration)
            complete();
        return;
    }
    // Splits a step at each loop end. With a duration of 1, going from 0.8 to 2.3 covers 0.8 to 1,
    // all of 0 to 1, then 0 to 0.3, with a Complete after each of the first two parts.
    float t = before;
    bool inclusive = first;
    while (true) {
        const float loopStart = std::floor(t / duration) * duration;
        const float loopEnd = loopStart + duration;
        fireWindow(t - loopStart, std::min(after, loopEnd) - loopStart, inclusive);
        if (after < loopEnd)
            break;
        complete();
        t = loopEnd;
        inclusive = true; // the next loop's events at 0 belong to this step
        // Landing exactly on the end fires the next loop's events at 0 now. The following step
        // leaves out its start, so they do not fire again.
        if (after == loopEnd) {
            fireWindow(0.0f, 0.0f, true);
            break;
        }
    }
}

// Advances the tracks first and calls listeners only at the end, so no listener can change the
// track list during the loop.
void AnimationState::Update(float deltaSec) {
    const float delta = deltaSec * timeScale;
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i) {
        TrackEntryPtr current = tracks[i];
        if (!current)
            continue;
        float d = delta * current->timeScale;
        // Only an entry not yet shown waits. The part of the step beyond the delay is played: with
        // 0.1 left and a step of 0.25, the entry starts 0.15 in.
        if (current->lastTrackTime < 0.0f && current->delay > 0.0f) {
            current->delay -= d;
            if (current->delay > 0.0f)
                continue;
            d = -current->delay;
            current->delay = 0.0f;
        }
        // The outgoing entry keeps moving on its own time scale but fires no user events. It is
        // unlinked before it ends, leaving the new entry as the track's only one.
        if (TrackEntryPtr from = current->mixingFrom) {
            AdvanceEntry(from, delta * from->timeScale, false);
            // The mix runs on the state's clock: a paused new entry still takes over.
            current->mixTime += delta;
            if (current->mixTime >= current->mixDuration) {
                current->mixingFrom = nullptr;
                EndEntry(from);
            }
        }
        AdvanceEntry(current, d, true);
        TrackEntryPtr next = current->next;
        // The time past the start point is passed on so no time is lost. With the current entry at
        // 2.3, a delay of 2 and a time scale of 2, the overflow is 0.15 seconds, which the next
        // entry's own scale then multiplies. One queued entry per track can start in a call.
        if (next && current->trackTime >= next->delay) {
            const float overflow =
                current->timeScale > 0.0f ? (current->trackTime - next->delay) / current->timeScale : 0.0f;
            // Unlinked before SetCurrent, because ending the old entry marks whatever is still
            // queued behind it as ended.
            current->next = nullptr;
            next->delay = 0.0f;
            SetCurrent(i, next, true);
            const float nextDelta = overflow * next->timeScale;
            next->mixTime = overflow;
            AdvanceEntry(next, nextDelta, true);
        }
    }
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // The blends start from the bones' present values, so without this reset each call would build
    // on the last pose.
    skeleton.SetBonesToSetupPose();
    std::vector<Bone>& bones = skeleton.Bones();
    for (const TrackEntryPtr& current : tracks) {
        // An entry contributes nothing until Update has advanced it.
        if (!current || current->lastTrackTime < 0.0f)
            continue;
        const TrackEntryPtr& from = current->mixingFrom;
        if (!from) {
            ApplyAnimation(*current->animation, current->AnimationTime(), skeleton, current->alpha);
            continue;
        }
        // Cross-fade the two full poses, so a bone only one of them keys eases
        // back to (or away from) the pose below instead of jumping at the end.
        const float mix =
            current->mixDuration > 0.0f ? Mathf::Clamp01(current->mixTime / current->mixDuration) : 1.0f;
        // Both animations start from the pose left by the lower tracks, so the bones are put back
        // between them. Slots are not put back: the new entry is applied second and works on what
        // the old one left there.
        const std::vector<Bone> below = bones;
        ApplyAnimation(*from->animation, from->AnimationTime(), skeleton, from->alpha);
        const std::vector<Bone> fromPose = bones;
        bones = below;
        ApplyAnimation(*current->animation, current->AnimationTime(), skeleton, current->alpha);
        // With 0.1 of a 0.4 second mix done, mix is 0.25, so x values of 10 and 30 give 15.
        for (std::size_t i = 0; i < bones.size(); ++i) {
            Bone& bone = bones[i];
            const Bone& f = fromPose[i];
            bone.rotation = f.rotation + Mathf::DeltaAngle(f.rotation, bone.rotation) * mix;
            bone.x = f.x + (bone.x - f.x) * mix;
            bone.y = f.y + (bone.y - f.y) * mix;
            bone.scaleX = f.scaleX + (bone.scaleX - f.scaleX) * mix;
            bone.scaleY = f.scaleY + (bone.scaleY - f.scaleY) * mix;
        }
    }
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks.size()) || !tracks[trackIndex])
        return;
    TrackEntryPtr current = tracks[trackIndex];
    // The track is emptied before Drain, so an animation that an End listener sets on it is kept.
    tracks[trackIndex] = nullptr;
    EndEntry(current);
    Drain();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i) {
        if (TrackEntryPtr current = tracks[i]) {
            tracks[i] = nullptr;
            EndEntry(current);
        }
    }
    // Cleared before the notices go out, so tracks that listeners fill are not thrown away.
    tracks.clear();
    Drain();
}

void AnimationState::Drain() {
    // A listener that calls Update or ClearTrack gets here again; the outer pass delivers what it
    // queued, which keeps the order.
    if (draining)
        return;
    draining = true;
    // Listeners may set animations: what they queue is delivered in this pass.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // Copied because a listener may grow the list and move its elements. The copy also keeps
        // the entry alive during the calls.
        const Pending p = pending[i];
        TrackEntry& entry = *p.entry;
        // Caught per notice, so a failing listener does not stop the later ones in the list. If
        // the entry's own call throws, the state-wide call for that notice is skipped.
        try {
            switch (p.kind) {
            case Kind::Start:
                entry.started = true;
                entry.Start.Invoke(entry);
                Start.Invoke(entry);
                break;
            case Kind::Interrupt:
                entry.Interrupt.Invoke(entry);
                Interrupt.Invoke(entry);
                break;
            case Kind::End:
                entry.End.Invoke(entry);
                End.Invoke(entry);
                break;
            case Kind::Complete:
                entry.Complete.Invoke(entry);
                Complete.Invoke(entry);
                break;
            case Kind::UserEvent:
                entry.UserEvent.Invoke(entry, p.event);
                UserEvent.Invoke(entry, p.event);
                break;
            }
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("Skeleton: a track listener failed: {} (animation='{}'); skipped",
                                        e.what(), entry.animation ? entry.animation->name : ""));
        }
    }
    pending.clear();
    draining = false;
}

} // namespace engine
