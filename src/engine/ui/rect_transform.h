#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/objects/transform.h"

#include <optional>

namespace engine {

// The transform of every UI object: a rectangle placed relative to its parent
// RectTransform's rectangle by anchors (normalised points of the parent rect),
// a pivot (normalised point of its own rect, the origin of its local space)
// and offsets. anchoredPosition and sizeDelta are what is kept; the local
// position follows from them and the parent's rect, and is refreshed for the
// whole subtree whenever a rect changes. Setting the local position (a tween,
// SetLocalPosition) moves anchoredPosition with it. On a change of parent the
// anchored values are kept and the local position follows the new parent.
//
// An object whose parent is not a RectTransform (a canvas root) is laid out
// against an empty parent rect at its parent's origin: its rect is sizeDelta.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMinValue; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMaxValue; }
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const { return pivotValue; }
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const { return anchoredPositionValue; }
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 sizeDelta() const { return sizeDeltaValue; }
    void SetSizeDelta(Vector2 value);
    // Lower-left corner relative to the lower-left anchor, and upper-right
    // corner relative to the upper-right anchor. Setting one keeps the other.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    // The parent's rect in the parent's local space (see the class comment).
    Rect parentRect() const;

    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The axis-aligned bounds of the world corners (screen pixels under a
    // screen-space canvas).
    Rect WorldBounds() const;

    // Makes the rect this size along one axis without moving its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one parent edge, inset from it, with this size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Recomputes the local positions of this subtree from the anchored values
    // (after a parent's rect changed by other means, such as a screen resize).
    void ForceUpdateRectTransforms();

protected:
    void OnLocalChanged() override;
    void OnParentChanged() override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    void Relayout();
    void RelayoutChildren();
    // Tells the object's behaviours when the rect's size has changed since
    // the last layout.
    void NotifyIfResized();

    Vector2 anchorMinValue{0.5f, 0.5f};
    Vector2 anchorMaxValue{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 anchoredPositionValue;
    Vector2 sizeDeltaValue{100.0f, 100.0f};
    std::optional<Vector2> laidOutSize;
};

} // namespace engine
