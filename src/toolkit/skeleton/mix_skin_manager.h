#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_asset.h"

#include "toolkit/core/singleton_component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Varnel::SpineAnimation {

// Operations on skeletons handed in as arguments: combined skins, data swaps,
// playing and queueing animations with callbacks, time scales, draw order,
// opacity and fades, scale, masking and slot colours. Each exists for the
// world kind (SkeletonAnimation) and the interface kind (SkeletonGraphic).
//
// The deferred operations start a routine on the manager that waits, checking
// once per frame, until the skeleton has built its animation state, and then
// applies the operation (at once when it is ready already). A skeleton
// destroyed meanwhile makes the operation do nothing; disabling or destroying
// the manager, or StopAllRoutines, drops every pending one. The manager keeps
// no state of its own. Main thread only.
class MixSkinManager : public SingletonComponent<MixSkinManager> {
public:
    using Callback = std::function<void()>;
    using StateEventHandler = std::function<void(engine::TrackEntry&, const engine::SkeletonEvent&)>;
    using World = engine::SkeletonAnimation;
    using Interface = engine::SkeletonGraphic;

    // Deferred.
    void SetSkinSkeleton(World* ske, std::vector<std::string> nameSkins);
    void SetSkinSkeleton(Interface* ske, std::vector<std::string> nameSkins);
    void SetTimeScaleMain(World* ske, float value);
    void SetTimeScaleMain(Interface* ske, float value);
    void SetTimeScaleCurrentAnim(World* ske, float value);
    void SetTimeScaleCurrentAnim(Interface* ske, float value);
    void SetSkeletonDataAsset(World* ske, std::shared_ptr<engine::SkeletonDataAsset> asset,
                              std::vector<std::string> nameSkins);
    void SetSkeletonDataAsset(Interface* ske, std::shared_ptr<engine::SkeletonDataAsset> asset,
                              std::vector<std::string> nameSkins);
    // The mesh renderer on the skeleton's object; without one an error is logged.
    void SetOrderLayer(World* ske, int value);
    void SetOrderLayer(Interface* ske, int value);
    void SetSortingLayer(World* ske, std::string value);
    void SetSortingLayer(Interface* ske, std::string value);
    // Plays on track 0. callBack runs on every completion of the entry (each
    // loop of a looping one), callBackStart on its start.
    void SetAnimation(World* ske, std::string name, bool loop, float timeScale = 1.0f, Callback callBack = {},
                      Callback callBackStart = {});
    void SetAnimation(Interface* ske, std::string name, bool loop, float timeScale = 1.0f,
                      Callback callBack = {}, Callback callBackStart = {});
    void SetAnimationWithMixDuration(World* ske, std::string name, bool loop, float timeScale = 1.0f,
                                     float mixDuration = 0.2f, Callback callBack = {},
                                     Callback callBackStart = {});
    void SetAnimationWithMixDuration(Interface* ske, std::string name, bool loop, float timeScale = 1.0f,
                                     float mixDuration = 0.2f, Callback callBack = {},
                                     Callback callBackStart = {});
    // Loops on track 0: callBackStart until the first loop completes, callBack
    // from the loopCount-th completion on, at each completion.
    void SetAnimationLoopCount(World* ske, std::string name, int loopCount, float timeScale = 1.0f,
                               Callback callBack = {}, Callback callBackStart = {});
    void SetAnimationLoopCount(Interface* ske, std::string name, int loopCount, float timeScale = 1.0f,
                               Callback callBack = {}, Callback callBackStart = {});
    // Queues after the track's current entry, with no delay.
    void AddAnimation(World* ske, engine::AnimationReferenceAsset animation, bool loop, int trackIndex = 1,
                      float timeScale = 1.0f, Callback callBack = {}, Callback callBackStart = {});
    void AddAnimation(Interface* ske, engine::AnimationReferenceAsset animation, bool loop,
                      int trackIndex = 1, float timeScale = 1.0f, Callback callBack = {},
                      Callback callBackStart = {});
    void SetAnimationStateEvent(World* ske, StateEventHandler HandleAnimationStateEvent);
    void SetAnimationStateEvent(Interface* ske, StateEventHandler HandleAnimationStateEvent);
    // The world kind also goes back to its setup pose.
    void ClearAllTrack(World* ske);
    void ClearAllTrack(Interface* ske);
    void ClearTrack(World* ske, int id);
    void ClearTrack(Interface* ske, int id);
    // Every track above 0, highest first.
    void ClearTrackAdd(World* ske);
    void ClearTrackAdd(Interface* ske);
    void SetOpacity(World* ske, float value);
    void SetOpacity(Interface* ske, float value);
    void SetScaleSkeleton(World* ske, engine::Vector2 scale);
    void SetScaleSkeleton(Interface* ske, engine::Vector2 scale);
    void SetScaleSkeletonX(World* ske, float scale);
    void SetScaleSkeletonX(Interface* ske, float scale);
    void SetScaleSkeletonY(World* ske, float scale);
    void SetScaleSkeletonY(Interface* ske, float scale);
    void SetMaskInteraction(World* ske, World::MaskInteraction maskInteraction);
    void SetMaskable(Interface* ske, bool value);
    // A name without a slot logs "Slot <name> was not found" and is skipped.
    void SetColorSkeletonSlot(World* ske, std::vector<std::string> nameSlots, engine::Color color);
    void SetColorSkeletonSlot(Interface* ske, std::vector<std::string> nameSlots, engine::Color color);

