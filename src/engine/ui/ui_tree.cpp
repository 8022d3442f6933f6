/*
 * Walks a canvas's object tree depth first, carrying alpha, raycast blocking and clip down from
 * parent to child, and tests a point against a visited graphic. A parent's graphic is visited
 * before its children's, so children draw on top.
 */
#include "engine/ui/ui_tree.h"

#include "engine/objects/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    const float xMin = std::max(a->xMin(), b.xMin()), yMin = std::max(a->yMin(), b.yMin());
    const float xMax = std::min(a->xMax(), b.xMax()), yMax = std::min(a->yMax(), b.yMax());
    // Rects that don't overlap give an empty clip, not a negative one: 0..10 with 20..30 becomes
    // 20..20. It still holds a value, as nullopt would mean unclipped.
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

// state is taken by value, so what one branch changes never reaches its siblings.
void Visit(GameObject& object, UITreeVisit state, const std::function<void(const UITreeVisit&)>& visit) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->enabled()) {
            continue;
        }
        // Drops what the ancestors gathered, and any earlier group on this object, but not the
        // clip: under a parent at 0.5, a group at 0.5 gives 0.5 instead of 0.25.
        if (group->ignoreParentGroups) {
            state.alpha = 1.0f;
            state.blocksRaycasts = true;
        }
        state.alpha *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    // Applied before the visit, so a mask also clips the graphic on its own object.
    if (RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        state.clip = Intersect(state.clip, mask->canvasRect());
    }
    if (Graphic* graphic = object.GetComponent<Graphic>(); graphic && graphic->enabled()) {
        state.graphic = graphic;
        // The callback gets a reference to this local state; it must copy whatever it keeps.
        visit(state);
        state.graphic = nullptr;
    }
    for (int i = 0; i < object.childCount(); ++i) {
        if (GameObject* child = object.GetChildObject(i)) {
            Visit(*child, state, visit);
        }
    }
}

} // namespace

void VisitCanvasTree(Canvas& root, const std::function<void(const UITreeVisit&)>& visit) {
    UITreeVisit state;
    state.canvasScale = root.scaleFactor();
    Visit(*root.gameObject(), state, visit);
}

bool IsRaycastHit(const UITreeVisit& visit, Vector2 screenPoint) {
    Graphic* graphic = visit.graphic;
    if (!graphic || !graphic->raycastTarget || !visit.blocksRaycasts) {
        return false;
    }
    if (visit.clip && !visit.clip->Contains(screenPoint)) {
        return false;
    }
    const RectTransform* rect = graphic->rectTransform();
    if (!rect) {
        return false;
    }
    // Testing in local space lets rotated or scaled rects work; points on the edge count as
    // inside.
    const Vector3 local = rect->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    const Rect area = rect->rect();
    const bool isInside =
        local.x >= area.xMin() && local.x <= area.xMax() && local.y >= area.yMin() && local.y <= area.yMax();
    return isInside && graphic->Raycast(screenPoint);
}

} // namespace engine
