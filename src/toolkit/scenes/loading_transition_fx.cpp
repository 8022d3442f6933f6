/*
 * Builds and drives a full-screen overlay that hides scene changes: it fades in, tells the caller
 * the screen is covered, and later fades out again. The object tree and the animator clips are
 * made in code, and the clips reach the objects by name path. ActiveLoading stores a callback and
 * plays a cover state, whose end event runs that callback; DisableLoading does the same for the
 * uncover, using the type remembered from the last cover. Over the home menu, the end of a mascot
 * animation takes the place of the cover's end event. The fill bar is a separate tween with its
 * own callback.
 */
#include "toolkit/scenes/loading_transition_fx.h"

#include "engine/animation/animator.h"
#include "engine/objects/game_object.h"
#include "engine/render/image_resources.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_asset.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "toolkit/scenes/scene_load_hooks.h"
#include "toolkit/skeleton/mix_skin_manager.h"

namespace {

using engine::AnimationBinding;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::Ease;
using engine::Vector2;

// One id for the bar's tween, so that StopFill and FillLoading can both end a running fill before
// they touch the width.
constexpr const char* kFillTweenId = "LoadingTransitionFX.fill";
constexpr const char* kHomeAnimation = "animation";
// Sets the clip length, the closing keys and the event time together, so the end event stays on
// the last moment of the clip.
constexpr float kCoverSec = 0.4f;
constexpr int kOverlaySortingOrder = 500;
constexpr Color kNight{0.031f, 0.027f, 0.102f, 1.0f};
constexpr Color kNeonCyan{0.13f, 0.9f, 1.0f, 1.0f};
constexpr Color kNeonPink{1.0f, 0.25f, 0.75f, 1.0f};

AnimationBinding Binding(std::string path, std::string property, std::vector<AnimationCurve::Key> keys) {
    return AnimationBinding{std::move(path), std::move(property), AnimationCurve{std::move(keys)}};
}

// A key for on/off values such as "active", which have no meaningful value in between.
AnimationCurve::Key Step(float time, float value) {
    return AnimationCurve::Key{time, value, true, Ease::Linear};
}

AnimationCurve::Key Eased(float time, float value, Ease ease = Ease::OutQuad) {
    return AnimationCurve::Key{time, value, false, ease};
}

// A cover (fade in, ring spinning) or an uncover (fade out, cover hidden at
// the end); with endEvent the clip's end calls that method of the overlay.
std::shared_ptr<const AnimationClip> CoverClip(const std::string& name, bool isCover, bool showFill,
                                               const char* endEvent) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = kCoverSec;
    // Alpha runs from 0 to 1 for a cover and from 1 to 0 for an uncover.
    const float from = isCover ? 0.0f : 1.0f;
    const float to = isCover ? 1.0f : 0.0f;
    clip->bindings.push_back(Binding("", "alpha", {Eased(0.0f, from), Eased(kCoverSec, to)}));
    // The cover is switched on at time 0 in both directions, because an uncover also has to show
    // it while it fades. Only the uncover switches it off, at 0.4 seconds, when alpha has reached
    // 0.
    clip->bindings.push_back(
        Binding("Cover", "active", {Step(0.0f, 1.0f), Step(kCoverSec, isCover ? 1.0f : 0.0f)}));
    // Written in each cover and uncover clip, even when the bar is hidden, so that a bar shown by
    // an earlier clip does not stay on.
    clip->bindings.push_back(Binding("Cover/FillBar", "active", {Step(0.0f, showFill ? 1.0f : 0.0f)}));
    clip->bindings.push_back(Binding("Cover/Ring", "localEulerAngles.z",
                                     {Eased(0.0f, 0.0f, Ease::Linear), Eased(kCoverSec, -270.0f)}));
    // The name must match a handler registered in RegisterInstance, since that is the only link
    // between the clip and the method.
    if (endEvent != nullptr) {
        engine::AnimationEvent event;
        event.time = kCoverSec;
        event.functionName = endEvent;
        clip->events.push_back(std::move(event));
    }
    return clip;
}

