#pragma once

#include <functional>
#include <vector>

namespace VarnelSDK::Runtime::Core {

// The services' start-up gate, one per process. Work that needs the services
// is offered through TryCall: before the dependency check has completed it is
// queued (the first offer starts the check), and on completion every queued
// callback runs once, in the order offered, whatever the check's outcome;
// after a successful check work runs at once. After a failed check the gate
// stays closed and the next offer starts a new check. A callback that throws
// is logged and the next one still runs. Main thread only; the gate is
// cleared whenever the object world is reset.
class FirebaseInstance {
public:
    static bool HasInstance();
    static void TryCall(std::function<void()> callback);
    // Starts the dependency check. Used by TryCall only.
    static void Init();

private:
    static void OnCheckCompleted(int status);
};

} // namespace VarnelSDK::Runtime::Core
