/*
 * Works out the screen clip of a UI object by walking from it up to the root and intersecting the
 * world bounds of each enabled mask met on the way, afresh on every call.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/objects/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

Rect RectMask2D::canvasRect() const {
    const auto* rect = dynamic_cast<const RectTransform*>(transform());
    return rect ? rect->WorldBounds() : Rect();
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
        // Masks that do not overlap would give a max below the min, so max is raised to min: x
        // ranges 0..10 and 20..30 give an empty 20..20.
        clip = Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
    }
    return clip;
}

} // namespace engine
