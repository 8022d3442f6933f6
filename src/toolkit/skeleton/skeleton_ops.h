#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_asset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class MeshRenderer;
} // namespace engine

// The skeleton operations themselves, applied at once to a skeleton that is
// ready (IsReady). MixSkinManager and SpineAnimationController defer them
// until it is; the messages name the operation's owner where it fails.
namespace Varnel::SpineAnimation::SkeletonOps {

using Callback = std::function<void()>;

bool IsReady(const engine::SkeletonInstance& ske);
const engine::Animation* FindAnimation(const engine::SkeletonInstance& ske, const std::string& name);
// A new skin named after the first name holding every named skin the data
// have (a missing one logs "Name skin <name> is null").
void Combine(engine::SkeletonInstance& ske, const std::vector<std::string>& nameSkins,
             const engine::Component& owner);
// Plays name on track 0: callBack on every completion, callBackStart on its
// start. A missing name logs "<name> is null". Gives the entry or none.
engine::TrackEntryPtr Play(engine::SkeletonInstance& ske, const std::string& name, bool loop, float timeScale,
                           const Callback& callBack, const Callback& callBackStart);
// Loops name on track 0: callBackStart until the first loop completes,
// callBack from the loopCount-th completion on.
void PlayCountingLoops(engine::SkeletonInstance& ske, const std::string& name, int loopCount, float timeScale,
                       const Callback& callBack, const Callback& callBackStart);
// Queues after the track's current entry, with no delay.
void Queue(engine::SkeletonInstance& ske, const engine::AnimationReferenceAsset& animation, bool loop,
           int trackIndex, float timeScale, const Callback& callBack, const Callback& callBackStart);
void SetCurrentTimeScale(engine::SkeletonInstance& ske, float value, const engine::Component& owner);
// Every track above 0, highest first.
void ClearAbove(engine::SkeletonInstance& ske);
void ColorSlots(engine::SkeletonInstance& ske, const std::vector<std::string>& nameSlots,
                engine::Color color);
engine::MeshRenderer* MeshRendererOf(const engine::Component& ske, const char* what);
void ApplyOrder(const engine::Component& ske, int value);
void ApplySortingLayer(const engine::Component& ske, const std::string& value);
// Seconds; a missing name logs "<name> is null" and gives 0.
float Duration(const engine::SkeletonInstance& ske, const std::string& name);
bool IsCurrent(const engine::SkeletonInstance& ske, const std::string& name);
engine::Vector2 ScaleOf(const engine::SkeletonInstance& ske);
// Points the component at another skeleton file with nameSkins' first as its
// initial skin, and rebuilds it from there.
void SwapData(engine::SkeletonInstance& ske, const std::shared_ptr<engine::SkeletonDataAsset>& asset,
              const std::vector<std::string>& nameSkins);

// One frame of a fade of the skeleton's alpha towards value on scaled time,
// snapping within 0.05 and then running callBack. False once at value.
bool FadeStep(engine::Skeleton& skeleton, float value, float speed, const Callback& callBack);

} // namespace Varnel::SpineAnimation::SkeletonOps
