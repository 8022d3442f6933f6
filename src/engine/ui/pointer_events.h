#pragma once

#include "engine/math/vector.h"
#include "engine/objects/ref.h"

namespace engine {

class GameObject;

// The state of one pointer (a touch, or the mouse as touch 0) as the event
// system hands it to handlers. Positions are screen pixels, y up.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;         // since the previous event of this pointer
    Vector2 pressPosition; // where the press began
    Vector2 scrollDelta;
    Ref<GameObject> pointerEnter;    // the object under the pointer (the raycast hit)
    Ref<GameObject> pointerPress;    // the object that took the press, until release or drag
    Ref<GameObject> rawPointerPress; // the hit at press time, whatever handled it
    Ref<GameObject> pointerDrag;     // the object that takes this pointer's drags
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f; // unscaled time of the last click
    // Set by a handler to stop the event from going further up the tree.
    bool used = false;
    void Use() { used = true; }
};

// Handler interfaces: a Behaviour implements the ones it wants. The event
// system calls the first enabled, active handler found from the hit object up
// through its parents.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace engine
