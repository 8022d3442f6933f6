/*
 * Applies single operations to a skeleton that has already been built: combining skins, playing
 * and queueing animations, clearing tracks, colouring slots, swapping data and fading. Nothing is
 * stored here between calls; results land in the skeleton, its animation state, its track entries
 * or the mesh renderer. Callers wait for IsReady first, because several operations use the state
 * and skeleton pointers unchecked. A name that cannot be found is mostly logged and skipped, so
 * the rest of the request still goes through. FadeStep is the exception in shape: a routine calls
 * it once per frame until it returns false.
 */
#include "toolkit/skeleton/skeleton_ops.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/objects/component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"

#include <cmath>

namespace Varnel::SpineAnimation::SkeletonOps {

using engine::SkeletonInstance;

// Both halves are needed: Play, Queue and ClearAbove dereference the animation state, ColorSlots
// the skeleton, with no check of their own.
bool IsReady(const SkeletonInstance& ske) {
    return ske.GetAnimationState() != nullptr && ske.GetSkeleton() != nullptr;
}

// A skeleton that is not built yet gives the same null as an unknown name, so Play and Duration
// report both cases alike.
const engine::Animation* FindAnimation(const SkeletonInstance& ske, const std::string& name) {
    if (ske.GetSkeleton() == nullptr)
        return nullptr;
    return ske.GetSkeleton()->Data()->FindAnimation(name);
}

void Combine(SkeletonInstance& ske, const std::vector<std::string>& nameSkins,
             const engine::Component& owner) {
    engine::Skeleton* skeleton = ske.GetSkeleton();
    // The emptiness check must come before front() below, which is undefined on an empty vector.
    if (skeleton == nullptr || nameSkins.empty()) {
        engine::Debug::LogError("MixSkinManager: no skeleton or no skin names on '" + owner.name() +
                                "'; skin unchanged");
        return;
    }
    // The parts are merged into a fresh skin, so the skins held by the shared skeleton data stay
    // as they are. For {"body", "hat"} the result is named "body" and holds the contents of both.
    auto skin = std::make_shared<engine::Skin>(nameSkins.front());
    for (const std::string& name : nameSkins) {
        if (auto part = skeleton->Data()->FindSkin(name))
            skin->AddSkin(*part);
        else
            engine::Debug::LogError("Name skin " + name + " is null");
    }
    skeleton->SetSkin(std::move(skin));
    // Slots can keep attachments chosen under the previous skin; resetting them makes them pick up
    // those of the new one. The update with zero elapsed time then refreshes the skeleton without
    // advancing its animation.
    skeleton->SetSlotsToSetupPose();
    ske.UpdateSkeleton(0.0f);
}

engine::TrackEntryPtr Play(SkeletonInstance& ske, const std::string& name, bool loop, float timeScale,
                           const Callback& callBack, const Callback& callBackStart) {
    const engine::Animation* animation = FindAnimation(ske, name);
    if (animation == nullptr) {
        engine::Debug::LogError(name + " is null");
        return nullptr;
    }
    // Replaces whatever track 0 is playing; other tracks are not touched.
    engine::TrackEntryPtr entry = ske.GetAnimationState()->SetAnimation(0, animation, loop);
    if (!entry)
        return nullptr;
    entry->timeScale = timeScale;
    // The handlers hang on this entry, not on the whole animation state, and capture copies of the
    // callbacks, since the references passed in may be gone by the time an event fires.
    if (callBackStart)
        entry->Start += [callBackStart](engine::TrackEntry&) { callBackStart(); };
    if (callBack)
        entry->Complete += [callBack](engine::TrackEntry&) { callBack(); };
    // Returned so that a caller can adjust the entry further, such as its mix duration.
    return entry;
}

void PlayCountingLoops(SkeletonInstance& ske, const std::string& name, int loopCount, float timeScale,
                       const Callback& callBack, const Callback& callBackStart) {
    const engine::Animation* animation = FindAnimation(ske, name);
    if (animation == nullptr) {
        engine::Debug::LogError(name + " is null");
        return;
    }
    engine::TrackEntryPtr entry = ske.GetAnimationState()->SetAnimation(0, animation, true);
    if (!entry)
        return;
    entry->timeScale = timeScale;
    // Both handlers capture the same counter through the shared pointer; a plain int captured by
    // value would give each its own count.
    auto loops = std::make_shared<int>(0);
    entry->Start += [loops, callBackStart](engine::TrackEntry&) {
        if (*loops == 0 && callBackStart)
            callBackStart();
    };
    // With loopCount 3, completions 1 and 2 only count, and callBack runs at 3, 4, 5 and so on. A
    // loopCount of 1 or less runs it from the first completion. The entry keeps looping in either
    // case.
    entry->Complete += [loops, loopCount, callBack](engine::TrackEntry&) {
        ++*loops;
        if (*loops >= loopCount && callBack)
            callBack();
    };
}

// Takes the animation from the reference asset, so there is no lookup by name and no message for a
// missing one.
void Queue(SkeletonInstance& ske, const engine::AnimationReferenceAsset& animation, bool loop, int trackIndex,
           float timeScale, const Callback& callBack, const Callback& callBackStart) {
    engine::TrackEntryPtr entry =
        ske.GetAnimationState()->AddAnimation(trackIndex, animation.GetAnimation(), loop, 0.0f);
    if (!entry)
        return;
    entry->timeScale = timeScale;
    if (callBackStart)
        entry->Start += [callBackStart](engine::TrackEntry&) { callBackStart(); };
    if (callBack)
        entry->Complete += [callBack](engine::TrackEntry&) { callBack(); };
}

void SetCurrentTimeScale(SkeletonInstance& ske, float value, const engine::Component& owner) {
    // Only the entry playing now is changed. Entries queued behind it, and animations set later,
    // carry their own time scale.
    engine::TrackEntryPtr current = ske.GetAnimationState()->GetCurrent(0);
    if (!current) {
        engine::Debug::LogError("MixSkinManager: nothing plays on track 0 of '" + owner.name() +
                                "'; time scale unchanged");
        return;
    }
    current->timeScale = value;
}

void ClearAbove(SkeletonInstance& ske) {
    engine::AnimationState* state = ske.GetAnimationState();
    // With 4 tracks this clears 3, 2 and 1 and leaves 0 playing. With 0 or 1 tracks the loop does
    // not run.
    for (int track = state->TrackCount() - 1; track >= 1; --track)
        state->ClearTrack(track);
}

// Replaces the slot's whole colour, alpha included. The skeleton must exist, as it is not checked
// here.
void ColorSlots(SkeletonInstance& ske, const std::vector<std::string>& nameSlots, engine::Color color) {
    for (const std::string& name : nameSlots) {
        if (engine::Slot* slot = ske.GetSkeleton()->FindSlot(name))
            slot->color = color;
        else
            engine::Debug::LogError("Slot " + name + " was not found");
    }
}

// The text in what completes the message, for example "sorting order" gives "has no MeshRenderer;
// sorting order unchanged". Callers must test the result for null.
engine::MeshRenderer* MeshRendererOf(const engine::Component& ske, const char* what) {
    auto* renderer = ske.GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr)
        engine::Debug::LogError(std::string("MixSkinManager: '") + ske.name() + "' has no MeshRenderer; " +
                                what + " unchanged");
    return renderer;
}

