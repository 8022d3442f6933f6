#pragma once

#include "engine/objects/ref.h"

#include <functional>
#include <type_traits>

// A handler for an SDK event that outlives its owner: it runs only while the
// owner lives and does nothing afterwards.
template <class Owner, class... Args>
std::function<void(Args...)> WeakHandler(engine::Ref<Owner> owner,
                                         std::type_identity_t<std::function<void(Owner&, Args...)>> handler) {
    return [owner, handler](Args... args) {
        if (Owner* live = owner.Get()) {
            handler(*live, args...);
        }
    };
}
