/*
 * Turns each frame's touches and wheel movement into handler calls on UI objects. Process feeds
 * every touch through Press, Move or Release, which keep that finger's PointerEventData in one
 * shared map between frames. Raycasts pick the topmost graphic, a walk up the parents finds the
 * object that handles the event, and Execute calls its handlers. Press must come first for a
 * finger, because it fixes the press and drag targets that later moves and the release rely on.
 */
#include "engine/ui/event_system.h"

#include "engine/input/input.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// Keyed by finger id. An entry lives from the press until the finger is gone or holds no target.
struct EventState {
    std::map<int, PointerEventData> pointers;
    int dragThreshold = 10;
};

EventState& State() {
    static EventState state;
    return state;
}

// Returns a separate list, so the handlers are collected before any of them runs. Inactive or
// disabled behaviours are left out, and a null object gives an empty list.
template <class Handler> std::vector<Handler*> HandlersOn(GameObject* object) {
    std::vector<Handler*> handlers;
    if (!object) {
        return handlers;
    }
    for (Behaviour* behaviour : object->GetComponents<Behaviour>()) {
        if (!behaviour->isActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<Handler*>(behaviour)) {
            handlers.push_back(handler);
        }
    }
    return handlers;
}

// The first object at or above start with an enabled handler of this kind.
template <class Handler> GameObject* FindHandlerUp(GameObject* start) {
    for (GameObject* object = start; object; object = object->parentObject()) {
        if (!HandlersOn<Handler>(object).empty()) {
            return object;
        }
    }
    return nullptr;
}

// Calls every handler of this kind on target, each guarded: a throwing
// handler is logged and the others still run.
template <class Handler, class Call>
void Execute(const Ref<GameObject>& target, const char* what, Call call) {
    GameObject* object = target.Get();
    if (!object) {
        return;
    }
    // Built before any handler runs, so the log label does not depend on the object surviving the
    // calls.
    const std::string place = object->name + "." + what;
    for (Handler* handler : HandlersOn<Handler>(object)) {
        Ref<Behaviour> alive(dynamic_cast<Behaviour*>(handler));
        if (!alive) {
            continue;
        }
        CallGuarded("UI", place, [&] { call(*handler); });
        // A handler may have destroyed the target; the remaining handlers go with it.
        if (!target) {
            return;
        }
    }
}

