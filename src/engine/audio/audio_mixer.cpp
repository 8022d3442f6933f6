/*
 * Builds a tree of gain groups from layout rows and changes their volumes through named decibel
 * parameters. Groups and parameters are added only in Create, so later lookups and path searches
 * need no lock; just the volume numbers are written and read under it. Decibels become a linear
 * gain when they are set, which leaves the mixing side a walk of multiplications up the parent
 * chain.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/audio_lock.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                                 std::weak_ptr<AudioMixer> mixer)
    : groupName(std::move(name)), parentGroup(std::move(parent)), mixer(std::move(mixer)) {}

float AudioMixerGroup::EffectiveGainLocked() const {
    float result = 1.0f;
    // Raw pointers are enough for the walk because each group owns its parent. A gain of 0.5 under
    // a root at 0.5 gives 0.25.
    for (const AudioMixerGroup* group = this; group != nullptr; group = group->parentGroup.get())
        result *= group->gain;
    return result;
}

AudioMixer::AudioMixer(std::string name) : mixerName(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, const std::vector<GroupLayout>& layout) {
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    for (const GroupLayout& row : layout) {
        std::shared_ptr<AudioMixerGroup> parent;
        // True while no earlier group has this row's name.
        bool known = true;
        for (const auto& group : mixer->groups) {
            if (group->name() == row.name)
                known = false;
            if (!row.parent.empty() && group->name() == row.parent)
                parent = group;
        }
        // The first problem found is the one reported. A row without a parent passes only while
        // there are no groups, so the first accepted row is the root and the tree has just one.
        const char* problem = !known                                         ? "a group of that name exists"
                              : !row.parent.empty() && !parent               ? "its parent is unknown"
                              : row.parent.empty() && !mixer->groups.empty() ? "the mixer has a root already"
                                                                             : nullptr;
        if (problem != nullptr) {
            Debug::LogError(
                fmt::format("Audio: mixer '{}' group '{}' skipped: {}", mixer->mixerName, row.name, problem));
            continue;
        }
        // The group holds the mixer weakly: the mixer owns its groups, and a strong pointer back
        // would keep both alive for good.
        auto group = std::make_shared<AudioMixerGroup>(row.name, parent, mixer);
        mixer->groups.push_back(group);
        if (!row.exposedParameter.empty()) {
            // The group itself stays in the tree at gain 1; no parameter reaches it then.
            if (mixer->FindParameter(row.exposedParameter) != nullptr) {
                Debug::LogError(fmt::format("Audio: mixer '{}' parameter '{}' exposed twice; second skipped",
                                            mixer->mixerName, row.exposedParameter));
            } else {
                mixer->parameters.push_back({row.exposedParameter, group});
            }
        }
    }
    return mixer;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& parameter : parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float valueDb) {
    const Parameter* parameter = FindParameter(name);
    if (parameter == nullptr || !std::isfinite(valueDb))
        return false;
    // 0 dB gives 1, -20 dB gives 0.1. Worked out before the lock to keep the hold short.
    const float gain = std::pow(10.0f, valueDb / 20.0f);
    std::lock_guard lock(AudioLock());
    parameter->group->volumeDb = valueDb;
    parameter->group->gain = gain;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& valueDb) const {
    const Parameter* parameter = FindParameter(name);
    if (parameter == nullptr)
        return false;
    std::lock_guard lock(AudioLock());
    valueDb = parameter->group->volumeDb;
    return true;
}

std::string AudioMixer::PathOf(const AudioMixerGroup& group) const {
    std::string path = group.name();
    for (auto parent = group.parent(); parent; parent = parent->parent())
        path = parent->name() + "/" + path;
    return path;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : groups) {
        const std::string path = PathOf(*group);
        // The slash check matches whole names only: "Music" finds "Master/Music" but not
        // "Master/GameMusic". The size check before it keeps the index from going below zero.
        const bool matches = subPath.empty() || path == subPath ||
                             (path.size() > subPath.size() && path.ends_with(subPath) &&
                              path[path.size() - subPath.size() - 1] == '/');
        if (matches)
            found.push_back(group);
    }
    return found;
}

} // namespace engine
