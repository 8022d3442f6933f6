#pragma once

#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;

// Turns touches (the mouse is touch 0) into pointer events on the UI: a press
// goes to the topmost graphic under it that is a raycast target (later
// siblings and higher canvases first; canvas groups with blocksRaycasts off
// and points outside a RectMask2D are passed through), then up the tree to the
// first handler. A release on the pressed object clicks it, unless the pointer
// started dragging something else first: drags go to the nearest drag handler
// up from the press (a scroll view) once the pointer has moved more than
// pixelDragThreshold. The mouse wheel scrolls the handler under the mouse.
// Runs in the frame's pre-update phase after input. Main thread only.
class EventSystem {
public:
    static int pixelDragThreshold();
    static void SetPixelDragThreshold(int pixels);

    // The graphics under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPosition);
    static GameObject* RaycastTopmost(Vector2 screenPosition);
    // Whether any pointer is over a raycast target.
    static bool IsPointerOverGameObject();

    // One frame of pointer processing (the UI system calls it).
    static void Process();
    // Drops every pointer's state (a new test world).
    static void Reset();
};

} // namespace engine
