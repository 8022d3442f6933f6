/*
 * Changes and reads the look and animation of two kinds of skeleton component, World and
 * Interface, mostly through matching pairs of overloads. Most setters wrap their change in a
 * closure for Deferred, whose coroutine applies it once the skeleton is ready, possibly after the
 * call has returned. Fades instead step the opacity once a frame, and queries answer at once from
 * the present state. The coroutines belong to the manager, so StopAllRoutines can cancel them
 * together.
 */
#include "toolkit/skeleton/mix_skin_manager.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routines/routine.h"
#include "engine/time/time.h"

#include "toolkit/skeleton/skeleton_ops.h"

#include <cmath>
#include <utility>

namespace Varnel::SpineAnimation {

namespace {

using namespace SkeletonOps;
using engine::SkeletonInstance;

} // namespace

// apply takes the skeleton as an argument instead of capturing it, because the object may be
// destroyed during the wait; the Ref is asked again before use. Closures passed in must hold their
// data by value, as the caller's arguments may be gone by the time they run.
template <class TSke> void MixSkinManager::Deferred(TSke* ske, std::function<void(TSke&)> apply) {
    engine::Ref<TSke> handle(ske);
    StartCoroutine([handle, apply = std::move(apply)]() -> engine::Routine {
        // A skeleton that is gone (or never was) ends the wait without effect.
        co_await engine::WaitUntil([handle] { return !handle || IsReady(*handle); });
        if (TSke* live = handle.Get())
            apply(*live);
    });
}

// The component and its skeleton are looked up again on each pass, since either can go away
// between frames. FadeStep receives the callback and says whether to go on, so a skeleton lost
// midway ends the fade without the callback.
template <class TSke>
void MixSkinManager::FadeOpacity(TSke* ske, float value, float speed, Callback callBack) {
    engine::Ref<TSke> handle(ske);
    StartCoroutine([handle, value, speed, callBack = std::move(callBack)]() -> engine::Routine {
        while (true) {
            TSke* live = handle.Get();
            engine::Skeleton* skeleton = live ? live->GetSkeleton() : nullptr;
            if (skeleton == nullptr || !FadeStep(*skeleton, value, speed, callBack))
                co_return;
            co_await engine::NextFrame{};
        }
    });
}

// Skins.

void MixSkinManager::SetSkinSkeleton(World* ske, std::vector<std::string> nameSkins) {
    Deferred<World>(ske, [nameSkins](World& s) { Combine(s, nameSkins, s); });
}
void MixSkinManager::SetSkinSkeleton(Interface* ske, std::vector<std::string> nameSkins) {
    Deferred<Interface>(ske, [nameSkins](Interface& s) { Combine(s, nameSkins, s); });
}
// Works within the call, unlike SetSkinSkeleton: Combine has run on return, but nothing here waits
// for the skeleton to be ready, so the caller must know that it is. Null is ignored.
void MixSkinManager::ChangeSkinSkeleton(World* ske, const std::vector<std::string>& nameSkins) {
    if (ske != nullptr)
        Combine(*ske, nameSkins, *ske);
}
void MixSkinManager::ChangeSkinSkeleton(Interface* ske, const std::vector<std::string>& nameSkins) {
    if (ske != nullptr)
        Combine(*ske, nameSkins, *ske);
}

// The old state is cleared before the data is swapped, so that no animation of the old asset plays
// on against the new one. The swap can leave the component invalid, and then Combine is skipped.
void MixSkinManager::SetSkeletonDataAsset(World* ske, std::shared_ptr<engine::SkeletonDataAsset> asset,
                                          std::vector<std::string> nameSkins) {
    Deferred<World>(ske, [asset, nameSkins](World& s) {
        s.ClearState();
        SwapData(s, asset, nameSkins);
        if (s.IsValid())
            Combine(s, nameSkins, s);
    });
}
void MixSkinManager::SetSkeletonDataAsset(Interface* ske, std::shared_ptr<engine::SkeletonDataAsset> asset,
                                          std::vector<std::string> nameSkins) {
    engine::Ref<MixSkinManager> self(this);
    Deferred<Interface>(ske, [self, asset, nameSkins](Interface& s) {
        s.Clear();
        SwapData(s, asset, nameSkins);
        s.SetMaterialDirty();
        // The skins go through SetSkinSkeleton and so through a second wait, because the swapped
        // component may not be ready yet. The manager is reached through a Ref, as it can be gone
        // when this runs.
        if (MixSkinManager* manager = self.Get())
            manager->SetSkinSkeleton(&s, nameSkins);
    });
}

// Time scales and sorting.

void MixSkinManager::SetTimeScaleMain(World* ske, float value) {
    Deferred<World>(ske, [value](World& s) { s.timeScale = value; });
}
void MixSkinManager::SetTimeScaleMain(Interface* ske, float value) {
    Deferred<Interface>(ske, [value](Interface& s) { s.timeScale = value; });
}
void MixSkinManager::SetTimeScaleCurrentAnim(World* ske, float value) {
    Deferred<World>(ske, [value](World& s) { SetCurrentTimeScale(s, value, s); });
}
void MixSkinManager::SetTimeScaleCurrentAnim(Interface* ske, float value) {
    Deferred<Interface>(ske, [value](Interface& s) { SetCurrentTimeScale(s, value, s); });
}
void MixSkinManager::SetOrderLayer(World* ske, int value) {
    Deferred<World>(ske, [value](World& s) { ApplyOrder(s, value); });
}
void MixSkinManager::SetOrderLayer(Interface* ske, int value) {
    Deferred<Interface>(ske, [value](Interface& s) { ApplyOrder(s, value); });
}
void MixSkinManager::SetSortingLayer(World* ske, std::string value) {
    Deferred<World>(ske, [value](World& s) { ApplySortingLayer(s, value); });
}
void MixSkinManager::SetSortingLayer(Interface* ske, std::string value) {
    Deferred<Interface>(ske, [value](Interface& s) { ApplySortingLayer(s, value); });
}

// Animations.

void MixSkinManager::SetAnimation(World* ske, std::string name, bool loop, float timeScale, Callback callBack,
                                  Callback callBackStart) {
    // The closure copies the name and both callbacks. If the skeleton is destroyed before it
    // becomes ready, Play is not reached and neither callback runs, so nothing vital should hang
    // on them alone.
    Deferred<World>(ske, [=](World& s) { Play(s, name, loop, timeScale, callBack, callBackStart); });
}
void MixSkinManager::SetAnimation(Interface* ske, std::string name, bool loop, float timeScale,
                                  Callback callBack, Callback callBackStart) {
    Deferred<Interface>(ske, [=](Interface& s) { Play(s, name, loop, timeScale, callBack, callBackStart); });
}
void MixSkinManager::SetAnimationWithMixDuration(World* ske, std::string name, bool loop, float timeScale,
                                                 float mixDuration, Callback callBack,
                                                 Callback callBackStart) {
    Deferred<World>(ske, [=](World& s) {
        // A null entry from Play leaves nothing to set. The mix is written to this one entry, so
        // the asset's shared mix times stay as they are; 0.2 blends from the previous animation
        // over 0.2 seconds.
        if (auto entry = Play(s, name, loop, timeScale, callBack, callBackStart))
            entry->mixDuration = mixDuration;
    });
}
void MixSkinManager::SetAnimationWithMixDuration(Interface* ske, std::string name, bool loop, float timeScale,
                                                 float mixDuration, Callback callBack,
                                                 Callback callBackStart) {
    Deferred<Interface>(ske, [=](Interface& s) {
        if (auto entry = Play(s, name, loop, timeScale, callBack, callBackStart))
            entry->mixDuration = mixDuration;
    });
}
void MixSkinManager::SetAnimationLoopCount(World* ske, std::string name, int loopCount, float timeScale,
                                           Callback callBack, Callback callBackStart) {
    Deferred<World>(
        ske, [=](World& s) { PlayCountingLoops(s, name, loopCount, timeScale, callBack, callBackStart); });
}
void MixSkinManager::SetAnimationLoopCount(Interface* ske, std::string name, int loopCount, float timeScale,
                                           Callback callBack, Callback callBackStart) {
    Deferred<Interface>(ske, [=](Interface& s) {
        PlayCountingLoops(s, name, loopCount, timeScale, callBack, callBackStart);
    });
}
void MixSkinManager::AddAnimation(World* ske, engine::AnimationReferenceAsset animation, bool loop,
                                  int trackIndex, float timeScale, Callback callBack,
                                  Callback callBackStart) {
    Deferred<World>(
        ske, [=](World& s) { Queue(s, animation, loop, trackIndex, timeScale, callBack, callBackStart); });
}
void MixSkinManager::AddAnimation(Interface* ske, engine::AnimationReferenceAsset animation, bool loop,
                                  int trackIndex, float timeScale, Callback callBack,
                                  Callback callBackStart) {
    Deferred<Interface>(ske, [=](Interface& s) {
        Queue(s, animation, loop, trackIndex, timeScale, callBack, callBackStart);
    });
}
// The handler is added to UserEvent, so earlier handlers stay subscribed; call this once for a
// component and handler rather than before each animation.
void MixSkinManager::SetAnimationStateEvent(World* ske, StateEventHandler HandleAnimationStateEvent) {
    Deferred<World>(ske, [HandleAnimationStateEvent](World& s) {
        s.GetAnimationState()->UserEvent += HandleAnimationStateEvent;
    });
}
void MixSkinManager::SetAnimationStateEvent(Interface* ske, StateEventHandler HandleAnimationStateEvent) {
    Deferred<Interface>(ske, [HandleAnimationStateEvent](Interface& s) {
        s.GetAnimationState()->UserEvent += HandleAnimationStateEvent;
    });
}

// Tracks.

void MixSkinManager::ClearAllTrack(World* ske) {
    // Clearing tracks stops the animations but leaves the skeleton in its last pose, so the setup
    // pose is restored afterwards. A jump cut short at its peak would otherwise stay frozen there.
    Deferred<World>(ske, [](World& s) {
        s.GetAnimationState()->ClearTracks();
        s.GetSkeleton()->SetToSetupPose();
    });
}
// Only the tracks are cleared here, so the last pose stays until something else changes it.
void MixSkinManager::ClearAllTrack(Interface* ske) {
    Deferred<Interface>(ske, [](Interface& s) { s.GetAnimationState()->ClearTracks(); });
}
void MixSkinManager::ClearTrack(World* ske, int id) {
    Deferred<World>(ske, [id](World& s) { s.GetAnimationState()->ClearTrack(id); });
}
void MixSkinManager::ClearTrack(Interface* ske, int id) {
    Deferred<Interface>(ske, [id](Interface& s) { s.GetAnimationState()->ClearTrack(id); });
}
void MixSkinManager::ClearTrackAdd(World* ske) {
    Deferred<World>(ske, [](World& s) { ClearAbove(s); });
}
void MixSkinManager::ClearTrackAdd(Interface* ske) {
    Deferred<Interface>(ske, [](Interface& s) { ClearAbove(s); });
}

// Look.

void MixSkinManager::SetOpacity(World* ske, float value) {
    // Only alpha is written, so a tint in the red, green and blue parts survives. The value is not
    // clamped here: 0 is invisible, 1 is full opacity.
    Deferred<World>(ske, [value](World& s) { s.GetSkeleton()->color.a = value; });
}
void MixSkinManager::SetOpacity(Interface* ske, float value) {
    Deferred<Interface>(ske, [value](Interface& s) { s.GetSkeleton()->color.a = value; });
}
// Scales the skeleton inside its component and leaves the object's transform alone. A negative
// factor mirrors: (-1, 1) turns a character to face the other way.
void MixSkinManager::SetScaleSkeleton(World* ske, engine::Vector2 scale) {
    Deferred<World>(ske, [scale](World& s) {
        s.GetSkeleton()->scaleX = scale.x;
        s.GetSkeleton()->scaleY = scale.y;
    });
}
void MixSkinManager::SetScaleSkeleton(Interface* ske, engine::Vector2 scale) {
    Deferred<Interface>(ske, [scale](Interface& s) {
        s.GetSkeleton()->scaleX = scale.x;
        s.GetSkeleton()->scaleY = scale.y;
    });
}
// Leaves the other axis alone: from (1, 2), a value of -1 gives (-1, 2).
void MixSkinManager::SetScaleSkeletonX(World* ske, float scale) {
    Deferred<World>(ske, [scale](World& s) { s.GetSkeleton()->scaleX = scale; });
}
void MixSkinManager::SetScaleSkeletonX(Interface* ske, float scale) {
    Deferred<Interface>(ske, [scale](Interface& s) { s.GetSkeleton()->scaleX = scale; });
}
void MixSkinManager::SetScaleSkeletonY(World* ske, float scale) {
    Deferred<World>(ske, [scale](World& s) { s.GetSkeleton()->scaleY = scale; });
}
void MixSkinManager::SetScaleSkeletonY(Interface* ske, float scale) {
    Deferred<Interface>(ske, [scale](Interface& s) { s.GetSkeleton()->scaleY = scale; });
}
void MixSkinManager::SetMaskInteraction(World* ske, World::MaskInteraction maskInteraction) {
    Deferred<World>(ske, [maskInteraction](World& s) { s.maskInteraction = maskInteraction; });
}
void MixSkinManager::SetMaskable(Interface* ske, bool value) {
    Deferred<Interface>(ske, [value](Interface& s) {
        s.maskable = value;
        // maskable is a plain field, so the material is marked dirty by hand to have it rebuilt
        // with the new mask setting.
        s.SetMaterialDirty();
    });
}
void MixSkinManager::SetColorSkeletonSlot(World* ske, std::vector<std::string> nameSlots,
                                          engine::Color color) {
    Deferred<World>(ske, [nameSlots, color](World& s) { ColorSlots(s, nameSlots, color); });
}
void MixSkinManager::SetColorSkeletonSlot(Interface* ske, std::vector<std::string> nameSlots,
                                          engine::Color color) {
    Deferred<Interface>(ske, [nameSlots, color](Interface& s) { ColorSlots(s, nameSlots, color); });
}

// Queries.

bool MixSkinManager::HasAnimation(const World* ske, const std::string& name) {
    // A null skeleton counts as having no animation. Queries do not wait, so one made right after
    // a deferred setter may still describe the state before it.
    return ske != nullptr && FindAnimation(*ske, name) != nullptr;
}
bool MixSkinManager::HasAnimation(const Interface* ske, const std::string& name) {
    return ske != nullptr && FindAnimation(*ske, name) != nullptr;
}
bool MixSkinManager::IsCurrentAnimation(const World* ske, const std::string& name) {
    return ske != nullptr && IsCurrent(*ske, name);
}
bool MixSkinManager::IsCurrentAnimation(const Interface* ske, const std::string& name) {
    return ske != nullptr && IsCurrent(*ske, name);
}
float MixSkinManager::GetTimeDurationOfAnimation(const World* ske, const std::string& name) {
    return ske != nullptr ? Duration(*ske, name) : 0.0f;
}
float MixSkinManager::GetDurationOfAnimation(const Interface* ske, const std::string& name) {
    return ske != nullptr ? Duration(*ske, name) : 0.0f;
}
// Compares the shared pointers, not the contents: two assets built separately from the same data
// count as different. A null skeleton gives false even if dataAsset is null too, while a component
// without an asset matches a null dataAsset.
bool MixSkinManager::IsSameSkeletonDataAsset(const World* ske,
                                             const std::shared_ptr<engine::SkeletonDataAsset>& dataAsset) {
    return ske != nullptr && ske->skeletonDataAsset == dataAsset;
}
bool MixSkinManager::IsSameSkeletonDataAsset(const Interface* ske,
                                             const std::shared_ptr<engine::SkeletonDataAsset>& dataAsset) {
    return ske != nullptr && ske->skeletonDataAsset == dataAsset;
}
// Null gives the neutral scale (1, 1), so a caller can multiply by the result; the X and Y getters
// build on this and return 1.
engine::Vector2 MixSkinManager::GetScaleSkeleton(const World* ske) const {
    return ske ? ScaleOf(*ske) : engine::Vector2{1.0f, 1.0f};
}
engine::Vector2 MixSkinManager::GetScaleSkeleton(const Interface* ske) const {
    return ske ? ScaleOf(*ske) : engine::Vector2{1.0f, 1.0f};
}
float MixSkinManager::GetScaleSkeletonX(const World* ske) const {
    return GetScaleSkeleton(ske).x;
}
float MixSkinManager::GetScaleSkeletonX(const Interface* ske) const {
    return GetScaleSkeleton(ske).x;
}
float MixSkinManager::GetScaleSkeletonY(const World* ske) const {
    return GetScaleSkeleton(ske).y;
}
float MixSkinManager::GetScaleSkeletonY(const Interface* ske) const {
    return GetScaleSkeleton(ske).y;
}
MixSkinManager::World::MaskInteraction MixSkinManager::GetMaskInteraction(const World* ske) const {
    return ske ? ske->maskInteraction : World::MaskInteraction::None;
}
bool MixSkinManager::GetMaskable(const Interface* ske) const {
    return ske != nullptr && ske->maskable;
}

// Fades.

void MixSkinManager::SetFadeOpacity(World* ske, float value, float speed, Callback callBack) {
    // Unlike the deferred setters, this does not wait for readiness: a component without a
    // skeleton ends the fade at once. An earlier fade on the same skeleton keeps running.
    FadeOpacity<World>(ske, value, speed, std::move(callBack));
}
void MixSkinManager::SetFadeOpacity(Interface* ske, float value, float speed, Callback callBack) {
    FadeOpacity<Interface>(ske, value, speed, std::move(callBack));
}
// Reaches all skeletons this manager serves, not just one. A fade stays at the opacity it has
// reached and a change still waiting is dropped, while animations already started belong to their
// skeletons and play on.
void MixSkinManager::StopAllRoutines() {
    StopAllCoroutines();
}

} // namespace Varnel::SpineAnimation
