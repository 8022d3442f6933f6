/*
 * Forwards component-style calls to EventDispatcher, putting sender and event id into its argument
 * order; no state is kept here.
 */
#include "toolkit/core/event_dispatcher_extension.h"

#include <utility>

namespace Varnel {

// The component is ignored and not recorded as owner, so removal depends on the id and an equal
// callback alone.
void EventDispatcherExtension::RegisterListener(engine::Component*, EventID eventID, EventListener callback) {
    EventDispatcher::RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::RemoveListener(engine::Component*, EventID eventID,
                                              const EventListener& callback) {
    EventDispatcher::RemoveListener(eventID, callback);
}

void EventDispatcherExtension::RemoveListener(engine::Component*, EventID eventID) {
    EventDispatcher::RemoveListener(eventID);
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID,
                                         std::optional<EventParams> param) {
    EventDispatcher::PostEvent(eventID, sender, std::move(param));
}

// Leaves param at its default, so listeners receive nullopt.
void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID) {
    EventDispatcher::PostEvent(eventID, sender);
}

} // namespace Varnel
