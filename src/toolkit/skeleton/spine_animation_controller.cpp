/*
 * Drives one skeleton component, with its mesh renderer and an optional after-image component, on
 * behalf of other code. Skin, data and animation requests go through Deferred, which waits in a
 * coroutine until the skeleton has an animation state and then calls the shared skeleton
 * operations. Most other accessors act at once, and log and fall back to a default when the
 * component they need is missing. The last animation name requested for track 0 is remembered in
 * currentAnimationState when the request is made, and a repeated SetAnimation with that name is
 * ignored. Clearing all tracks or disabling the component forgets it.
 */
#include "toolkit/skeleton/spine_animation_controller.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"

#include "toolkit/skeleton/skeleton_ops.h"

#include <cmath>
#include <utility>

namespace Varnel::SpineAnimation {

namespace {

using namespace SkeletonOps;

} // namespace

// References assigned beforehand are kept; only empty ones are looked up. The skeleton has to be
// settled first, because the renderer is taken from the skeleton's object, which need not be this
// one.
void SpineAnimationController::Start() {
    if (!spineSkeleton) {
        spineSkeleton = GetComponent<engine::SkeletonAnimation>();
        if (!spineSkeleton)
            engine::Debug::LogError("SpineAnimationController: '" + name() + "' has no skeleton component");
    }
    if (!meshSkeleton) {
        engine::SkeletonAnimation* skeleton = spineSkeleton.Get();
        if (skeleton == nullptr) {
            engine::Debug::LogError("SpineAnimationController: '" + name() + "' has no skeleton component");
        } else {
            meshSkeleton = skeleton->GetComponent<engine::MeshRenderer>();
            if (!meshSkeleton)
                engine::Debug::LogError("Mesh is null");
        }
    }
}

void SpineAnimationController::OnDisable() {
    // Drops waiting requests and running fades alike. A stopped fade leaves alpha where it was and
    // its callBack does not run.
    StopAllCoroutines();
    // A request dropped here must not block the same animation later.
    currentAnimationState.clear();
}

// Guard for the methods below. It logs on each failing call, so a caller that polls a getter
// without a skeleton logs every time.
bool SpineAnimationController::HaveSkeleton() const {
    if (spineSkeleton)
        return true;
    engine::Debug::LogError("Skeleton is null");
    return false;
}

bool SpineAnimationController::HaveRenderer() const {
    if (meshSkeleton)
        return true;
    engine::Debug::LogError("SpineAnimationController: the mesh renderer of '" + name() + "' is missing");
    return false;
}

bool SpineAnimationController::HaveGhost() const {
    if (skeletonGhost)
        return true;
    engine::Debug::LogError("SpineAnimationController: the after-image component of '" + name() +
                            "' is missing");
    return false;
}

// Waits for the animation state and then hands the skeleton to apply. The routine holds a Ref to
// the controller and checks it after each wait, so a controller destroyed meanwhile ends it
// quietly.
void SpineAnimationController::Deferred(std::function<void(engine::SkeletonAnimation&)> apply) {
    engine::Ref<SpineAnimationController> self(this);
    StartCoroutine([self, apply = std::move(apply)]() -> engine::Routine {
        bool isLogged = false;
        while (true) {
            SpineAnimationController* owner = self.Get();
            if (owner == nullptr)
                co_return;
            // Read again on each pass, so a skeleton assigned through ChangeSpineSkeleton during
            // the wait is the one that receives the operation. A missing skeleton does not end the
            // wait.
            engine::SkeletonAnimation* skeleton = owner->spineSkeleton.Get();
            if (skeleton != nullptr && skeleton->GetAnimationState() != nullptr)
                break;
            if (skeleton == nullptr && !isLogged) {
                // Once per wait, not once per frame.
                engine::Debug::LogError("Skeleton is null");
                isLogged = true;
            }
            co_await engine::NextFrame{};
        }
        // The loop only waits for the animation state, while IsReady also asks for the skeleton.
        // If that is absent at this point the request is dropped, not retried.
        SpineAnimationController* owner = self.Get();
        if (owner != nullptr && owner->HaveSkeleton() && IsReady(*owner->spineSkeleton))
            apply(*owner->spineSkeleton);
    });
}

void SpineAnimationController::SetSkin(std::vector<std::string> nameSkins) {
    // The skeleton is passed twice: as the instance to change and as the component named in error
    // messages.
    Deferred([nameSkins](engine::SkeletonAnimation& s) { Combine(s, nameSkins, s); });
}

// SwapData uses just the first name, as the initial skin for the rebuild. The full combination is
// applied afterwards by SetSkin.
void SpineAnimationController::ChangeSkeletonDataAsset(std::shared_ptr<engine::SkeletonDataAsset> dataAsset,
                                                       std::vector<std::string> nameSkins) {
    engine::Ref<SpineAnimationController> self(this);
    Deferred([self, dataAsset, nameSkins](engine::SkeletonAnimation& s) {
        s.ClearState();
        SwapData(s, dataAsset, nameSkins);
        // SetSkin defers again, so the combined skin is applied once the rebuilt component has its
        // animation state.
        if (SpineAnimationController* owner = self.Get())
            owner->SetSkin(nameSkins);
    });
}

// Does not touch currentAnimationState, so queueing an animation has no effect on which names
// SetAnimation ignores.
void SpineAnimationController::AddAnimation(engine::AnimationReferenceAsset animation, bool loop,
                                            int trackIndex, float timeScale, Callback callBack,
                                            Callback callBackStart) {
    Deferred([=](engine::SkeletonAnimation& s) {
        Queue(s, animation, loop, trackIndex, timeScale, callBack, callBackStart);
    });
}

void SpineAnimationController::SetTimeScaleCurrentAnim(int trackIndex, float timeScale) {
    Deferred([trackIndex, timeScale](engine::SkeletonAnimation& s) {
        // The entry is looked up when the request is applied, not when it is made. An empty track
        // is skipped without a message.
        if (engine::TrackEntryPtr current = s.GetAnimationState()->GetCurrent(trackIndex))
            current->timeScale = timeScale;
    });
}

void SpineAnimationController::SetAnimation(std::string name, bool loop, float timeScale, Callback callBack,
                                            Callback callBackStart) {
    // Compares with the last name requested, not with what is playing. Calling this every frame
    // with "run" therefore starts it once, and the callbacks of the ignored calls are discarded. A
    // finished animation that does not loop still counts as the same; SetAnimationLoopSame
    // restarts it.
    if (name == currentAnimationState)
        return;
    // Recorded before the wait, so repeats that arrive while the skeleton is still being built are
    // filtered too.
    currentAnimationState = name;
    Deferred([=](engine::SkeletonAnimation& s) {
        // Checking first keeps a missing name silent here, where Play alone would log it.
        if (FindAnimation(s, name) != nullptr)
            Play(s, name, loop, timeScale, callBack, callBackStart);
    });
}

void SpineAnimationController::SetAnimationWithMixDuration(std::string name, bool loop, float timeScale,
                                                           float mixDuration, Callback callBack,
                                                           Callback callBackStart) {
    if (name == currentAnimationState)
        return;
    currentAnimationState = name;
    Deferred([=](engine::SkeletonAnimation& s) {
        // The mix duration belongs to the new entry and sets how long the change from the previous
        // animation into it takes. Play gives no entry for a missing name, hence the test.
        if (engine::TrackEntryPtr entry = Play(s, name, loop, timeScale, callBack, callBackStart))
            entry->mixDuration = mixDuration;
    });
}

void SpineAnimationController::SetAnimationWithLoopCount(std::string name, int loopCount, float timeScale,
                                                         Callback callBack, Callback callBackStart) {
    // No comparison with the previous name, so each call restarts the animation and its loop count
    // from zero.
    currentAnimationState = name;
    Deferred([=](engine::SkeletonAnimation& s) {
        PlayCountingLoops(s, name, loopCount, timeScale, callBack, callBackStart);
    });
}

void SpineAnimationController::SetAnimationLoopSame(std::string name, bool loop, float timeScale,
                                                    Callback callBack, Callback callBackStart) {
    // Stores the name without comparing it, which lets the same animation be started again from
    // the beginning. Later SetAnimation calls with this name are then ignored.
    currentAnimationState = name;
    Deferred([=](engine::SkeletonAnimation& s) { Play(s, name, loop, timeScale, callBack, callBackStart); });
}

// Starts without waiting for readiness: if the skeleton is missing or not built, the fade ends and
// callBack does not run. The same holds when alpha already equals value at the start.
void SpineAnimationController::SetFadeOpacity(float value, float speed, Callback callBack) {
    engine::Ref<SpineAnimationController> self(this);
    StartCoroutine([self, value, speed, callBack = std::move(callBack)]() -> engine::Routine {
        while (true) {
            SpineAnimationController* owner = self.Get();
            if (owner == nullptr || !owner->HaveSkeleton())
                co_return;
            // Fetched on every frame, since the component may be rebuilt or replaced during the
            // fade; the fade then goes on with the new skeleton.
            engine::Skeleton* skeleton = owner->spineSkeleton->GetSkeleton();
            if (skeleton == nullptr || !FadeStep(*skeleton, value, speed, callBack))
                co_return;
            co_await engine::NextFrame{};
        }
    });
}

void SpineAnimationController::ChangeSpineSkeleton(engine::SkeletonAnimation* skeleton) {
    spineSkeleton = skeleton;
    // Changed together with the skeleton, so that visibility and sorting act on the object that is
    // animated. Passing null clears both, and the guards then report them as missing.
    meshSkeleton = skeleton != nullptr ? skeleton->GetComponent<engine::MeshRenderer>() : nullptr;
}

void SpineAnimationController::ActiveMeshSkeleton(bool value) {
    // Switches only the drawing; tracks, pose and time scales stay as they are.
    if (HaveRenderer())
        meshSkeleton->enabled = value;
}

void SpineAnimationController::SetOrderLayer(int value) {
    if (HaveRenderer())
        meshSkeleton->sortingOrder = value;
}

void SpineAnimationController::SetSortingLayer(const std::string& value) {
    // ApplySortingLayer looks up the mesh renderer from the component it is given, which here is
    // the renderer itself.
    if (HaveRenderer())
        ApplySortingLayer(*meshSkeleton, value);
}

void SpineAnimationController::SetAnimationStateEvent(StateEventHandler handler) {
    // Not deferred: the handler is added only if the animation state exists at the time of the
    // call. Handlers accumulate, so adding the same one twice makes it run twice per event.
    if (HaveSkeleton() && spineSkeleton->GetAnimationState() != nullptr)
        spineSkeleton->GetAnimationState()->UserEvent += std::move(handler);
}

void SpineAnimationController::HandleAnimationStateEvent(engine::TrackEntry& trackEntry,
                                                         const engine::SkeletonEvent& e) {
    (void)trackEntry;
    (void)e;
}

void SpineAnimationController::ClearTrack() {
    // Done before the readiness check, so that even without a built skeleton the next SetAnimation
    // with the old name is accepted.
    currentAnimationState.clear();
    if (!HaveSkeleton() || !IsReady(*spineSkeleton))
        return;
    spineSkeleton->GetAnimationState()->ClearTracks();
    // Clearing tracks stops the animations but leaves the skeleton in the last pose they gave it,
    // so the pose is reset separately.
    spineSkeleton->GetSkeleton()->SetToSetupPose();
}

// Clears one track but resets the pose of the whole skeleton. Tracks still playing pose it again
// when they are next applied.
void SpineAnimationController::ClearTrack(int id) {
    if (!HaveSkeleton() || !IsReady(*spineSkeleton))
        return;
    spineSkeleton->GetAnimationState()->ClearTrack(id);
    spineSkeleton->GetSkeleton()->SetToSetupPose();
}

void SpineAnimationController::ClearTrackAdd() {
    if (!HaveSkeleton() || !IsReady(*spineSkeleton))
        return;
    // With 3 tracks this clears 2 and then 1. It goes through ClearTrack, so the setup pose is
    // restored as well, which ClearAbove does not do.
    for (int track = spineSkeleton->GetAnimationState()->TrackCount() - 1; track >= 1; --track)
        ClearTrack(track);
}

float SpineAnimationController::GetTimeDurationOfAnimation(const std::string& name) const {
    // A result of 0 can mean a missing skeleton component, a skeleton not built yet or an unknown
    // name; the log tells which check failed.
    return HaveSkeleton() ? Duration(*spineSkeleton, name) : 0.0f;
}

bool SpineAnimationController::HasAnimation(const std::string& name) const {
    return HaveSkeleton() && FindAnimation(*spineSkeleton, name) != nullptr;
}

bool SpineAnimationController::IsSameSkeletonDataAsset(
    const std::shared_ptr<engine::SkeletonDataAsset>& skeletonDataAsset) const {
    // Compares the pointers, so two separate assets with equal content count as different.
    return HaveSkeleton() && spineSkeleton->skeletonDataAsset == skeletonDataAsset;
}

void SpineAnimationController::SetColorSkeletonSlot(const std::vector<std::string>& nameSlots,
                                                    engine::Color color) {
    // ColorSlots uses the skeleton unchecked, so it has to be tested here.
    if (HaveSkeleton() && spineSkeleton->GetSkeleton() != nullptr)
        ColorSlots(*spineSkeleton, nameSlots, color);
}

// The component's own time scale, separate from that of a single track entry, which
// TimeScaleCurrentAnim gives.
float SpineAnimationController::TimeScaleMain() const {
    return HaveSkeleton() ? spineSkeleton->timeScale : 0.0f;
}

void SpineAnimationController::SetTimeScaleMain(float value) {
    if (HaveSkeleton())
        spineSkeleton->timeScale = value;
}

float SpineAnimationController::TimeScaleCurrentAnim() const {
    if (!HaveSkeleton())
        return 0.0f;
    engine::AnimationState* state = spineSkeleton->GetAnimationState();
    engine::TrackEntryPtr current = state != nullptr ? state->GetCurrent(0) : nullptr;
    // With nothing playing on track 0 the neutral 1 is returned, while a missing skeleton
    // component gives 0 above.
    return current ? current->timeScale : 1.0f;
}

// Acts at once on track 0, where the overload with a track index waits for the skeleton. Nothing
// happens, and nothing is logged, when the track is empty.
void SpineAnimationController::SetTimeScaleCurrentAnim(float value) {
    if (!HaveSkeleton())
        return;
    engine::AnimationState* state = spineSkeleton->GetAnimationState();
    if (engine::TrackEntryPtr current = state != nullptr ? state->GetCurrent(0) : nullptr)
        current->timeScale = value;
}

float SpineAnimationController::Opacity() const {
    // A skeleton that is not available reads as 0, the same as a fully transparent one.
    return HaveSkeleton() && spineSkeleton->GetSkeleton() ? spineSkeleton->GetSkeleton()->color.a : 0.0f;
}

void SpineAnimationController::SetOpacity(float value) {
    if (HaveSkeleton() && spineSkeleton->GetSkeleton())
        spineSkeleton->GetSkeleton()->color.a = value;
}

engine::Vector2 SpineAnimationController::ScaleSkeleton() const {
    // The skeleton is tested before ScaleOf is called, so the result for a missing one is a
    // default Vector2 and not ScaleOf's scale of 1.
    return HaveSkeleton() && spineSkeleton->GetSkeleton() ? ScaleOf(*spineSkeleton) : engine::Vector2{};
}

// Sets the scale of the skeleton itself, not of the object's transform. A value set before the
// skeleton is built is dropped.
void SpineAnimationController::SetScaleSkeleton(engine::Vector2 value) {
    if (HaveSkeleton() && spineSkeleton->GetSkeleton()) {
        spineSkeleton->GetSkeleton()->scaleX = value.x;
        spineSkeleton->GetSkeleton()->scaleY = value.y;
    }
}

float SpineAnimationController::ScaleSkeletonX() const {
    // Goes through ScaleSkeleton and so shares its checks and its fallback.
    return ScaleSkeleton().x;
}

void SpineAnimationController::SetScaleSkeletonX(float value) {
    if (HaveSkeleton() && spineSkeleton->GetSkeleton())
        spineSkeleton->GetSkeleton()->scaleX = value;
}

float SpineAnimationController::ScaleSkeletonY() const {
    return ScaleSkeleton().y;
}

void SpineAnimationController::SetScaleSkeletonY(float value) {
    if (HaveSkeleton() && spineSkeleton->GetSkeleton())
        spineSkeleton->GetSkeleton()->scaleY = value;
}

engine::SkeletonAnimation::MaskInteraction SpineAnimationController::MaskInteraction() const {
    // None is also what a missing skeleton gives, so the result alone does not tell the two apart.
    return HaveSkeleton() ? spineSkeleton->maskInteraction : engine::SkeletonAnimation::MaskInteraction::None;
}

void SpineAnimationController::SetMaskInteraction(engine::SkeletonAnimation::MaskInteraction value) {
    if (HaveSkeleton())
        spineSkeleton->maskInteraction = value;
}

bool SpineAnimationController::GhostEnable() const {
    // Start does not look up the after-image component, so it has to be assigned for these
    // accessors to work. Without it the getters log and give false, zero or a transparent colour,
    // and the setters change nothing.
    return HaveGhost() && skeletonGhost->ghostingEnabled;
}

void SpineAnimationController::SetGhostEnable(bool value) {
    if (HaveGhost())
        skeletonGhost->ghostingEnabled = value;
}

float SpineAnimationController::GhostSpawnInterval() const {
    return HaveGhost() ? skeletonGhost->spawnInterval : 0.0f;
}

void SpineAnimationController::SetGhostSpawnInterval(float value) {
    if (HaveGhost())
        skeletonGhost->spawnInterval = value;
}

int SpineAnimationController::GhostSpawnMaximum() const {
    return HaveGhost() ? skeletonGhost->maximumGhosts : 0;
}

void SpineAnimationController::SetGhostSpawnMaximum(int value) {
    if (HaveGhost())
        skeletonGhost->maximumGhosts = value;
}

float SpineAnimationController::GhostFadeSpeed() const {
    return HaveGhost() ? skeletonGhost->fadeSpeed : 0.0f;
}

void SpineAnimationController::SetGhostFadeSpeed(float value) {
    if (HaveGhost())
        skeletonGhost->fadeSpeed = value;
}

engine::Color SpineAnimationController::GhostColor() const {
    return HaveGhost() ? skeletonGhost->color : engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void SpineAnimationController::SetGhostColor(engine::Color value) {
    if (HaveGhost())
        skeletonGhost->color = value;
}

} // namespace Varnel::SpineAnimation
