#pragma once

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A skeleton file of the content with the mix settings animation states start
// from. Loads once, on first use; immutable afterwards and shared.
class SkeletonDataAsset {
public:
    struct MixPair {
        std::string from, to;
        float durationSec = 0.0f;
    };

    // resourcePath: "Skeletons/Mascot" for content/Resources/Skeletons/Mascot.json.
    explicit SkeletonDataAsset(std::string resourcePath, float defaultMix = 0.2f,
                               std::vector<MixPair> mixes = {});
    // One shared asset per path for the whole run (until the world resets), so a
    // missing file is reported once however many skeletons use it.
    static std::shared_ptr<SkeletonDataAsset> Load(const std::string& resourcePath);

    const std::string& resourcePath() const { return path; }
    // Resource path of an attachment's image: images sit beside the skeleton
    // file, so "Mascot/Body" of "Skeletons/Mascot" is "Skeletons/Mascot/Body".
    std::string ImageResourcePath(const std::string& image) const;
    // None when the file is missing or bad (logged once, at the first call).
    std::shared_ptr<const SkeletonData> GetSkeletonData() const;
    std::shared_ptr<AnimationStateData> NewAnimationStateData() const;

    float defaultMix;
    std::vector<MixPair> mixes;

private:
    std::string path;
    mutable bool loaded = false;
    mutable std::shared_ptr<const SkeletonData> data;
};

// Names one animation of a skeleton asset, so callers can hand animations around.
struct AnimationReferenceAsset {
    std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
    std::string animationName;

    // None (with no message) when the asset or the animation is missing.
    const Animation* GetAnimation() const;
};

} // namespace engine
