#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_asset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace Varnel::SpineAnimation {

// An empty settings asset kept for the assets that refer to it.
struct SpineNameSettings {};

// The skeleton operations bound to one world skeleton. Deferred operations
// wait on this object, checking once a frame, until the skeleton has its
// animation state, then apply; disabling the controller drops them.
// SetAnimation and SetAnimationWithMixDuration skip a request for the
// animation they last started, so callers may ask every frame. Main thread.
class SpineAnimationController : public engine::Behaviour {
public:
    using Callback = std::function<void()>;
    using StateEventHandler = std::function<void(engine::TrackEntry&, const engine::SkeletonEvent&)>;

    engine::Ref<engine::SkeletonAnimation> spineSkeleton;
    engine::Ref<engine::MeshRenderer> meshSkeleton;
    bool useGhost = false;
    engine::Ref<engine::SkeletonGhost> skeletonGhost;
    // The animation last requested by the operations that record it.
    std::string currentAnimationState;

    // Presence checks; a failing one logs its error.
    bool HaveSkeleton() const;
    bool HaveRenderer() const;
    bool HaveGhost() const;

    // Deferred.
    void SetSkin(std::vector<std::string> nameSkins);
    void ChangeSkeletonDataAsset(std::shared_ptr<engine::SkeletonDataAsset> dataAsset,
                                 std::vector<std::string> nameSkins);
    void AddAnimation(engine::AnimationReferenceAsset animation, bool loop, int trackIndex = 1,
                      float timeScale = 1.0f, Callback callBack = {}, Callback callBackStart = {});
    void SetTimeScaleCurrentAnim(int trackIndex, float timeScale = 1.0f);
    // A name the skeleton data lack is skipped without a message.
    void SetAnimation(std::string name, bool loop, float timeScale = 1.0f, Callback callBack = {},
                      Callback callBackStart = {});
    void SetAnimationWithMixDuration(std::string name, bool loop, float timeScale = 1.0f,
                                     float mixDuration = 0.2f, Callback callBack = {},
                                     Callback callBackStart = {});
    void SetAnimationWithLoopCount(std::string name, int loopCount, float timeScale = 1.0f,
                                   Callback callBack = {}, Callback callBackStart = {});
    // Restarts the animation even when it is the current one.
    void SetAnimationLoopSame(std::string name, bool loop, float timeScale = 1.0f, Callback callBack = {},
                              Callback callBackStart = {});
    // Not deferred: moves the alpha towards value once a frame from now.
    void SetFadeOpacity(float value, float speed = 2.0f, Callback callBack = {});

    // Immediate.
    void ResetAnimationState() { currentAnimationState.clear(); }
    void ChangeSpineSkeleton(engine::SkeletonAnimation* skeleton);
    void ActiveMeshSkeleton(bool value);
    void SetOrderLayer(int value);
    void SetSortingLayer(const std::string& value);
    void SetAnimationStateEvent(StateEventHandler handler);
    // Stands for a caller's handler; does nothing.
    virtual void HandleAnimationStateEvent(engine::TrackEntry& trackEntry, const engine::SkeletonEvent& e);
    void ClearTrack();
    void ClearTrack(int id);
    void ClearTrackAdd();
    float GetTimeDurationOfAnimation(const std::string& name) const;
    bool HasAnimation(const std::string& name) const;
    bool IsSameSkeletonDataAsset(const std::shared_ptr<engine::SkeletonDataAsset>& skeletonDataAsset) const;
    void SetColorSkeletonSlot(const std::vector<std::string>& nameSlots, engine::Color color);

    // Properties; without the part they read 0, false, (0, 0), none or clear.
    float TimeScaleMain() const;
    void SetTimeScaleMain(float value);
    // Track 0's current entry; with none they read 1 and change nothing.
    float TimeScaleCurrentAnim() const;
    void SetTimeScaleCurrentAnim(float value);
    float Opacity() const;
    void SetOpacity(float value);
    engine::Vector2 ScaleSkeleton() const;
    void SetScaleSkeleton(engine::Vector2 value);
    float ScaleSkeletonX() const;
    void SetScaleSkeletonX(float value);
    float ScaleSkeletonY() const;
    void SetScaleSkeletonY(float value);
    engine::SkeletonAnimation::MaskInteraction MaskInteraction() const;
    void SetMaskInteraction(engine::SkeletonAnimation::MaskInteraction value);
    bool GhostEnable() const;
    void SetGhostEnable(bool value);
    float GhostSpawnInterval() const;
    void SetGhostSpawnInterval(float value);
    int GhostSpawnMaximum() const;
    void SetGhostSpawnMaximum(int value);
    float GhostFadeSpeed() const;
    void SetGhostFadeSpeed(float value);
    engine::Color GhostColor() const;
    void SetGhostColor(engine::Color value);

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Deferred(std::function<void(engine::SkeletonAnimation&)> apply);
};

} // namespace Varnel::SpineAnimation