    // Immediate. A new skin named after the first name, holding every named
    // skin the data have (a missing one logs "Name skin <name> is null").
    void ChangeSkinSkeleton(World* ske, const std::vector<std::string>& nameSkins);
    void ChangeSkinSkeleton(Interface* ske, const std::vector<std::string>& nameSkins);
    static bool HasAnimation(const World* ske, const std::string& name);
    static bool HasAnimation(const Interface* ske, const std::string& name);
    static bool IsCurrentAnimation(const World* ske, const std::string& name);
    static bool IsCurrentAnimation(const Interface* ske, const std::string& name);
    // Seconds; a missing name logs "<name> is null" and gives 0.
    static float GetTimeDurationOfAnimation(const World* ske, const std::string& name);
    static float GetDurationOfAnimation(const Interface* ske, const std::string& name);
    static bool IsSameSkeletonDataAsset(const World* ske,
                                        const std::shared_ptr<engine::SkeletonDataAsset>& dataAsset);
    static bool IsSameSkeletonDataAsset(const Interface* ske,
                                        const std::shared_ptr<engine::SkeletonDataAsset>& dataAsset);
    engine::Vector2 GetScaleSkeleton(const World* ske) const;
    engine::Vector2 GetScaleSkeleton(const Interface* ske) const;
    float GetScaleSkeletonX(const World* ske) const;
    float GetScaleSkeletonX(const Interface* ske) const;
    float GetScaleSkeletonY(const World* ske) const;
    float GetScaleSkeletonY(const Interface* ske) const;
    World::MaskInteraction GetMaskInteraction(const World* ske) const;
    bool GetMaskable(const Interface* ske) const;

    // Moves the skeleton's alpha towards value once per frame on scaled time,
    // starting now, without waiting for readiness; snaps within 0.05 and then
    // runs callBack once.
    void SetFadeOpacity(World* ske, float value, float speed = 2.0f, Callback callBack = {});
    void SetFadeOpacity(Interface* ske, float value, float speed = 2.0f, Callback callBack = {});
    // Stops every pending operation and fade.
    void StopAllRoutines();

private:
    template <class TSke> void Deferred(TSke* ske, std::function<void(TSke&)> apply);
    template <class TSke> void FadeOpacity(TSke* ske, float value, float speed, Callback callBack);
};

} // namespace Varnel::SpineAnimation
