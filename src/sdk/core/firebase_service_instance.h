#pragma once

#include "sdk/core/firebase_instance.h"

#include <functional>
#include <utility>

namespace Varnel::FirebaseService {

// The services gate as game code sees it.
class FirebaseInstance {
public:
    static bool HasInstance() { return VarnelSDK::Runtime::Core::FirebaseInstance::HasInstance(); }
    // Runs callback once the services have started (at once when they have).
    static void CheckAndTryInit(std::function<void()> callback) {
        VarnelSDK::Runtime::Core::FirebaseInstance::TryCall(std::move(callback));
    }
};

} // namespace Varnel::FirebaseService
