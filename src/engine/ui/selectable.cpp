/*
 * Works out one of three states from the own switch, the canvas groups and the pointer flag, then
 * shows it on the target graphic as a colour fade or a sprite swap. Switch changes, pointer
 * events, enabling and the per-frame Update all end in ApplyState, which remembers the state last
 * shown. Disabling clears the press and that memory.
 */
#include "engine/ui/selectable.h"

#include "engine/objects/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (isInteractableSelf == value) {
        return;
    }
    isInteractableSelf = value;
    // Drops a press in progress, so switching back on while the pointer is still held shows
    // normal, not pressed.
    if (!value) {
        isPointerDown = false;
    }
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    return isInteractableSelf && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::Awake() {
    ResolveTarget();
}

Graphic* Selectable::ResolveTarget() {
    if (!targetGraphic.WasSet()) {
        targetGraphic = GetComponent<Graphic>();
        // Saved before a swap can replace it, because SpriteSwap returns to this sprite in the
        // normal state.
        if (auto* image = dynamic_cast<Image*>(targetGraphic.Get())) {
            normalSprite = image->sprite;
        }
    }
    return targetGraphic.Get();
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    isPointerDown = false;
    if (Graphic* graphic = targetGraphic.Get(); graphic && transition == Transition::ColorTint) {
        // A zero duration puts the tint back to white at once, so no pressed or disabled colour
        // stays on the graphic.
        graphic->CrossFadeColor(Color::white(), 0.0f, true, true);
    }
    hasAppliedState = false;
}

void Selectable::Update() {
    // Canvas groups above can change interactability without telling us.
    ApplyState(false);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) {
        return;
    }
    isPointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    // Cleared without asking IsInteractable, so a press that began before a group blocked the
    // control still ends.
    isPointerDown = false;
    ApplyState(false);
}

Selectable::SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    return isPointerDown ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::ApplyState(bool isInstant) {
    const SelectionState state = CurrentState();
    // Update comes here every frame: without this exit a fade would be started again each time. An
    // instant call passes even when the state is unchanged.
    if (hasAppliedState && state == appliedState && !isInstant) {
        return;
    }
    hasAppliedState = true;
    appliedState = state;
    Graphic* graphic = ResolveTarget();
    if (!graphic) {
        return;
    }
    switch (transition) {
    case Transition::None:
        break;
    case Transition::ColorTint: {
        const Color tint = state == SelectionState::Pressed    ? colors.pressedColor
                           : state == SelectionState::Disabled ? colors.disabledColor
                                                               : colors.normalColor;
        graphic->CrossFadeColor(tint * colors.colorMultiplier, isInstant ? 0.0f : colors.fadeDuration, true,
                                true);
        break;
    }
    case Transition::SpriteSwap:
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            const std::shared_ptr<const Sprite>& swapped =
                state == SelectionState::Pressed    ? spriteState.pressedSprite
                : state == SelectionState::Disabled ? spriteState.disabledSprite
                                                    : normalSprite;
            // A state with no sprite of its own shows the normal one.
            image->sprite = swapped ? swapped : normalSprite;
        }
        break;
    }
}

} // namespace engine
