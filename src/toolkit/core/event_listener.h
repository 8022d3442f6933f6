#pragma once

#include "engine/objects/object.h"
#include "engine/objects/ref.h"

#include <any>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {
class Component;
}

namespace Varnel {

// The values a post carries; a post without values passes none (nullopt),
// which listeners tell apart from an empty array.
using EventParams = std::vector<std::any>;

// An engine object whose class is, or derives from, the class B declaring a
// listener's member function.
template <class C, class B>
concept ListenerTarget = std::is_base_of_v<engine::Object, C> && std::is_base_of_v<B, C>;

// What the bus calls: (sender, values), bound to a target object and an
// operation. Two listeners are equal when both target and operation are the
// same, so a component removes the listener it registered with a freshly made
// one. The bus never calls a listener whose target has been destroyed.
class EventListener {
public:
    using Callback = std::function<void(engine::Component* sender, const std::optional<EventParams>& param)>;

    // None: a listener with nothing to call. The bus drops it, logged, when
    // it comes to call it.
    EventListener() = default;

    // A member function of target (declared in its class or in a base).
    template <class B, ListenerTarget<B> C>
    EventListener(C* target, void (B::*method)(engine::Component*, const std::optional<EventParams>&))
        : target(target), operation(MethodKey("(sender,param)", method)) {
        if (target) {
            invoke = [method](engine::Object* self, engine::Component* sender,
                              const std::optional<EventParams>& param) {
                (static_cast<C*>(self)->*method)(sender, param);
            };
        }
    }

    // A member function of target that takes no arguments.
    template <class B, ListenerTarget<B> C>
    EventListener(C* target, void (B::*method)()) : target(target), operation(MethodKey("()", method)) {
        if (target) {
            invoke = [method](engine::Object* self, engine::Component*, const std::optional<EventParams>&) {
                (static_cast<C*>(self)->*method)();
            };
        }
    }

    // A callback bound to target under an operation name, for handlers
    // written in place. Equal to every listener of the same target and name,
    // whatever the callback; since it is never called once target is gone,
    // the callback may use target.
    EventListener(engine::Object* target, std::string operationName, Callback callback);

    // A free function, bound to no object.
    explicit EventListener(void (*function)(engine::Component*, const std::optional<EventParams>&));

    bool IsNone() const { return !invoke; }
    // Bound to an object that no longer lives.
    bool IsTargetDestroyed() const { return target.WasSet() && target.Get() == nullptr; }

    // Calls the operation. Only for a listener that is not none and whose target lives.
    void operator()(engine::Component* sender, const std::optional<EventParams>& param) const {
        invoke(target.Get(), sender, param);
    }

    friend bool operator==(const EventListener& a, const EventListener& b) {
        return a.target == b.target && a.operation == b.operation;
    }

private:
    template <class M> static std::string MethodKey(const char* shape, M method) {
        std::string key = std::string("method ") + typeid(M).name() + shape + ":";
        unsigned char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        key.append(reinterpret_cast<const char*>(bytes), sizeof(M));
        return key;
    }

    engine::Ref<engine::Object> target;
    std::string operation;
    std::function<void(engine::Object*, engine::Component*, const std::optional<EventParams>&)> invoke;
};

} // namespace Varnel
