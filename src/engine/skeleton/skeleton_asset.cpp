/*
 * Keeps one skeleton asset per resource path and reads its file when the data is first asked for.
 * Load fills the shared map, GetSkeletonData reads the file and remembers the result, and the
 * animation lookup and new state data build on that.
 */
#include "engine/skeleton/skeleton_asset.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"
#include "engine/resources/resources.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<SkeletonDataAsset>>& Assets() {
    static std::map<std::string, std::shared_ptr<SkeletonDataAsset>> assets;
    return assets;
}

} // namespace

SkeletonDataAsset::SkeletonDataAsset(std::string resourcePath, float defaultMix, std::vector<MixPair> mixes)
    : defaultMix(defaultMix), mixes(std::move(mixes)), path(std::move(resourcePath)) {}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Load(const std::string& resourcePath) {
    auto& assets = Assets();
    auto& asset = assets[resourcePath];
    if (!asset)
        asset = std::make_shared<SkeletonDataAsset>(resourcePath);
    return asset;
}

std::string SkeletonDataAsset::ImageResourcePath(const std::string& image) const {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? image : path.substr(0, slash + 1) + image;
}

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData() const {
    if (!loaded) {
        // Set before the attempt, so a failed load is remembered as well and later calls return
        // null without another read or message.
        loaded = true;
        if (Resources::IsSafePath(path)) {
            data = SkeletonData::LoadFile(Application::contentPath() + "/Resources/" + path + ".json");
        } else {
            Debug::LogError("Skeleton: the path '" + path + "' leaves the resource folder; no skeleton");
        }
    }
    return data;
}

std::shared_ptr<AnimationStateData> SkeletonDataAsset::NewAnimationStateData() const {
    auto skeletonData = GetSkeletonData();
    if (!skeletonData)
        return nullptr;
    auto stateData = std::make_shared<AnimationStateData>(skeletonData);
    stateData->defaultMix = defaultMix;
    // The settings are copied now; changing the asset's mixes later does not reach state data
    // already handed out.
    for (const MixPair& mix : mixes)
        stateData->SetMix(mix.from, mix.to, mix.durationSec);
    return stateData;
}

const Animation* AnimationReferenceAsset::GetAnimation() const {
    if (!skeletonDataAsset)
        return nullptr;
    auto data = skeletonDataAsset->GetSkeletonData();
    // The pointer leads into the skeleton data, so it lasts only while the asset or another owner
    // holds that data.
    return data ? data->FindAnimation(animationName) : nullptr;
}

} // namespace engine

// Drops only the map's references: assets held elsewhere live on, while the next Load of a path
// makes a new one.
void engine_state::ResetSkeletonAssets() {
    engine::Assets().clear();
}
