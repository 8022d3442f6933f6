/*
 * Scrolls a content rect inside a viewport by moving its anchored position. A drag records its
 * starting points and places the content from them, while LateUpdate measures the velocity during
 * the drag and applies the spring or glide afterwards. Edge limits come from CalculateOffset,
 * which compares view and content bounds in the viewport's local space. NotifyIfMoved keeps the
 * snapshot that both change events and velocity are measured against, so LateUpdate must read the
 * velocity before calling it.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Wheel steps are small numbers; one step moves this many canvas units.
constexpr float kUnitsPerWheelStep = 40.0f;

// Axis 0 is x and 1 is y; this overload returns a reference so that the per-axis loops can write
// to the component.
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // For 100 units past the edge of a view of 100 this gives (1 - 1 / 1.55) * 100, about 35.5,
    // with the sign of the input. The early return above keeps an empty view from dividing by
    // zero.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.Get()) {
        return view;
    }
    return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (!view) {
        return {};
    }
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* scrolled = content.Get();
    if (!view || !scrolled) {
        return {};
    }
    Vector3 corners[4];
    scrolled->GetWorldCorners(corners);
    const Matrix4x4 toView = view->worldToLocalMatrix();
    // The box starts inside out so that the first corner sets both ends. Corners go through world
    // space because the content may sit under other transforms than the view.
    Bounds bounds{{Mathf::Infinity, Mathf::Infinity}, {-Mathf::Infinity, -Mathf::Infinity}};
    for (const Vector3& corner : corners) {
        const Vector3 local = toView.MultiplyPoint3x4(corner);
        bounds.min = {std::min(bounds.min.x, local.x), std::min(bounds.min.y, local.y)};
        bounds.max = {std::max(bounds.max.x, local.x), std::max(bounds.max.y, local.y)};
    }
    const Bounds viewBounds = ViewBounds();
    const Vector2 pivot = scrolled->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is padded to its size, since otherwise it could not
        // satisfy both edge tests in CalculateOffset. With a view 300 high, content 100 high and
        // pivot y 1, the 200 spare units all go below, which keeps the content at the top.
        const float excess = Axis(viewBounds.size(), axis) - Axis(bounds.size(), axis);
        if (excess > 0.0f) {
            Axis(bounds.min, axis) -= excess * Axis(pivot, axis);
            Axis(bounds.max, axis) += excess * (1.0f - Axis(pivot, axis));
        }
    }
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        const float min = Axis(bounds.min, axis) + Axis(delta, axis);
        const float max = Axis(bounds.max, axis) + Axis(delta, axis);
        // A gap on the min side is closed first. With the view at 0..100 and content at 0..300, a
        // delta of 20 leaves min at 20 and gives an offset of -20. The small tolerance keeps
        // rounding errors from counting as a gap.
        if (min > Axis(view.min, axis) + 0.001f) {
            Axis(offset, axis) = Axis(view.min, axis) - min;
        } else if (max < Axis(view.max, axis) - 0.001f) {
            Axis(offset, axis) = Axis(view.max, axis) - max;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* scrolled = content.Get();
    if (!scrolled) {
        return;
    }
    const Vector2 current = scrolled->anchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    // An unchanged position is not written, because SetAnchoredPosition lays out the content's
    // whole subtree again.
    if (!(position == current)) {
        scrolled->SetAnchoredPosition(position);
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float range = Axis(bounds.size(), axis) - Axis(view.size(), axis);
    // When the content fits there is no range to divide by, so the answer is one of the two ends.
    // Otherwise, a view at 0..100 over content at -50..250 gives 50 / 200 = 0.25.
    if (range <= 0.001f) {
        return Axis(view.min, axis) > Axis(bounds.min, axis) ? 1.0f : 0.0f;
    }
    return (Axis(view.min, axis) - Axis(bounds.min, axis)) / range;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    RectTransform* scrolled = content.Get();
    if (!scrolled) {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float range = Axis(bounds.size(), axis) - Axis(view.size(), axis);
    // Inverts NormalizedOnAxis: 0.25 over a range of 200 puts the content's min 50 below the
    // view's. The value is not clamped, and the horizontal and vertical switches are not
    // consulted, so code can move an axis that dragging cannot.
    const float wantedMin = Axis(view.min, axis) - value * range;
    const float move = wantedMin - Axis(bounds.min, axis);
    if (std::fabs(move) < 0.0001f) {
        return;
    }
    Vector2 position = scrolled->anchoredPosition();
    Axis(position, axis) += move;
    scrolled->SetAnchoredPosition(position);
    NotifyIfMoved();
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // Each axis notifies by itself, so listeners may be called twice, the first time with only x
    // updated.
    SetNormalizedOnAxis(0, value.x);
    SetNormalizedOnAxis(1, value.y);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(0, value);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(1, value);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    (void)eventData;
    // Until dragging is set, LateUpdate would go on applying the velocity left from an earlier
    // scroll.
    velocityValue = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    RectTransform* scrolled = content.Get();
    if (!isActiveAndEnabled() || !view || !scrolled) {
        return;
    }
    const Vector3 local =
        view->InverseTransformPoint(Vector3(eventData.position.x, eventData.position.y, 0.0f));
    // Both starting points are kept for the whole drag. OnDrag works from them and not from the
    // last position, so the resistance past an edge does not build up from event to event.
    pointerStartLocal = {local.x, local.y};
    contentStartPosition = scrolled->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    RectTransform* scrolled = content.Get();
    if (!dragging || !isActiveAndEnabled() || !view || !scrolled) {
        return;
    }
    const Vector3 local =
        view->InverseTransformPoint(Vector3(eventData.position.x, eventData.position.y, 0.0f));
    const Vector2 pointerDelta = Vector2(local.x, local.y) - pointerStartLocal;
    Vector2 position = contentStartPosition + pointerDelta;
    // The offset first brings the content back to the edge, and Elastic then gives part of the
    // overshoot back. Dragged 100 past the edge of a view of 100, the offset is -100 and
    // RubberDelta about -35.5, so the content ends 35.5 past the edge.
    const Vector2 offset = CalculateOffset(position - scrolled->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(offset, axis) != 0.0f) {
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(viewSize, axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    (void)eventData;
    // The velocity is left alone here, so that LateUpdate can carry the content on from the speed
    // of the drag.
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* scrolled = content.Get();
    if (!isActiveAndEnabled() || !scrolled) {
        return;
    }
    // Wheel steps: x positive to the right, y positive away from the player.
    // "further" is how far to bring later content in: right, and down the list.
    const Vector2 wheel = eventData.scrollDelta;
    Vector2 further(wheel.x, -wheel.y);
    // A wheel turned on a view that only scrolls sideways moves it sideways.
    if (horizontal && !vertical && std::fabs(wheel.x) < std::fabs(wheel.y)) {
        further = {-wheel.y, 0.0f};
    }
    const float step = scrollSensitivity * kUnitsPerWheelStep;
    // Anchored y points up, so going down the list raises the content: a wheel y of -1 at
    // sensitivity 1 adds 40 to y.
    Vector2 position = scrolled->anchoredPosition() + Vector2(-further.x, further.y) * step;
    // Only Clamped is held to the edge at once; Elastic may overshoot here and is pulled back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - scrolled->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
    NotifyIfMoved();
}

void ScrollRect::OnEnable() {
    // Without a snapshot the next NotifyIfMoved records the state and raises no event, and no
    // velocity is measured from a position that dates from before the disable.
    hasPrevious = false;
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocityValue = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* scrolled = content.Get();
    if (!scrolled) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    // Content at rest within its edges skips this step. The test on dt matters in a frame with no
    // elapsed time, where there is nothing to advance.
    if (!dragging && dt > 0.0f && (!(offset == Vector2::zero()) || !(velocityValue == Vector2::zero()))) {
        Vector2 position = scrolled->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // This is a reference into velocityValue, so what SmoothDamp and the slowdown do to
            // the speed carries over to the next frame.
            float& speed = Axis(velocityValue, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                const float target = Axis(position, axis) + Axis(offset, axis);
                Axis(position, axis) =
                    Mathf::SmoothDamp(Axis(position, axis), target, speed, std::max(elasticity, 0.0001f), dt);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
            } else if (inertia) {
                // decelerationRate is the fraction of speed left after one second, whatever the
                // frame rate: at 0.135, a speed of 1000 falls to 135. Speeds under 1 unit per
                // second become zero, or the glide would fade without ever ending.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                Axis(position, axis) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        // The glide is cut at the edge, and content left past it by a resize is brought back,
        // since a non-zero offset alone is enough to enter this block.
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - scrolled->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0.0f && hasPrevious) {
        const Vector2 newVelocity = (scrolled->anchoredPosition() - previousPosition) / dt;
        // Blending smooths out uneven pointer movement: a frame of 0.02 s takes 20% of the new
        // velocity, and one of 0.1 s or longer takes all of it.
        velocityValue = Vector2::LerpUnclamped(velocityValue, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* scrolled = content.Get();
    if (!scrolled) {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const Vector2 position = scrolled->anchoredPosition();
    // Bounds are compared as well as the position, because resizing the content or the view
    // changes the normalised position without moving the content.
    const bool hasMoved = !hasPrevious || !(position == previousPosition) ||
                          !(bounds.min == previousContentBounds.min) ||
                          !(bounds.max == previousContentBounds.max) ||
                          !(view.min == previousViewBounds.min) || !(view.max == previousViewBounds.max);
    const bool isFirst = !hasPrevious;
    // The snapshot is updated before the event goes out, so a listener that scrolls again is
    // compared with the new state and not the old one.
    previousPosition = position;
    previousContentBounds = bounds;
    previousViewBounds = view;
    hasPrevious = true;
    if (hasMoved && !isFirst) {
        onValueChanged.Invoke(normalizedPosition());
    }
}

} // namespace engine
