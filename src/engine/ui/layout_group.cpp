/*
 * Positions and sizes the children of layout groups in a row, a column or a grid. Enabled groups
 * register themselves in a shared list, from which ActiveGroups hands out those to run. SetLayout
 * reads the group's own rect and writes its children's rects, so an outer group should run before
 * the groups inside it. PreferredSize goes the other way: it asks the children, recursively
 * through nested groups, how much room the group would like.
 */
#include "engine/ui/layout_group.h"

#include "engine/objects/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Axis 0 is x and 1 is y, so 1 - axis gives the other one.
float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Places child at (x, y) from the parent's top-left corner with this size.
void Place(RectTransform& child, float x, float y, float width, float height) {
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, x, width);
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, height);
}

// Holds Refs rather than plain pointers, so an entry whose group was destroyed reads as null and
// can be pruned.
std::vector<Ref<LayoutGroup>>& EnabledGroups() {
    static std::vector<Ref<LayoutGroup>> groups;
    return groups;
}

} // namespace

// Returns groups in the order they were enabled. The plain pointers are for immediate use, as they
// do not track destruction.
std::vector<LayoutGroup*> LayoutGroup::ActiveGroups() {
    auto& groups = EnabledGroups();
    std::erase_if(groups, [](const Ref<LayoutGroup>& ref) { return !ref; });
    std::vector<LayoutGroup*> active;
    for (const Ref<LayoutGroup>& ref : groups)
        if (LayoutGroup* group = ref.Get(); group && group->isActiveAndEnabled())
            active.push_back(group);
    return active;
}

void LayoutGroup::OnEnable() {
    EnabledGroups().push_back(Ref<LayoutGroup>(this));
}

void LayoutGroup::OnDisable() {
    std::erase_if(EnabledGroups(), [this](const Ref<LayoutGroup>& ref) { return !ref || ref.Get() == this; });
}

// The first match wins: an enabled group, then text, then an image with a sprite. Anything else
// reports its present size, which may be what an earlier layout gave it.
Vector2 LayoutPreferredSize(RectTransform& child) {
    GameObject* object = child.gameObject();
    for (LayoutGroup* group : object->GetComponents<LayoutGroup>()) {
        if (group->enabled())
            return group->PreferredSize();
    }
    if (Text* text = object->GetComponent<Text>(); text && text->enabled()) {
        return {text->preferredWidth(), text->preferredHeight()};
    }
    if (Image* image = object->GetComponent<Image>(); image && image->enabled() && image->sprite) {
        return image->nativeSize();
    }
    return child.rect().size();
}

RectTransform* LayoutGroup::OwnRect() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Keeps sibling order, which becomes the placement order. Children switched off themselves take no
// slot, and neither do those without a RectTransform.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(own->GetChild(i));
        if (child && child->gameObject()->activeSelf()) {
            children.push_back(child);
        }
    }
    return children;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* own = OwnRect();
    if (!own) {
        return;
    }
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) {
        return;
    }
    // From here on the code speaks of main (the stacking direction) and cross. A row has main =
    // width, a column main = height, and the padding and flags below are swapped to match.
    const int main = isVerticalAxis ? 1 : 0;
    const Vector2 area = own->rect().size();
    const float innerMain =
        Along(area, main) - (main == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    const float innerCross =
        Along(area, 1 - main) - (main == 0 ? padding.top + padding.bottom : padding.left + padding.right);
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = main == 0 ? childControlHeight : childControlWidth;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = main == 0 ? childForceExpandHeight : childForceExpandWidth;

    std::vector<float> sizes, crossSizes;
    // There is one gap fewer than there are children. The early return for an empty list matters
    // here, because size() - 1 is unsigned and would wrap.
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) {
        const Vector2 preferred = LayoutPreferredSize(*child);
        const Vector2 current = child->rect().size();
        sizes.push_back(controlMain ? Along(preferred, main) : Along(current, main));
        // Force-expand across the stack works only together with control of that dimension;
        // otherwise the child keeps its current size.
        crossSizes.push_back(controlCross ? (expandCross ? innerCross : Along(preferred, 1 - main))
                                          : Along(current, 1 - main));
        total += sizes.back();
    }
    // A slot is the room reserved for a child and may be larger than the child itself.
    std::vector<float> slots = sizes;
    if (expandMain && total < innerMain) {
        // Leftover room is split evenly. With 300 inside, two children of 100 and spacing 20,
        // total is 220 and each slot grows by 40 to 140: 140 + 20 + 140 = 300.
        const float extra = (innerMain - total) / static_cast<float>(children.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            slots[i] += extra;
            // Controlled children fill their slot; others keep their size and are aligned within
            // it.
            if (controlMain)
                sizes[i] = slots[i];
        }
        total = innerMain;
    }
    const float mainShare =
        main == 0 ? AnchorHorizontalShare(childAlignment) : AnchorVerticalShare(childAlignment);
    const float crossShare =
        main == 0 ? AnchorVerticalShare(childAlignment) : AnchorHorizontalShare(childAlignment);
    // Free room is shared out by alignment. When the children overflow, the clamp keeps the first
    // one at the padding and lets the rest run past the far edge.
    float cursor = (main == 0 ? padding.left : padding.top) + std::max(0.0f, innerMain - total) * mainShare;
    const float crossStart = main == 0 ? padding.top : padding.left;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // In a slot of 140, a child of 100 with a share of 0.5 sits 20 in.
        const float mainPos = cursor + (slots[i] - sizes[i]) * mainShare;
        const float crossPos = crossStart + (innerCross - crossSizes[i]) * crossShare;
        if (main == 0) {
            Place(*children[i], mainPos, crossPos, sizes[i], crossSizes[i]);
        } else {
            Place(*children[i], crossPos, mainPos, crossSizes[i], sizes[i]);
        }
        cursor += slots[i] + spacing;
    }
}