void ApplyOrder(const engine::Component& ske, int value) {
    if (engine::MeshRenderer* renderer = MeshRendererOf(ske, "sorting order"))
        renderer->sortingOrder = value;
}

void ApplySortingLayer(const engine::Component& ske, const std::string& value) {
    if (engine::MeshRenderer* renderer = MeshRendererOf(ske, "sorting layer"))
        renderer->sortingLayerName = value;
}

float Duration(const SkeletonInstance& ske, const std::string& name) {
    const engine::Animation* animation = FindAnimation(ske, name);
    if (animation == nullptr) {
        engine::Debug::LogError(name + " is null");
        return 0.0f;
    }
    // The length stored in the animation, independent of any time scale: a 2 second animation
    // played at time scale 2 still gives 2.
    return animation->duration;
}

// Looks at track 0 only, so an animation playing on a higher track counts as not current.
bool IsCurrent(const SkeletonInstance& ske, const std::string& name) {
    const engine::AnimationState* state = ske.GetAnimationState();
    if (state == nullptr)
        return false;
    engine::TrackEntryPtr current = state->GetCurrent(0);
    return current && current->animation != nullptr && current->animation->name == name;
}

engine::Vector2 ScaleOf(const SkeletonInstance& ske) {
    const engine::Skeleton* skeleton = ske.GetSkeleton();
    // A skeleton not built yet reports the neutral scale of 1 on both axes.
    return skeleton ? engine::Vector2{skeleton->scaleX, skeleton->scaleY} : engine::Vector2{1.0f, 1.0f};
}

void SwapData(SkeletonInstance& ske, const std::shared_ptr<engine::SkeletonDataAsset>& asset,
              const std::vector<std::string>& nameSkins) {
    const std::string first = nameSkins.empty() ? std::string() : nameSkins.front();
    // The skin name and asset must be stored before Initialize, which rebuilds the component from
    // these fields. A skin missing from the new data is logged, but the rebuild still goes ahead.
    ske.initialSkinName = first;
    ske.skeletonDataAsset = asset;
    std::shared_ptr<const engine::SkeletonData> data = asset ? asset->GetSkeletonData() : nullptr;
    if (data && !data->FindSkin(first))
        engine::Debug::LogError("Name skin " + first + " is null");
    ske.Initialize(true);
}

// Covers a share of the remaining distance each frame, so the fade starts fast and slows down.
// From alpha 1 towards 0 at speed 2 with frames of 0.1 seconds, the share is 0.2 and alpha goes 1,
// 0.8, 0.64.
bool FadeStep(engine::Skeleton& skeleton, float value, float speed, const Callback& callBack) {
    constexpr float kFadeSnap = 0.05f;
    float& alpha = skeleton.color.a;
    // Exact comparison works because the snap below assigns value itself.
    if (alpha == value)
        return false;
    // The clamp keeps a long frame from overshooting: speed 2 over 1 second would give a share of
    // 2, but is held at 1 and lands on value.
    alpha += (value - alpha) * engine::Mathf::Clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
    if (std::fabs(alpha - value) <= kFadeSnap) {
        alpha = value;
        if (callBack)
            callBack();
    }
    // Also true on the step that snaps, so the caller comes back one frame later and gets false,
    // which is what keeps callBack from running again.
    return true;
}

} // namespace Varnel::SpineAnimation::SkeletonOps
