/*
 * Adapts named callbacks and free functions to the one shape invoke has, leaving out the target
 * argument they do not take.
 */
#include "toolkit/core/event_listener.h"

#include <cstdint>

namespace Varnel {

EventListener::EventListener(engine::Object* target, std::string operationName, Callback callback)
    : target(target), operation("named " + std::move(operationName)) {
    // Wrapping an empty callback would make invoke non-empty, so IsNone() would answer false and
    // the call would throw.
    if (callback) {
        invoke = [callback = std::move(callback)](engine::Object*, engine::Component* sender,
                                                  const std::optional<EventParams>& param) {
            callback(sender, param);
        };
    }
}

// The address is the identity: two listeners made from the same function compare equal.
EventListener::EventListener(void (*function)(engine::Component*, const std::optional<EventParams>&))
    : operation("function " + std::to_string(reinterpret_cast<std::uintptr_t>(function))) {
    if (function) {
        invoke = [function](engine::Object*, engine::Component* sender,
                            const std::optional<EventParams>& param) { function(sender, param); };
    }
}

} // namespace Varnel
