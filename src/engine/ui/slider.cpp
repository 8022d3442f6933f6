/*
 * Keeps a number within a range and converts between it and a position along a track. A pointer
 * position becomes a local point, then a fraction from 0 to 1, then a value that passes through
 * Set, where clamping, rounding and notification happen. UpdateVisuals goes the other way and
 * turns the fraction into anchors. Reversed directions flip the fraction on both paths, so they
 * must stay in step.
 */
#include "engine/ui/slider.h"

#include "engine/objects/game_object.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace engine {

namespace {

bool IsReversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}

} // namespace

void Slider::SetMinValue(float value) {
    minimum = value;
    // Pulls the value into the new range: raising the minimum from 0 to 5 with the value at 3
    // gives 5 and notifies.
    Set(current, true);
    // Needed even when the value stays, because the fraction moves: 5 in 0 to 10 is 0.5, but in 4
    // to 10 it is about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maximum = value;
    Set(current, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    isWholeNumbers = value;
    Set(current, true);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // A range with no length has no meaningful fraction, so it counts as 0.
    if (std::fabs(maximum - minimum) < 1e-6f) {
        return 0.0f;
    }
    return Mathf::InverseLerp(minimum, maximum, current);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(minimum, maximum, value));
}

void Slider::Set(float value, bool isNotifying) {
    // The limits are sorted first, so a minimum of 10 with a maximum of 0 still clamps to 0 to 10.
    float clamped = Mathf::Clamp(value, std::fmin(minimum, maximum), std::fmax(minimum, maximum));
    if (isWholeNumbers) {
        clamped = std::round(clamped);
    }
    // With whole numbers, dragging from 2.1 to 2.4 gives 2 both times and raises no second event.
    if (clamped == current) {
        return;
    }
    // Value and visuals change before the event, so a listener that reads the slider sees the new
    // state.
    current = clamped;
    UpdateVisuals();
    if (isNotifying) {
        onValueChanged.Invoke(current);
    }
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = AxisOf(direction);
    const bool isReversed = IsReversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 anchorMin = fill->anchorMin(), anchorMax = fill->anchorMax();
        float& low = axis == 0 ? anchorMin.x : anchorMin.y;
        float& high = axis == 0 ? anchorMax.x : anchorMax.y;
        if (isReversed) {
            // Reversed, the fill grows from the far end: a fraction of 0.25 spans 0.75 to 1.
            low = 1.0f - n;
            high = 1.0f;
        } else {
            low = 0.0f;
            high = n;
        }
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 anchorMin = handle->anchorMin(), anchorMax = handle->anchorMax();
        // Both anchors get this one point, so the handle moves along the axis without its anchors
        // spreading.
        const float at = isReversed ? 1.0f - n : n;
        (axis == 0 ? anchorMin.x : anchorMin.y) = at;
        (axis == 0 ? anchorMax.x : anchorMax.y) = at;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

// Anchors are fractions of the parent's rect, so the pointer is measured in the handle's parent,
// or else the fill's. The slider's own rect is the last resort.
RectTransform* Slider::TrackRect() const {
    if (RectTransform* handle = handleRect.Get()) {
        if (auto* parent = dynamic_cast<RectTransform*>(handle->parent()))
            return parent;
    }
    if (RectTransform* fill = fillRect.Get()) {
        if (auto* parent = dynamic_cast<RectTransform*>(fill->parent()))
            return parent;
    }
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::UpdateFromPointer(Vector2 screenPosition) {
    RectTransform* track = TrackRect();
    if (!track) {
        return;
    }
    const Rect area = track->rect();
    const Vector3 local = track->InverseTransformPoint(Vector3(screenPosition.x, screenPosition.y, 0.0f));
    const int axis = AxisOf(direction);
    const float length = axis == 0 ? area.width : area.height;
    if (length <= 0.0f) {
        return;
    }
    // Measured from the rect's own edge: with area.x at -50 and a width of 200, a local x of 0
    // gives 50 / 200 = 0.25.
    float n = axis == 0 ? (local.x - area.x) / length : (local.y - area.y) / length;
    n = Mathf::Clamp01(n);
    SetNormalizedValue(IsReversed(direction) ? 1.0f - n : n);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) {
        UpdateFromPointer(eventData.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateFromPointer(eventData.position);
    }
}

} // namespace engine
