/*
 * Declares a stateless front for EventDispatcher whose calls take the component first and the
 * event id second.
 */
#pragma once

#include "toolkit/core/event_dispatcher.h"

#include <optional>

namespace engine {
class Component;
}

namespace Varnel {

// The bus as seen from a component: sender passes itself.
class EventDispatcherExtension {
public:
    // Only the PostEvent overloads hand sender on to listeners; here it has no effect.
    static void RegisterListener(engine::Component* sender, EventID eventID, EventListener callback);
    static void RemoveListener(engine::Component* sender, EventID eventID, const EventListener& callback);
    static void RemoveListener(engine::Component* sender, EventID eventID);
    static void PostEvent(engine::Component* sender, EventID eventID, std::optional<EventParams> param);
    static void PostEvent(engine::Component* sender, EventID eventID);
};

} // namespace Varnel
