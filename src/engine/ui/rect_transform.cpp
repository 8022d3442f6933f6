/*
 * Lays out UI rectangles from their anchored values. Most setters store a value and then call
 * Relayout, which writes the local position, reports a size change to the object's behaviours and
 * goes on to the RectTransform children. Rects are not cached: rect() asks the parent's rect, and
 * so on up the tree. OnLocalChanged runs the other way, deriving the anchored position from a
 * local position that was set directly.
 */
#include "engine/ui/rect_transform.h"

#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"

#include <algorithm>

namespace engine {

void RectTransform::SetAnchorMin(Vector2 value) {
    anchorMinValue = value;
    Relayout();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    anchorMaxValue = value;
    Relayout();
}

void RectTransform::SetPivot(Vector2 value) {
    pivotValue = value;
    Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPositionValue = value;
    Relayout();
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPositionValue.x, anchoredPositionValue.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    anchoredPositionValue = {value.x, value.y};
    const Vector3 local = localPosition();
    // Relayout keeps the z it finds and recomputes x and y, so the new z has to be written before
    // it runs.
    WriteLocalPosition({local.x, local.y, value.z});
    Relayout();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    sizeDeltaValue = value;
    Relayout();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPositionValue - Vector2::Scale(sizeDeltaValue, pivotValue);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - offsetMin();
    // Moving the lower-left corner takes the change off the size, and the position takes the share
    // beyond the pivot, which leaves offsetMax as it was. With pivot 0.5, size 100 and position 0,
    // moving offsetMin from -50 to -30 gives size 80 and position 10, and offsetMax is still 50.
    sizeDeltaValue -= change;
    anchoredPositionValue += Vector2::Scale(change, Vector2::one() - pivotValue);
    Relayout();
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPositionValue + Vector2::Scale(sizeDeltaValue, Vector2::one() - pivotValue);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - offsetMax();
    sizeDeltaValue += change;
    anchoredPositionValue += Vector2::Scale(change, pivotValue);
    Relayout();
}

Rect RectTransform::parentRect() const {
    const Transform* parentTransform = parent();
    if (const auto* parentRectTransform = dynamic_cast<const RectTransform*>(parentTransform)) {
        return parentRectTransform->rect();
    }
    return Rect();
}

Rect RectTransform::rect() const {
    const Rect parent = parentRect();
    // The size is the anchors' share of the parent plus sizeDelta, so a parent 400 wide with
    // anchors 0 and 1 and a sizeDelta of -20 gives 380. With equal anchors the parent's size drops
    // out.
    const Vector2 size = Vector2::Scale(parent.size(), anchorMaxValue - anchorMinValue) + sizeDeltaValue;
    return Rect(-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y);
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4 toWorld = localToWorldMatrix();
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint3x4(corner);
    }
}

Rect RectTransform::WorldBounds() const {
    Vector3 corners[4];
    GetWorldCorners(corners);
    // Each corner is compared because under rotation or negative scale the first one need not be
    // the lowest or the leftmost.
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = parentRect();
    if (axis == Axis::Horizontal) {
        // This solves the size formula of rect() for sizeDelta: a width of 300 in a parent 400
        // wide with anchors 0 and 1 needs -100. The value fits the parent's present size, so a
        // stretched rect still changes when the parent does.
        sizeDeltaValue.x = size - parent.width * (anchorMaxValue.x - anchorMinValue.x);
    } else {
        sizeDeltaValue.y = size - parent.height * (anchorMaxValue.y - anchorMinValue.y);
    }
    Relayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool isHorizontal = edge == Edge::Left || edge == Edge::Right;
    const bool isFromMax = edge == Edge::Right || edge == Edge::Top;
    const float anchor = isFromMax ? 1.0f : 0.0f;
    if (isHorizontal) {
        anchorMinValue.x = anchorMaxValue.x = anchor;
        sizeDeltaValue.x = size;
        // The position is that of the pivot, measured from the chosen edge. For the right edge
        // with inset 10, size 100 and pivot 0.5 it is -60, which puts the rect's right side at
        // -10.
        anchoredPositionValue.x =
            isFromMax ? -inset - size * (1.0f - pivotValue.x) : inset + size * pivotValue.x;
    } else {
        anchorMinValue.y = anchorMaxValue.y = anchor;
        sizeDeltaValue.y = size;
        anchoredPositionValue.y =
            isFromMax ? -inset - size * (1.0f - pivotValue.y) : inset + size * pivotValue.y;
    }
    Relayout();
}

void RectTransform::ForceUpdateRectTransforms() {
    Relayout();
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The lerp at 0 is simply anchorMin, so the reference point lies between the anchors at the
    // pivot's fraction. Anchors 0 and 1 with pivot 0.5 give the middle of the parent.
    const Vector2 anchorPoint = Vector2::LerpUnclamped(anchorMinValue, anchorMaxValue, 0.0f) +
                                Vector2::Scale(anchorMaxValue - anchorMinValue, pivotValue);
    return parent.position() + Vector2::Scale(parent.size(), anchorPoint);
}

void RectTransform::OnLocalChanged() {
    const Vector3 local = localPosition();
    // This is the inverse of the sum in Relayout, so a later layout against the same parent rect
    // reproduces the position just set. With the reference at 200, a local x of 230 is kept as 30.
    anchoredPositionValue = Vector2(local.x, local.y) - AnchorReference(parentRect());
    RelayoutChildren();
}

void RectTransform::OnParentChanged() {
    Relayout();
}

void RectTransform::Relayout() {
    const Vector2 position = AnchorReference(parentRect()) + anchoredPositionValue;
    WriteLocalPosition({position.x, position.y, localPosition().z});
    NotifyIfResized();
    RelayoutChildren();
}

void RectTransform::NotifyIfResized() {
    const Rect now = rect();
    const Vector2 size(now.width, now.height);
    const bool isResized = laidOutSize && !(*laidOutSize == size);
    // The size is stored before the behaviours are called, so a callback that lays this rect out
    // again does not report the same change twice. The first layout has nothing to compare with
    // and only records the size.
    laidOutSize = size;
    if (!isResized) {
        return;
    }
    for (Behaviour* behaviour : gameObject()->GetComponents<Behaviour>()) {
        if (behaviour->isActiveAndEnabled()) {
            behaviour->OnRectTransformDimensionsChange();
        }
    }
}

void RectTransform::RelayoutChildren() {
    const int count = childCount();
    for (int i = 0; i < count; ++i) {
        // A child that is not a RectTransform ends the walk on its branch, so rectangles below it
        // are not refreshed from here.
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) {
            child->Relayout();
        }
    }
}

} // namespace engine