// Adds up the children along the main axis and takes the largest across it. Three children of 50
// by 20 in a row with spacing 10 and no padding give 170 by 20.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = LayoutChildren();
    const int main = isVerticalAxis ? 1 : 0;
    float along = children.empty() ? 0.0f : spacing * static_cast<float>(children.size() - 1);
    float across = 0.0f;
    for (RectTransform* child : children) {
        const Vector2 preferred = LayoutPreferredSize(*child);
        along += Along(preferred, main);
        across = std::max(across, Along(preferred, 1 - main));
    }
    const float horizontalPad = static_cast<float>(padding.left + padding.right);
    const float verticalPad = static_cast<float>(padding.top + padding.bottom);
    return main == 0 ? Vector2(along + horizontalPad, across + verticalPad)
                     : Vector2(across + horizontalPad, along + verticalPad);
}

// Picks a shape with room for every child, so columns * rows is at least childCount. Both results
// are at least 1.
void GridLayoutGroup::GridShape(int childCount, int& columns, int& rows) const {
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (childCount + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (childCount + rows - 1) / rows;
    } else {
        const RectTransform* own = OwnRect();
        const float width = own ? own->rect().width - static_cast<float>(padding.left + padding.right) : 0.0f;
        const float step = cellSize.x + spacing.x;
        // The last column has no gap after it, so one spacing is added to the width first: cells
        // of 100 with spacing 10 in a width of 320 give 330 / 110 = 3 columns. The small addition
        // keeps rounding error from losing a column that fits exactly.
        columns =
            step > 0.0f ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / step))) : 1;
        // Unused columns would widen the block and spoil its alignment when there are few
        // children.
        columns = std::min(columns, std::max(1, childCount));
        rows = (childCount + columns - 1) / columns;
    }
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* own = OwnRect();
    const std::vector<RectTransform*> children = LayoutChildren();
    if (!own || children.empty()) {
        return;
    }
    int columns = 1, rows = 1;
    GridShape(static_cast<int>(children.size()), columns, rows);
    const Vector2 area = own->rect().size();
    // The size of the whole block of cells, including empty places in an incomplete row or column,
    // is what gets aligned.
    const Vector2 needed(static_cast<float>(columns) * cellSize.x +
                             static_cast<float>(columns - 1) * spacing.x,
                         static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    const float innerWidth = area.x - static_cast<float>(padding.left + padding.right);
    const float innerHeight = area.y - static_cast<float>(padding.top + padding.bottom);
    // A block larger than the inner area starts at the padding instead of moving out past it.
    const float startX = static_cast<float>(padding.left) +
                         std::max(0.0f, innerWidth - needed.x) * AnchorHorizontalShare(childAlignment);
    const float startY = static_cast<float>(padding.top) +
                         std::max(0.0f, innerHeight - needed.y) * AnchorVerticalShare(childAlignment);
    const bool isFromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool isFromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int index = static_cast<int>(i);
        // Horizontal fills row by row, Vertical column by column. With 2 rows, index 3 on the
        // vertical axis lands in column 1, row 1.
        int column = startAxis == Axis::Horizontal ? index % columns : index / rows;
        int row = startAxis == Axis::Horizontal ? index / columns : index % rows;
        // Mirrors the index within the full grid: with 3 columns, column 0 becomes 2. GridShape's
        // guarantee of enough cells keeps the result from going negative.
        if (isFromRight)
            column = columns - 1 - column;
        if (isFromBottom)
            row = rows - 1 - row;
        Place(*children[i], startX + static_cast<float>(column) * (cellSize.x + spacing.x),
              startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int count = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    // An empty grid is measured as if it had one child; with 3 fixed columns it still asks for
    // three cells of width and one of height. In the flexible case the column count depends on the
    // group's present width.
    GridShape(std::max(count, 1), columns, rows);
    return {static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x +
                static_cast<float>(padding.left + padding.right),
            static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y +
                static_cast<float>(padding.top + padding.bottom)};
}

} // namespace engine