// Builds one state per clip, with the state and its clip sharing a name; Play is later called with
// these same names. The idle clip holds the hidden look: alpha 0 and the cover inactive.
std::shared_ptr<const engine::AnimatorController> OverlayController() {
    auto idle = std::make_shared<AnimationClip>();
    idle->name = LoadingTransitionFX::nameAnimIdle;
    idle->bindings.push_back(Binding("", "alpha", {Step(0.0f, 0.0f)}));
    idle->bindings.push_back(Binding("Cover", "active", {Step(0.0f, 0.0f)}));

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "LoadingTransitionFX";
    auto add = [&](const std::string& state, std::shared_ptr<const AnimationClip> clip) {
        controller->states.push_back(engine::AnimatorState{state, std::move(clip), 1.0f});
    };
    add(LoadingTransitionFX::nameAnimIdle, idle);
    constexpr const char* kIn = "EndLoadingInAnimEvent";
    constexpr const char* kOut = "EndLoadingOutAnimEvent";
    add(LoadingTransitionFX::nameAnimInType1,
        CoverClip(LoadingTransitionFX::nameAnimInType1, true, false, kIn));
    add(LoadingTransitionFX::nameAnimInType2,
        CoverClip(LoadingTransitionFX::nameAnimInType2, true, true, kIn));
    add(LoadingTransitionFX::nameAnimInType3,
        CoverClip(LoadingTransitionFX::nameAnimInType3, true, false, kIn));
    add(LoadingTransitionFX::nameAnimOutType1,
        CoverClip(LoadingTransitionFX::nameAnimOutType1, false, false, kOut));
    add(LoadingTransitionFX::nameAnimOutType2,
        CoverClip(LoadingTransitionFX::nameAnimOutType2, false, true, kOut));
    add(LoadingTransitionFX::nameAnimOutType3,
        CoverClip(LoadingTransitionFX::nameAnimOutType3, false, false, kOut));
    // Over the home screen the mascot's own animation ends the cover.
    add(LoadingTransitionFX::nameAnimOutType4,
        CoverClip(LoadingTransitionFX::nameAnimOutType4, true, false, nullptr));
    // The second half of the home pair. The state before it is a cover in spite of its name, and
    // this one uncovers with the usual end event, so the home route finishes in
    // EndLoadingOutAnimEvent like the others.
    add(LoadingTransitionFX::nameAnimOut2Type4,
        CoverClip(LoadingTransitionFX::nameAnimOut2Type4, false, false, kOut));
    // Index 0 is the idle state because it is added first; adding another state ahead of it would
    // make the overlay start in that one.
    controller->defaultState = 0;
    return controller;
}

// The skin mixer when the scene has one; none, without a message, otherwise.
Varnel::SpineAnimation::MixSkinManager* FindMixer() {
    using Varnel::SpineAnimation::MixSkinManager;
    if (MixSkinManager::IsInstanceValid())
        return MixSkinManager::Instance();
    return engine::FindFirstActive<MixSkinManager>();
}

// The cast is unchecked, so the object must have been created with a RectTransform, as the objects
// built here are.
engine::RectTransform* Rect(engine::GameObject* object) {
    return static_cast<engine::RectTransform*>(object->transform());
}

engine::GameObject* Child(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                          Color color) {
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(name, parent);
    Rect(object)->SetAnchoredPosition(position);
    Rect(object)->SetSizeDelta(size);
    object->AddComponent<engine::Image>()->color = color;
    return object;
}

// Anchors on the parent's opposite corners with zero offsets make the object fill its parent at
// whatever size the parent has.
void Stretch(engine::GameObject* object) {
    engine::RectTransform* rect = Rect(object);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

} // namespace

