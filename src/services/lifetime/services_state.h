#pragma once

// The service stand-ins' state that outlives a scene, one line per piece, in
// the order it is cleared at each new run (every test world, on construction
// and destruction). Each name has a services_state::Reset<Name>() defined
// beside the state it clears. New state: define its Reset function there and
// add one line here.
#define RINGSTEP_SERVICES_STATE(X)                                                                           \
    X(JavaBridge)                                                                                            \
    X(AndroidStandIn)                                                                                        \
    X(PushMessaging)                                                                                         \
    X(RemoteConfig)                                                                                          \
    X(Attribution)                                                                                           \
    X(AttributionSdk)                                                                                        \
    X(LaterQueue)                                                                                            \
    X(AnalyticsService)                                                                                      \
    X(DependencyCheck)                                                                                       \
    X(MediationAgent)                                                                                        \
    X(AdSimulation)                                                                                          \
    X(AdNetworkSdk)                                                                                          \
    X(ConsentInformation)

namespace services_state {
#define RINGSTEP_DECLARE_RESET(name) void Reset##name();
RINGSTEP_SERVICES_STATE(RINGSTEP_DECLARE_RESET)
#undef RINGSTEP_DECLARE_RESET
} // namespace services_state
