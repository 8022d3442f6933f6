#include "engine/testing/world.h"

#include "sdk/analytics/local_clock.h"
#include "sdk/core/firebase_messaging.h"

#include <gtest/gtest.h>

namespace {

using VarnelSDK::Runtime::Analytics::LocalClock;

// What one run leaves in the services SDK is gone in the next world.
TEST(SdkLifetime, EveryWorldStartsFromCleanSdkState) {
    engine::testing::ExpectEachWorldStartsClean({
        {"messaging token and handlers",
         [] {
             Varnel::FirebaseService::FirebaseMessaging::FirebaseMessagingToken = "left over";
             Varnel::FirebaseService::FirebaseMessaging::EventOnTokenReceived = [](const auto&) {};
         },
         [] {
             return !Varnel::FirebaseService::FirebaseMessaging::FirebaseMessagingToken &&
                    !Varnel::FirebaseService::FirebaseMessaging::EventOnTokenReceived;
         }},
        // 1999-12-31: a clock a test set must not date the next run.
        {"local clock source", [] { LocalClock::SetSource([] { return std::time_t{946598400}; }); },
         [] { return LocalClock::Now().year != 1999; }},
    });
}

} // namespace
