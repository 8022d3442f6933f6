/*
 * Checks that service state held outside any object does not leak from one World into the next.
 * The single test hands a table to a shared helper; every row has a name, a function that leaves
 * something behind and a function that returns true once it is gone. A new service with such state
 * needs a row here to be covered.
 */
#include "engine/testing/world.h"
#include "services/ads/ad_simulation.h"
#include "services/analytics/later_queue.h"
#include "services/gate/dependency_check.h"
#include "services/java_bridge/java_bridge.h"
#include "services/push/push_messaging_service.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A peer that refuses every call. The test needs only an object to register, since it asks whether
// the class name is known and never calls it.
class NoPeer : public services::JavaPeer {
public:
    std::optional<std::any> Call(const std::string&, const services::JavaArgs&) override {
        return std::nullopt;
    }
};

// What one run leaves in the service stand-ins is gone in the next world.
TEST(ServicesLifetime, EveryWorldStartsFromCleanServiceState) {
    engine::testing::ExpectEachWorldStartsClean({
        {"java classes",
         [] { services::JavaBridge::RegisterClass("org.example.Left", std::make_shared<NoPeer>()); },
         [] { return !services::JavaBridge::HasClass("org.example.Left"); }},
        {"push subscribers and token",
         [] {
             services::PushMessagingService::AddTokenReceived([](const services::TokenReceivedEventArgs&) {});
             services::PushMessagingService::InjectToken("left over");
         },
         [] {
             return services::PushMessagingService::SubscriberCount() == 0 &&
                    !services::PushMessagingService::lastToken();
         }},
        {"ad simulation switches and answers due",
         [] {
             services::AdSimulation::SetNoAds(true);
             // The answer is due in 60 seconds, so it stays pending until that time passes or a
             // reset drops it.
             services::AdSimulation::Schedule(60.0, [] {});
         },
         [] {
             return !services::AdSimulation::settings().isNoAds &&
                    services::AdSimulation::PendingCount() == 0;
         }},
        {"analytics answers due", [] { services::LaterQueue::Schedule(60.0, [] {}); },
         [] { return services::LaterQueue::PendingCount() == 0; }},
        {"dependency check settings",
         [] {
             services::DependencyCheckSettings failing;
             // A non-empty error text serves as the mark: the clean check looks for it to be empty
             // again.
             failing.startError = "left over";
             services::DependencyCheck::Configure(failing);
         },
         [] { return services::DependencyCheck::settings().startError.empty(); }},
    });
}

} // namespace