// The finished tree is returned detached and belongs to the caller. The overlay component is added
// last, once the objects its fields point to exist.
std::unique_ptr<engine::GameObject> LoadingTransitionFX::BuildOverlay() {
    auto root = engine::GameObject::CreateDetached<engine::RectTransform>("LoadingTransitionFX");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kOverlaySortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    auto* animator = root->AddComponent<engine::Animator>();
    // Unscaled time lets the fades run while the game's time scale is zero. The mascot is set to
    // unscaled time below for the same reason.
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator->SetController(OverlayController());

    // "Cover", and "Ring" and "FillBar" below it, are the paths used by the clip bindings.
    // Renaming or moving one of these objects means changing CoverClip and OverlayController too.
    engine::GameObject* cover = engine::GameObject::Create<engine::RectTransform>("Cover", root->transform());
    Stretch(cover);
    cover->AddComponent<engine::Image>()->color = kNight;
    engine::RegisterImageLoaders();
    engine::GameObject* glow =
        Child("Glow", cover->transform(), {0.0f, 80.0f}, {520.0f, 520.0f}, Color{0.13f, 0.9f, 1.0f, 0.35f});
    glow->GetComponent<engine::Image>()->sprite = engine::Resources::Load<engine::Sprite>("Sprites/UI/glow");
    engine::GameObject* ring = Child("Ring", cover->transform(), {0.0f, 80.0f}, {260.0f, 260.0f}, kNeonCyan);
    auto* arc = ring->GetComponent<engine::Image>();
    arc->sprite = engine::Resources::Load<engine::Sprite>("Sprites/UI/ring");
    arc->type = engine::Image::Type::Filled;
    arc->fillMethod = engine::FillMethod::Radial360;
    // An arc of 0.72 covers about 259 of 360 degrees; the gap makes the spin visible on an
    // otherwise even ring.
    arc->SetFillAmount(0.72f);
    engine::GameObject* bar = Child("FillBar", cover->transform(), {0.0f, -260.0f}, {640.0f, 28.0f},
                                    Color{0.16f, 0.14f, 0.3f, 1.0f});
    engine::GameObject* fill = Child("Fill", bar->transform(), {0.0f, 0.0f}, {640.0f, 28.0f}, kNeonPink);
    // Both anchors and the pivot sit at the left middle, so the left edge stays fixed and a change
    // of width moves only the right edge. Because the anchors coincide, the size delta is the
    // actual size, and 640 fills the whole bar.
    Rect(fill)->SetAnchorMin({0.0f, 0.5f});
    Rect(fill)->SetAnchorMax({0.0f, 0.5f});
    Rect(fill)->SetPivot({0.0f, 0.5f});
    // Beside the cover, not in it, so that it is built (and faded out) before the first cover.
    engine::GameObject* tut = engine::GameObject::Create<engine::RectTransform>("Tut", root->transform());
    Rect(tut)->SetAnchoredPosition({0.0f, -520.0f});
    auto* mascot = tut->AddComponent<engine::SkeletonGraphic>();
    mascot->skeletonDataAsset = engine::SkeletonDataAsset::Load("Skeletons/Mascot");
    mascot->unscaledTime = true;
    mascot->raycastTarget = false;
    // Starts in the same hidden state that the idle clip sets.
    cover->SetActive(false);

    auto* fx = root->AddComponent<LoadingTransitionFX>();
    fx->animator = animator;
    fx->fillProgressImage = fill->GetComponent<engine::Image>();
    fx->tutSke = mascot;
    fx->type3 = ring;
    fx->loading = bar;
    return root;
}

// Prefers the registered singleton and otherwise searches the active objects, so the result can be
// null when no overlay exists.
LoadingTransitionFX* LoadingTransitionFX::FindLive() {
    if (IsInstanceValid())
        return Instance();
    return engine::FindFirstActive<LoadingTransitionFX>();
}

