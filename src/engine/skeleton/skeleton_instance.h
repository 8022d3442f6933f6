#pragma once

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_asset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

// What both skeleton kinds share: a skeleton and its animation state built from
// a data asset. Without a usable asset there is no skeleton and no state, and
// nothing is drawn (the asset has logged why, once). Mixed into the world and
// the interface component; find it on an object with GetComponent<SkeletonInstance>().
class SkeletonInstance {
public:
    virtual ~SkeletonInstance() = default;

    std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName; // empty: the data's default skin only
    float timeScale = 1.0f;
    bool unscaledTime = false;
    // Skeleton units (pixels of the art) to the object's local units.
    float unitScale = 1.0f;

    Skeleton* GetSkeleton() const { return skeleton.get(); }
    AnimationState* GetAnimationState() const { return state.get(); }
    bool IsValid() const { return skeleton && state; }

    // Builds skeleton and state from the asset. Without overwrite an existing
    // skeleton is kept. An initial skin the data lack is left unset.
    void Initialize(bool overwrite);
    // Empties every track; the pose stays.
    void ClearState();
    // Advances the state by deltaSec times timeScale, poses the skeleton and
    // updates its world transform; 0 shows a change made to the skeleton at once.
    void UpdateSkeleton(float deltaSec);

    // Attachments in the object's local space, in draw order.
    std::vector<AttachmentQuad> LocalQuads() const;
    // The same in world space through transform.
    std::vector<AttachmentQuad> WorldQuads(const Transform& transform) const;
    // Resource path of a quad's image (images sit beside the skeleton file).
    std::string ImagePath(const AttachmentQuad& quad) const;

protected:
    SkeletonInstance() = default;
    void ReleaseSkeleton() {
        state.reset();
        skeleton.reset();
    }

private:
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

} // namespace engine
