#pragma once

#include "engine/math/rect.h"

#include <functional>
#include <optional>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// One graphic met in a walk of a canvas tree, with what the objects above it
// make of it.
struct UITreeVisit {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;         // canvas groups multiplied
    bool blocksRaycasts = true; // every canvas group above allows hits
    std::optional<Rect> clip;   // RectMask2D intersection, screen space
    float canvasScale = 1.0f;   // the root canvas's scale factor
};

// Visits the enabled graphics of a root canvas's active objects in drawing
// order (depth first, siblings in order: later means on top).
void VisitCanvasTree(Canvas& root, const std::function<void(const UITreeVisit&)>& visit);

// Whether a screen point hits the visited graphic: its raycastTarget, the
// groups above, the masks above, its rect and its own test.
bool IsRaycastHit(const UITreeVisit& visit, Vector2 screenPoint);

} // namespace engine
