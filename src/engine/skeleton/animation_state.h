#pragma once

#include "engine/animation/notice.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A user event fired by an animation's event keys.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    const std::string& Name() const { return data->name; }
};

class TrackEntry;
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

// Mix durations between animations, by name pair, with a default.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data(std::move(data)) {}
    const std::shared_ptr<const SkeletonData>& SkeletonDataOf() const { return data; }
    float defaultMix = 0.0f;
    void SetMix(std::string_view fromName, std::string_view toName, float durationSec);
    float GetMix(const Animation* from, const Animation* to) const;

private:
    std::shared_ptr<const SkeletonData> data;
    std::map<std::pair<std::string, std::string>, float, std::less<>> mixes;
};

// One animation playing (or queued) on a track. Held by the state while it plays;
// a handle kept after the entry ended stays valid but does nothing.
class TrackEntry {
public:
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    // Seconds before a queued entry starts, counted on the entry before it.
    float delay = 0.0f;
    float timeScale = 1.0f;
    // Seconds over which this entry takes over from the one it replaces.
    float mixDuration = 0.0f;
    float alpha = 1.0f;

    float trackTime = 0.0f; // seconds played, already scaled
    float mixTime = 0.0f;
    TrackEntryPtr mixingFrom;
    TrackEntryPtr next; // queued after this one

    float AnimationTime() const;
    float Duration() const { return animation ? animation->duration : 0.0f; }
    bool IsComplete() const { return trackTime >= Duration(); }
    bool HasEnded() const { return ended; }

    // Delivered during AnimationState::Update, in the order they happen, so a
    // listener added right after SetAnimation still hears the start.
    Notice<TrackEntry&> Start;
    Notice<TrackEntry&> Interrupt;
    Notice<TrackEntry&> End;
    // At the end of every loop of a looping entry; once for a single play.
    Notice<TrackEntry&> Complete;
    Notice<TrackEntry&, const SkeletonEvent&> UserEvent;

private:
    friend class AnimationState;
    float lastTrackTime = -1.0f; // < 0: not yet applied
    bool started = false;
    bool ended = false;
};

// Plays animations on numbered tracks and poses a skeleton with them. Higher
// tracks are applied over lower ones. Main thread only.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<AnimationStateData> data);

    AnimationStateData& Data() { return *data; }
    float timeScale = 1.0f;

    // Replaces whatever plays on the track, mixing from it for the new entry's
    // mix duration. A name the data lack logs and gives none.
    TrackEntryPtr SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    TrackEntryPtr SetAnimation(int trackIndex, const Animation* animation, bool loop);
    // Queues after the last entry of the track. delay > 0: seconds after that
    // entry starts; delay <= 0: its end (its next loop end when looping) minus the
    // mix duration, plus delay. On an empty track it plays after delay seconds.
    TrackEntryPtr AddAnimation(int trackIndex, std::string_view animationName, bool loop, float delay);
    TrackEntryPtr AddAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
    TrackEntryPtr GetCurrent(int trackIndex) const;
    int TrackCount() const { return static_cast<int>(tracks.size()); }
    void ClearTrack(int trackIndex);
    void ClearTracks();

    void Update(float deltaSec);
    // Poses the skeleton: bones from their setup pose plus every track; slots
    // only where an animation keys them. Call UpdateWorldTransform after.
    void Apply(Skeleton& skeleton) const;

    // State-wide listeners, after the entry's own.
    Notice<TrackEntry&> Start;
    Notice<TrackEntry&> Interrupt;
    Notice<TrackEntry&> End;
    Notice<TrackEntry&> Complete;
    Notice<TrackEntry&, const SkeletonEvent&> UserEvent;

private:
    enum class Kind { Start, Interrupt, End, Complete, UserEvent };
    struct Pending {
        Kind kind;
        TrackEntryPtr entry;
        SkeletonEvent event;
    };

    TrackEntryPtr NewEntry(int trackIndex, const Animation* animation, bool loop, const TrackEntry* last);
    void SetCurrent(int trackIndex, TrackEntryPtr entry, bool interrupt);
    void EndEntry(const TrackEntryPtr& entry);
    void AdvanceEntry(const TrackEntryPtr& entry, float deltaSec, bool fireEvents);
    void Drain();
    const Animation* Find(std::string_view animationName) const;
    // The animation itself when it belongs to this state's data, else the one of
    // the same name there (an animation of other data would pose foreign bones).
    const Animation* Own(const Animation* animation) const;

    std::shared_ptr<AnimationStateData> data;
    std::vector<TrackEntryPtr> tracks;
    std::vector<Pending> pending;
    bool draining = false;
};

} // namespace engine
