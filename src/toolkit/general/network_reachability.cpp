#include "toolkit/general/network_reachability.h"

#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <utility>

namespace Varnel {
namespace {

std::function<NetworkReachability()>& Source() {
    static std::function<NetworkReachability()> source;
    return source;
}

NetworkReachability InterfaceReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return NetworkReachability::NotReachable;
    }
    NetworkReachability result = NetworkReachability::NotReachable;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
            !(flags & IFF_LOOPBACK)) {
            result = NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

} // namespace

NetworkReachability NetworkStatus::internetReachability() {
    const auto& source = Source();
    return source ? source() : InterfaceReachability();
}

void NetworkStatus::SetSource(std::function<NetworkReachability()> source) {
    Source() = std::move(source);
}

} // namespace Varnel

void toolkit_state::ResetNetworkStatus() {
    Varnel::Source() = {};
}
