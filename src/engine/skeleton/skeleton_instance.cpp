/*
 * Turns a skeleton data asset into a posed skeleton plus its animation state, advances the two
 * together and hands out the resulting attachments as quads. Initialize must have succeeded first;
 * until then updates do nothing and the quad lists are empty. Quads start in skeleton units, take
 * unitScale in LocalQuads and the object's transform in WorldQuads.
 */
#include "engine/skeleton/skeleton_instance.h"

#include "engine/objects/transform.h"

namespace engine {

void SkeletonInstance::Initialize(bool overwrite) {
    if (skeleton && !overwrite)
        return;
    // The old pair goes before the asset is looked at, so a forced rebuild without a usable asset
    // ends with no skeleton.
    ReleaseSkeleton();
    if (!skeletonDataAsset)
        return;
    auto stateData = skeletonDataAsset->NewAnimationStateData();
    if (!stateData)
        return;
    // The skeleton takes its data from stateData first, because the state's constructor below is
    // given stateData by move.
    skeleton = std::make_unique<Skeleton>(stateData->SkeletonDataOf());
    if (!initialSkinName.empty())
        skeleton->SetSkin(initialSkinName);
    skeleton->SetSlotsToSetupPose();
    skeleton->UpdateWorldTransform();
    state = std::make_unique<AnimationState>(std::move(stateData));
}

void SkeletonInstance::ClearState() {
    if (state)
        state->ClearTracks();
}

void SkeletonInstance::UpdateSkeleton(float deltaSec) {
    if (!skeleton || !state)
        return;
    state->Update(deltaSec * timeScale);
    // A listener may have rebuilt or dropped the skeleton.
    if (!skeleton || !state)
        return;
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

std::vector<AttachmentQuad> SkeletonInstance::LocalQuads() const {
    if (!skeleton)
        return {};
    std::vector<AttachmentQuad> quads = skeleton->AttachmentQuads();
    for (AttachmentQuad& quad : quads) {
        for (Vector2& corner : quad.corners)
            corner = corner * unitScale;
    }
    return quads;
}

std::vector<AttachmentQuad> SkeletonInstance::WorldQuads(const Transform& transform) const {
    std::vector<AttachmentQuad> quads = LocalQuads();
    for (AttachmentQuad& quad : quads) {
        for (Vector2& corner : quad.corners) {
            // The corners already carry unitScale here, so the transform sees local units; z
            // enters as 0 and is dropped afterwards.
            const Vector3 world = transform.TransformPoint(Vector3{corner.x, corner.y, 0.0f});
            corner = {world.x, world.y};
        }
    }
    return quads;
}

std::string SkeletonInstance::ImagePath(const AttachmentQuad& quad) const {
    return skeletonDataAsset ? skeletonDataAsset->ImageResourcePath(quad.image) : quad.image;
}

} // namespace engine
