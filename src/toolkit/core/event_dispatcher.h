#pragma once

#include "toolkit/core/event_id.h"
#include "toolkit/core/event_listener.h"

#include <optional>

namespace engine {
class Component;
}

namespace Varnel {

// The process-wide publish and subscribe bus. Listeners are kept per event
// id in registration order and called at once, on the posting thread (the
// main thread), when their id is posted. Listeners may register, remove and
// post (nested) from inside a call. The bus is cleared with the object world.
class EventDispatcher {
public:
    // Appends; a listener registered twice is called twice.
    static void RegisterListener(EventID eventID, EventListener callback);

    // Calls the listeners registered when the post starts, in order, skipping
    // any removed meanwhile; listeners added meanwhile wait for the next post.
    // A listener that throws, is none, or whose target is gone is logged
    // ("Error when PostEvent : <id>, message : <reason>") and removed; the
    // others are still called and nothing reaches the poster.
    static void PostEvent(EventID eventID, engine::Component* sender,
                          std::optional<EventParams> param = std::nullopt);

    // Removes the first equal listener. An id without listeners logs a
    // warning; a listener not registered for an id that has others is ignored.
    static void RemoveListener(EventID eventID, const EventListener& callback);
    // Removes every listener of the id (a warning when there is none).
    static void RemoveListener(EventID eventID);

    // Removes every listener that is none or whose target has been destroyed.
    static void RemoveRedundancies();
    static void ClearAllListener();
};

} // namespace Varnel
