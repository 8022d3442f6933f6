#pragma once

#include <functional>
#include <string>

namespace services {

// What the services' common core reports after checking its dependencies.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

struct DependencyCheckSettings {
    // Real seconds between starting a check and its answer; the answer comes
    // on a later frame even at 0.
    double delaySec = 0.0;
    DependencyStatus status = DependencyStatus::Available;
    // Non-empty: a check cannot even start, and this is the reason given.
    std::string startError;
};

// Stand-in for the services' common core: the dependency check that every
// service waits for. The answer is delivered on the main thread by the frame
// loop. Settings go back to their defaults whenever the object world is
// reset. Main thread only.
class DependencyCheck {
public:
    static void Configure(DependencyCheckSettings settings);
    static DependencyCheckSettings settings();

    // Starts a check; done runs once with its status. False, with the reason
    // in *error and done never called, when the check cannot start.
    static bool CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done, std::string* error);
    // Checks started and not answered yet.
    static int PendingCount();
    // Runs by the frame loop: answers every check whose delay has passed.
    static void Pump();
};

} // namespace services
