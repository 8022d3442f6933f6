#pragma once

#include <functional>

namespace Varnel {

// How the device reaches the network, as the platform reports it.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class NetworkStatus {
public:
    // The current answer. By default: reachable through the local network
    // while any interface other than loopback is up and has an address.
    static NetworkReachability internetReachability();
    // Replaces the platform's answer (tests, a phone build's own probe); an
    // empty function restores the default. Cleared on every world reset.
    static void SetSource(std::function<NetworkReachability()> source);
};

} // namespace Varnel
