#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/text/text_anchor.h"

#include <vector>

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Places the active children of its object (the layout is redone every UI
// update, so child positions it controls cannot be set by hand). Children are
// anchored at the parent's top-left.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    // The size the children need, padding included (canvas units).
    virtual Vector2 PreferredSize() const = 0;

    // The groups enabled on active objects, in the order they were enabled:
    // the canvas update lays these out without walking every object of the UI.
    static std::vector<LayoutGroup*> ActiveGroups();
    void OnEnable() override;
    void OnDisable() override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* OwnRect() const;
};

// A row (horizontal) or column (vertical) of children with spacing. With
// childControlWidth/Height the children are sized to their preferred size (a
// text's or image's own, another group's need, else their current size); with
// childForceExpand the free space is shared out among them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void SetLayout() override;
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVerticalAxis(isVertical) {}

private:
    bool isVerticalAxis;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of cellSize, filled row by row (or column by column) from
// startCorner; the number of columns fits the width, or is fixed by constraint.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 PreferredSize() const override;

private:
    void GridShape(int childCount, int& columns, int& rows) const;
};

// The size a child asks a layout group for (see HorizontalOrVerticalLayoutGroup).
Vector2 LayoutPreferredSize(RectTransform& child);

} // namespace engine