// Starts a gesture: resets the per-press fields, then picks the press and drag targets separately,
// so a button inside a scroll view can own the press while the scroll view owns a possible drag.
void Press(PointerEventData& data, Vector2 position) {
    data.position = position;
    data.pressPosition = position;
    data.delta = Vector2::zero();
    data.eligibleForClick = true;
    data.useDragThreshold = true;
    data.dragging = false;
    data.used = false;
    GameObject* hit = EventSystem::RaycastTopmost(position);
    data.pointerEnter = hit;
    data.rawPointerPress = hit;
    GameObject* downHandler = FindHandlerUp<IPointerDownHandler>(hit);
    // Without a down handler the nearest click handler becomes the press target, so an object that
    // only handles clicks can still be clicked.
    GameObject* pressTarget = downHandler ? downHandler : FindHandlerUp<IPointerClickHandler>(hit);
    data.pointerPress = pressTarget;
    data.pointerDrag = FindHandlerUp<IDragHandler>(hit);
    if (downHandler) {
        Execute<IPointerDownHandler>(Ref<GameObject>(downHandler), "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
    // Sent before any movement, so the drag handler can prepare, for example by clearing
    // useDragThreshold to start on the first movement.
    if (data.pointerDrag) {
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

// Refreshes the position and the object under the pointer even when nothing can be dragged, since
// Release compares that object with the press target.
void Move(PointerEventData& data, Vector2 position) {
    data.delta = position - data.position;
    data.position = position;
    data.pointerEnter = EventSystem::RaycastTopmost(position);
    if (!data.pointerDrag) {
        return;
    }
    bool isStarting = false;
    if (!data.dragging) {
        const float threshold = static_cast<float>(State().dragThreshold);
        // Compares squared lengths to avoid a square root. With a threshold of 10, an offset of
        // (6, 8) gives 100 >= 100 and starts the drag. Distance is measured from the press, so
        // slow movement adds up over frames.
        const bool isPastThreshold = (position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (data.delta.sqrMagnitude() <= 0.0f || (data.useDragThreshold && !isPastThreshold)) {
            return;
        }
        Execute<IBeginDragHandler>(data.pointerDrag, "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the call, so OnBeginDrag handlers still see dragging as false.
        data.dragging = true;
        isStarting = true;
        // When one object owns both press and drag, the press is kept and may still end in a
        // click.
        if (data.pointerPress.Get() != data.pointerDrag.Get()) {
            // Something else took the drag: the press ends without a click.
            Execute<IPointerUpHandler>(data.pointerPress, "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // The starting frame sends OnDrag straight after OnBeginDrag; later frames send it only if the
    // pointer moved.
    if (data.dragging && (isStarting || data.delta.sqrMagnitude() > 0.0f)) {
        Execute<IDragHandler>(data.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Ends a gesture in the order up, click, end of drag. The targets are cleared last because all
// three calls need them.
void Release(PointerEventData& data) {
    Execute<IPointerUpHandler>(data.pointerPress, "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Searched again from what is under the pointer now: releasing elsewhere gives another object
    // and no click, while releasing over a different child of the same button still finds that
    // button.
    GameObject* clickTarget = FindHandlerUp<IPointerClickHandler>(data.pointerEnter.Get());
    if (data.eligibleForClick && data.pointerPress && data.pointerPress.Get() == clickTarget) {
        ++data.clickCount;
        data.clickTime = Time::unscaledTime();
        Execute<IPointerClickHandler>(data.pointerPress, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag, "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

} // namespace

int EventSystem::pixelDragThreshold() {
    return State().dragThreshold;
}
// Negative values become 0, which lets any movement start a drag.
void EventSystem::SetPixelDragThreshold(int pixels) {
    State().dragThreshold = std::max(0, pixels);
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<Graphic*> hits;
    const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::vector<Graphic*> inCanvas;
        VisitCanvasTree(**canvas, [&](const UITreeVisit& visit) {
            if (IsRaycastHit(visit, screenPosition)) {
                inCanvas.push_back(visit.graphic);
            }
        });
        // Trees are visited in drawing order, so each canvas's hits are reversed. If canvas A
        // draws a1, a2 and then canvas B draws b1, the result is b1, a2, a1.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

GameObject* EventSystem::RaycastTopmost(Vector2 screenPosition) {
    const std::vector<Graphic*> hits = RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::IsPointerOverGameObject() {
    for (const Touch& touch : Input::touches()) {
        if (RaycastTopmost(touch.position)) {
            return true;
        }
    }
    // The mouse position is tested even when there are no touches, so hovering counts.
    return RaycastTopmost(Vector2(Input::mousePosition())) != nullptr;
}

void EventSystem::Process() {
    EventState& state = State();
    std::vector<int> seen;
    for (const Touch& touch : Input::touches()) {
        seen.push_back(touch.fingerId);
        PointerEventData& data = state.pointers[touch.fingerId];
        data.pointerId = touch.fingerId;
        switch (touch.phase) {
        case TouchPhase::Began:
            Press(data, touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Move(data, touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // Moves to the final position first, so the click test in Release uses the object
            // under the lift point and the last stretch of a drag is delivered.
            Move(data, touch.position);
            Release(data);
            break;
        }
    }
    // Erasing waits until all touches are handled. isLifted is also true for a press that found no
    // handler, so sliding onto a button from empty space does not press it.
    for (auto it = state.pointers.begin(); it != state.pointers.end();) {
        const bool isLive = std::find(seen.begin(), seen.end(), it->first) != seen.end();
        const bool isLifted = !it->second.pointerPress && !it->second.pointerDrag;
        it = !isLive || isLifted ? state.pointers.erase(it) : std::next(it);
    }
    const Vector2 wheel = Input::mouseScrollDelta();
    if (!(wheel == Vector2::zero())) {
        // The wheel uses a temporary event with id -1, apart from the stored fingers, so scrolling
        // does not disturb a press or drag.
        PointerEventData data;
        data.pointerId = -1;
        data.position = Vector2(Input::mousePosition());
        data.scrollDelta = wheel;
        GameObject* target = FindHandlerUp<IScrollHandler>(RaycastTopmost(data.position));
        Execute<IScrollHandler>(Ref<GameObject>(target), "OnScroll",
                                [&](IScrollHandler& h) { h.OnScroll(data); });
    }
}

void EventSystem::Reset() {
    State() = EventState{};
}

} // namespace engine
