#pragma once

#include "engine/objects/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along the
// slider, shown by stretching fillRect and moving handleRect across their
// parents' rects.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UIEvent<float> onValueChanged;

    float minValue() const { return minimum; }
    void SetMinValue(float value);
    float maxValue() const { return maximum; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return isWholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const { return current; }
    // Clamped (and rounded with wholeNumbers); onValueChanged runs when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool isNotifying);
    void UpdateVisuals();
    void UpdateFromPointer(Vector2 screenPosition);
    RectTransform* TrackRect() const;

    float minimum = 0.0f;
    float maximum = 1.0f;
    bool isWholeNumbers = false;
    float current = 0.0f;
};

} // namespace engine
