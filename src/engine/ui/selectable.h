#pragma once

#include "engine/math/color.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/ui/pointer_events.h"

#include <memory>

namespace engine {

class Graphic;
class Image;
struct Sprite;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color selectedColor = Color::FromBytes(245, 245, 245);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    std::shared_ptr<const Sprite> highlightedSprite;
    std::shared_ptr<const Sprite> pressedSprite;
    std::shared_ptr<const Sprite> selectedSprite;
    std::shared_ptr<const Sprite> disabledSprite;
};

// A control the player presses: it shows normal, pressed or disabled through
// its target graphic (a colour tint, or a sprite swap on an image) and takes
// pointer presses only while interactable (its own switch and every canvas
// group above). With no target graphic set, it takes the graphic on its own
// object when it wakes.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return isInteractableSelf; }
    void SetInteractable(bool value);
    // The own switch and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool isPressed() const { return isPointerDown; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    enum class SelectionState { Normal, Pressed, Disabled };
    SelectionState CurrentState() const;
    // Shows the state at once (instant) or with the colour fade.
    void ApplyState(bool isInstant);

private:
    // The target graphic, taking the object's own graphic when none was set
    // (it may have been added after this component).
    Graphic* ResolveTarget();

    bool isInteractableSelf = true;
    bool isPointerDown = false;
    bool hasAppliedState = false;
    SelectionState appliedState = SelectionState::Normal;
    std::shared_ptr<const Sprite> normalSprite;
};

} // namespace engine