void LoadingTransitionFX::RegisterInstance() {
    // The base registration comes first because it can leave this object scheduled for
    // destruction. In that case the size and the event handlers are skipped.
    SingletonComponent<LoadingTransitionFX>::RegisterInstance();
    if (gameObject()->IsDestroyScheduled())
        return;
    // The full size has to be taken before StopFill first sets the width to 0, as FillLoading
    // computes its targets from it.
    if (engine::Image* fill = fillProgressImage.Get())
        sizeFill = fill->rectTransform()->sizeDelta();
    // The handlers hold a Ref and look it up on each call, so an event that arrives after the
    // overlay is gone does nothing.
    engine::Ref<LoadingTransitionFX> self(this);
    engine::AnimationEvents::Register(this, "EndLoadingInAnimEvent", [self] {
        if (LoadingTransitionFX* live = self.Get())
            live->EndLoadingInAnimEvent();
    });
    engine::AnimationEvents::Register(this, "EndLoadingOutAnimEvent", [self] {
        if (LoadingTransitionFX* live = self.Get())
            live->EndLoadingOutAnimEvent();
    });
}

void LoadingTransitionFX::Start() {
    // The mascot shows only over the home screen, faded in by the cover.
    if (engine::SkeletonGraphic* mascot = tutSke.Get(); mascot && mascot->GetSkeleton())
        mascot->GetSkeleton()->color.a = 0.0f;
}

// Empties the bar but keeps its height. The tween is ended first, otherwise its next update would
// write a width over the 0 set here.
void LoadingTransitionFX::StopFill() {
    engine::Tweens::KillById(kFillTweenId);
    if (engine::Image* fill = fillProgressImage.Get()) {
        engine::RectTransform* rect = fill->rectTransform();
        rect->SetSizeDelta({0.0f, rect->sizeDelta().y});
    }
}

// Starts a cover. The callback is stored before any state is played and replaces one still
// waiting, which is then not called. The type is kept because DisableLoading takes no type of its
// own and must pick the matching uncover.
void LoadingTransitionFX::ActiveLoading(TransitionType type, Callback callback) {
    callBackEndAnimInEvent = std::move(callback);
    transitionType = type;
    const std::string* state = &nameAnimInType1;
    if (type == TransitionType::Type3) {
        state = &nameAnimInType3;
    } else if (type == TransitionType::Type2) {
        state = &nameAnimInType2;
        // A bar left partly filled by an earlier load would show under the new cover, so it starts
        // empty.
        StopFill();
    }
    // The hook itself may be unset, so it is tested before it is called; an unset hook counts as
    // no home menu.
    const auto& isHomeMenuAlive = SceneLoadHooks::Get().isHomeMenuAlive;
    if (isHomeMenuAlive && isHomeMenuAlive()) {
        // Set even if the mixer or mascot turns out to be missing. DisableLoading then plays the
        // home uncover, which works equally well after an ordinary cover.
        isHome = true;
        auto* mixer = FindMixer();
        engine::SkeletonGraphic* mascot = tutSke.Get();
        if (mixer != nullptr && mascot != nullptr) {
            if (engine::Animator* a = animator.Get())
                a->Play(nameAnimOutType4);
            // The cover state played here has no end event, so the mascot animation's completion
            // is what reports the covered screen. The Ref guards against the overlay being
            // destroyed before that happens.
            engine::Ref<LoadingTransitionFX> self(this);
            mixer->SetFadeOpacity(mascot, 1.0f, 10.0f);
            // Old tracks are cleared before the new animation is set, so nothing left from an
            // earlier showing plays along with it.
            mixer->ClearAllTrack(mascot);
            mixer->SetAnimation(mascot, kHomeAnimation, false, 1.0f, [self] {
                if (LoadingTransitionFX* live = self.Get())
                    live->EndLoadingInAnimEvent();
            });
            return;
        }
        // Without the mascot the home cover still ends, through the ordinary clip.
    }
    if (engine::Animator* a = animator.Get())
        a->Play(*state);
}

// Ends a cover, called by the clip event or by the mascot's animation. The callback is moved out
// and the member cleared before the call, so the callback can start another transition and store a
// new one without losing it. A repeated event finds nothing to run.
void LoadingTransitionFX::EndLoadingInAnimEvent() {
    Callback callback = std::move(callBackEndAnimInEvent);
    callBackEndAnimInEvent = nullptr;
    if (callback)
        callback();
}

