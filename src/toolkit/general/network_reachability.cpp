/*
 * Answers how the device reaches the network, from an installed source if there is one and
 * otherwise from the system's interface list. A source is asked on each call. Without one, the
 * first call reads the interfaces itself and starts a worker that refreshes the stored answer.
 * ResetNetworkStatus removes the source but leaves a running worker alone.
 */
#include "toolkit/general/network_reachability.h"

#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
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
        // An entry can come without an address. Loopback is left out because it is up even on a
        // device with no network.
        if (entry->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
            !(flags & IFF_LOOPBACK)) {
            result = NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

// The interface list is read on a worker, at most once a second, so the
// per-frame checks only read the last answer and never wait on the system.
class CachedInterfaceCheck {
public:
    NetworkReachability Current() {
        std::call_once(started, [this] {
            // Read here before the worker starts, so the first caller gets a real answer and not
            // the initial NotReachable.
            value.store(InterfaceReachability());
            worker = std::jthread([this](std::stop_token stop) {
                std::mutex mutex;
                std::condition_variable_any wake;
                std::unique_lock lock(mutex);
                // Waking on the stop request lets the process exit without waiting out the pause.
                while (true) {
                    // The predicate is never true, so the wait ends only by timeout or stop
                    // request. The mutex guards no data; the condition variable needs one.
                    wake.wait_for(lock, stop, kRefresh, [] { return false; });
                    if (stop.stop_requested())
                        return;
                    value.store(InterfaceReachability());
                }
            });
        });
        return value.load();
    }

private:
    static constexpr std::chrono::milliseconds kRefresh{1000};
    std::once_flag started;
    std::atomic<NetworkReachability> value{NetworkReachability::NotReachable};
    // Declared last, so it is destroyed first: its destructor requests stop and joins while value
    // still exists.
    std::jthread worker;
};

} // namespace

NetworkReachability NetworkStatus::internetReachability() {
    const auto& source = Source();
    if (source)
        return source();
    static CachedInterfaceCheck check;
    return check.Current();
}

void NetworkStatus::SetSource(std::function<NetworkReachability()> source) {
    Source() = std::move(source);
}

} // namespace Varnel

void toolkit_state::ResetNetworkStatus() {
    Varnel::Source() = {};
}
