#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A viewport over a larger content rect, scrolled by dragging (and the mouse
// wheel). After a drag the content keeps its velocity and slows down by
// decelerationRate per second (inertia); past an edge it stretches with
// resistance and springs back within about elasticity seconds (Elastic),
// stops at the edge (Clamped), or goes anywhere (Unrestricted). The normalised
// position runs 0..1 on each axis: x 0 shows the content's left edge, y 0 its
// bottom edge. Movement runs on unscaled time, so it works in a paused game.
// The drag handlers are virtual so that a nested view can route drags.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // One wheel step moves the content 40 canvas units times this.
    float scrollSensitivity = 1.0f;
    // Room kept beside the content for scrollbars (canvas units); no
    // scrollbars are drawn, but layouts that size rows to the view read it.
    float horizontalScrollbarSpacing = 0.0f;
    float verticalScrollbarSpacing = 0.0f;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocityValue; }
    void SetVelocity(Vector2 value) { velocityValue = value; }
    void StopMovement() { velocityValue = Vector2::zero(); }
    bool isDragging() const { return dragging; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    RectTransform* ViewRect() const;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    // The content's bounds in the viewport's space, grown to the view's size
    // when smaller (placed by the content's pivot).
    Bounds ContentBounds() const;
    // How far content moved by delta would have to move back to stay in bounds.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);
    void NotifyIfMoved();

    Vector2 velocityValue;
    bool dragging = false;
    Vector2 pointerStartLocal;
    Vector2 contentStartPosition;
    Vector2 previousPosition;
    Bounds previousContentBounds;
    Bounds previousViewBounds;
    bool hasPrevious = false;
};

// Rubber-band distance for overStretching units past an edge of a view of
// viewSize units: grows ever slower, never reaching viewSize.
float RubberDelta(float overStretching, float viewSize);

} // namespace engine