// Starts the uncover that belongs to the last ActiveLoading. For example, a Type2 cover is
// followed by the Type2 uncover, which still shows the bar, now emptied by StopFill.
void LoadingTransitionFX::DisableLoading(Callback callback) {
    callBackEndAnimOutEvent = std::move(callback);
    const std::string* state = &nameAnimOutType1;
    if (transitionType == TransitionType::Type3) {
        state = &nameAnimOutType3;
    } else if (transitionType == TransitionType::Type2) {
        state = &nameAnimOutType2;
        StopFill();
    }
    engine::Animator* a = animator.Get();
    // The home route overrides the state chosen above. The mascot sits outside Cover and has its
    // own opacity, so it is faded separately, and isHome stays set until the uncover's end event.
    if (isHome) {
        if (a != nullptr)
            a->Play(nameAnimOut2Type4);
        auto* mixer = FindMixer();
        if (mixer != nullptr && tutSke)
            mixer->SetFadeOpacity(tutSke.Get(), 0.0f, 0.5f);
        return;
    }
    if (a != nullptr)
        a->Play(*state);
}

void LoadingTransitionFX::EndLoadingOutAnimEvent() {
    // The home flag lasts for one cover and uncover; clearing it here keeps the next
    // DisableLoading on the ordinary route unless a new cover sets it again.
    isHome = false;
    Callback callback = std::move(callBackEndAnimOutEvent);
    callBackEndAnimOutEvent = nullptr;
    if (callback)
        callback();
    // Returning to idle leaves alpha at 0 and the cover inactive.
    if (engine::Animator* a = animator.Get())
        a->Play(nameAnimIdle);
}

void LoadingTransitionFX::FillLoading(float percent, float speed, Callback callback) {
    // Two fills running together would both write the width, so the earlier one is ended first.
    engine::Tweens::KillById(kFillTweenId);
    engine::Image* fill = fillProgressImage.Get();
    // With no bar to animate, the callback runs at once, so a caller waiting for the fill can
    // still go on.
    if (fill == nullptr) {
        if (callback)
            callback();
        return;
    }
    // The tween can outlast the bar, so its getter, setter and link each test this Ref before
    // relying on the rectangle.
    engine::Ref<engine::RectTransform> rect(fill->rectTransform());
    const Vector2 target{sizeFill.x * percent, sizeFill.y};
    engine::Tweens::To<Vector2>([rect] { return rect ? rect->sizeDelta() : Vector2{}; },
                                [rect](const Vector2& value) {
                                    if (engine::RectTransform* live = rect.Get())
                                        live->SetSizeDelta(value);
                                },
                                target, speed)
        .SetSpeedBased()
        .SetUpdate(true)
        .SetEase(Ease::InOutQuad)
        .SetId(kFillTweenId)
        .SetLink([rect] { return static_cast<bool>(rect); })
        .OnComplete(std::move(callback));
}

void LoadingTransitionFX::TransitionType1(Callback callback) {
    ActiveLoading(TransitionType::Type1, std::move(callback));
}

void LoadingTransitionFX::TransitionType2(float percent, float speed, Callback callbackFill,
                                          Callback callbackCover) {
    // The cover must start before the fill, because ActiveLoading calls StopFill, which ends the
    // tween with this id and empties the bar; in the other order the new fill would be lost. The
    // two callbacks are independent: one reports the bar's end, the other the covered screen, and
    // either may come first.
    ActiveLoading(TransitionType::Type2, std::move(callbackCover));
    FillLoading(percent, speed, std::move(callbackFill));
}

// Uses states of its own, although their clips are currently built with the same settings as those
// of Type1.
void LoadingTransitionFX::TransitionType3(Callback callback) {
    ActiveLoading(TransitionType::Type3, std::move(callback));
}
