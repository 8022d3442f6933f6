#include "engine/ui/rect_mask_2d.h"

#include "engine/objects/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

Rect RectMask2D::canvasRect() const {
    const auto* rect = dynamic_cast<const RectTransform*>(transform());
    if (!rect) {
        return Rect();
    }
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

std::optional<Rect> RectMask2D::ClipFor(const GameObject* object) {
    std::optional<Rect> clip;
    for (const GameObject* current = object; current; current = current->parentObject()) {
        const RectMask2D* mask = current->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) {
            continue;
        }
        const Rect r = mask->canvasRect();
        if (!clip) {
            clip = r;
            continue;
        }
        const float xMin = std::max(clip->xMin(), r.xMin()), yMin = std::max(clip->yMin(), r.yMin());
        const float xMax = std::min(clip->xMax(), r.xMax()), yMax = std::min(clip->yMax(), r.yMax());
        clip = Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
    }
    return clip;
}

} // namespace engine
