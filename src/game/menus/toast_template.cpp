/*
 * Builds the toast message and the layer that toasts appear on. A toast is an invisible panel
 * whose animator waits in Idle until the "open" trigger starts a single clip, which does the
 * showing, the waiting and the hiding and ends with an event. The controller is shared by all
 * toasts, while each item has its own animator, canvas group and text. AddToasts gives a canvas
 * its ToastMgr, with a spawn point and the item template.
 */
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/ui_kit.h"
#include "game/menus/menu_templates.h"
#include "toolkit/ui/toast_mgr.h"

namespace MenuTemplates {

namespace {

using engine::AnimationCurve;
using Key = engine::AnimationCurve::Key;
using namespace UiKit;

// The total includes both fades, so a toast is fully opaque for 2.2 - 2 * 0.25 = 1.7 seconds.
constexpr float kToastSec = 2.2f;
constexpr float kFadeSec = 0.25f;
constexpr float kRise = 60.0f;

engine::AnimationBinding Binding(const char* property, std::vector<Key> keys) {
    engine::AnimationBinding binding;
    binding.property = property;
    binding.curve.keys = std::move(keys);
    return binding;
}

// The toast rises in and fades in, stays, fades out, then frees its item.
std::shared_ptr<const engine::AnimatorController> ToastController() {
    // Built on the first call and kept for the whole run. It is const because a change would show
    // in every toast.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto idle = std::make_shared<engine::AnimationClip>();
        idle->name = "ToastIdle";
        // A single key at alpha 0 keeps a waiting toast invisible.
        idle->bindings.push_back(Binding("alpha", {Key{0.0f, 0.0f, true}}));
        auto open = std::make_shared<engine::AnimationClip>();
        open->name = "ToastOpen";
        open->length = kToastSec;
        // Alpha climbs until 0.25 s, holds 1 until 1.95 s and is back at 0 at 2.2 s, the end of
        // the clip.
        open->bindings.push_back(
            Binding("alpha", {Key{0.0f, 0.0f, false, engine::Ease::OutQuad}, Key{kFadeSec, 1.0f},
                              Key{kToastSec - kFadeSec, 1.0f}, Key{kToastSec, 0.0f}}));
        // The toast starts 60 units low and arrives after 0.25 * 1.4 = 0.35 s, a little after it
        // is opaque. OutBack carries it slightly past its place before it settles.
        open->bindings.push_back(
            Binding("anchoredPosition.y",
                    {Key{0.0f, -kRise, false, engine::Ease::OutBack}, Key{kFadeSec * 1.4f, 0.0f}}));
        engine::AnimationEvent done;
        done.time = kToastSec;
        // The function is named by a string, so the compiler won't notice if it is renamed; change
        // both together.
        done.functionName = "Disable";
        open->events.push_back(done);

        auto built = std::make_shared<engine::AnimatorController>();
        built->name = "Toast";
        built->parameters.push_back({"open", engine::AnimatorParameterType::Trigger});
        built->states.push_back({"Idle", idle, 1.0f});
        built->states.push_back({"Open", open, 1.0f});
        engine::AnimatorTransition show;
        show.fromState = -1;
        // States are addressed by their place in the list: 0 is Idle and 1 is Open. Reordering the
        // two lines that add them would change what this and defaultState mean.
        show.toState = 1;
        show.conditions.push_back({"open", engine::AnimatorCondition::Mode::If, 0.0f});
        built->transitions.push_back(show);
        built->defaultState = 0;
        return built;
    }();
    return controller;
}

} // namespace

std::unique_ptr<engine::GameObject> BuildToastItem() {
    auto root = engine::GameObject::CreateDetached<engine::RectTransform>("ToastItem");
    engine::RectTransform* rect = AsRect(root.get());
    rect->SetSizeDelta({860, 150});
    auto* group = root->AddComponent<engine::CanvasGroup>();
    // Invisible from the start, so nothing flashes up before the animator's first update. Touches
    // pass through to whatever lies below, even while the toast is shown.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    AddImage(rect, "Sprites/UI/toast", engine::Color::white());
    engine::Text* text =
        AddText(MakeRect("Text", rect, kCentre, {0, 0}, {780, 110}), "", 44, engine::Color::white());
    text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 24;
    text->resizeTextMaxSize = 44;
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(ToastController());
    auto* item = root->AddComponent<ToastDisplayItemController>();
    item->animator = animator;
    item->rectTransform = rect;
    item->canvasGroup = group;
    item->toastText = text;
    return root;
}

ToastMgr* AddToasts(engine::Transform* canvas) {
    engine::RectTransform* spawn = MakeFullRect("Toasts", canvas);
    // As the last child of the canvas the layer is drawn over its present siblings; one added
    // later would cover the toasts.
    spawn->SetAsLastSibling();
    auto* toasts = spawn->gameObject()->AddComponent<ToastMgr>();
    // The spawn point has the size of a toast item, 860 by 150; keep the two equal.
    toasts->posSpawnToast = MakeRect("PosSpawnToast", spawn, kCentre, {0, -420}, {860, 150});
    toasts->toastDisplayItemTemplate = engine::Resources::LoadTemplate(kToastItem);
    return toasts;
}

} // namespace MenuTemplates
