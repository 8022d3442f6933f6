#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// One bus of a mixer. A source routed to it is scaled by its volume and by the volume of
// every group above it. Held by sources as std::shared_ptr; the group outlives its mixer
// harmlessly (it keeps its parents, so its gain is still defined).
class AudioMixerGroup {
public:
    const std::string& name() const { return groupName; }
    // The mixer it belongs to; none once that mixer is gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer.lock(); }
    std::shared_ptr<AudioMixerGroup> parent() const { return parentGroup; }

    // Linear gain of this group times that of its ancestors. Callers hold the audio lock.
    float EffectiveGainLocked() const;

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                    std::weak_ptr<AudioMixer> mixer);

private:
    friend class AudioMixer;
    std::string groupName;
    std::shared_ptr<AudioMixerGroup> parentGroup;
    std::weak_ptr<AudioMixer> mixer;
    float volumeDb = 0.0f; // guarded by the audio lock
    float gain = 1.0f;     // 10^(volumeDb / 20), kept with it
};

// A mixer: a tree of groups whose volumes are exposed as named parameters in decibels.
// The layout is data of whoever builds the mixer; the engine knows no group by name.
// Any thread (parameters are shared with the mixing thread under the audio lock).
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    struct GroupLayout {
        std::string name;
        std::string parent;           // empty for the root; must name an earlier group
        std::string exposedParameter; // name its volume is exposed under; empty: not exposed
    };

    // Builds the groups in order. A row whose parent is unknown, or a second root or a
    // repeated name, logs an error and is skipped (its children then are too).
    static std::shared_ptr<AudioMixer> Create(std::string name, const std::vector<GroupLayout>& layout);

    const std::string& name() const { return mixerName; }

    // Sets an exposed volume in decibels (0 dB leaves the sound as it is; -80 dB is as good as silent).
    // False for an unknown name or a value that is not a finite number, which is ignored.
    bool SetFloat(std::string_view name, float valueDb);
    // The exposed volume in decibels; false, with value untouched, for an unknown name.
    bool GetFloat(std::string_view name, float& valueDb) const;

    // Groups whose path ("Master/Music") ends with subPath, in creation order; subPath
    // "Master" finds the root, "" finds every group.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    explicit AudioMixer(std::string name);

private:
    struct Parameter {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
    };
    const Parameter* FindParameter(std::string_view name) const;
    std::string PathOf(const AudioMixerGroup& group) const;

    std::string mixerName;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
    std::vector<Parameter> parameters;
};

} // namespace engine
