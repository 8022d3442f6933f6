/*
 * Checks the gate that holds back work until the Firebase dependency check has answered. A test
 * configures the simulated check, offers callbacks through TryCall and steps the world until the
 * answer arrives. The first offer starts a check and later ones join its queue. The outcome
 * decides whether the gate stays open, and the queue is run for a failed outcome too, though not
 * when the check could not start at all.
 */
#include "engine/testing/world.h"
#include "services/analytics/analytics_service.h"
#include "services/gate/dependency_check.h"

#include "sdk/core/firebase_instance.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using services::DependencyCheck;
using services::DependencyCheckSettings;
using services::DependencyStatus;
using VarnelSDK::Runtime::Core::FirebaseInstance;

constexpr const char* kInitializing = "VARNEL SDK: Initializing Firebase Instance";
constexpr const char* kPending = "VARNEL SDK: Instance is initializing. Push event to pending stack";
constexpr const char* kAlready = "VARNEL SDK: Instance already exists. Call event";

// Sets the answer of the next dependency check. A startError makes the check fail to start, so no
// answer follows. Call it before the TryCall that starts the check.
void Configure(DependencyStatus status, double delaySec = 0.0, std::string startError = {}) {
    DependencyCheckSettings settings;
    settings.status = status;
    settings.delaySec = delaySec;
    settings.startError = std::move(startError);
    DependencyCheck::Configure(settings);
}

TEST(FirebaseInstance, QueuedWorkRunsOnceInOrderWhateverTheOutcome) {
    struct Case {
        DependencyStatus status;
        bool isOpen;
        const char* completionLine;
    };
    for (const Case& c :
         {Case{DependencyStatus::Available, true, "VARNEL SDK: Firebase Available!"},
          Case{DependencyStatus::UnavailableMissing, false,
               "VARNEL SDK: Could not resolve all Firebase dependencies: UnavailableMissing"}}) {
        SCOPED_TRACE(c.completionLine);
        engine::testing::World world;
        Configure(c.status, 0.5);
        std::vector<std::string> ran;
        FirebaseInstance::TryCall([&] { ran.push_back("first"); });
        // Placed between two good callbacks to show that an exception in one does not keep the
        // next from running.
        FirebaseInstance::TryCall([&] { throw std::runtime_error("broken"); });
        FirebaseInstance::TryCall([&] { ran.push_back("third"); });
        world.AllowError("broken");

        // Three offers share a single check: the first starts it and the other two are logged as
        // pending.
        EXPECT_EQ(DependencyCheck::PendingCount(), 1);
        EXPECT_EQ(world.log().Count(LogLevel::Info, kInitializing), 1);
        EXPECT_EQ(world.log().Count(LogLevel::Info, kPending), 2);
        // 0.4 s is short of the 0.5 s delay. The further 0.2 s brings the total to 0.6 s and past
        // it.
        world.StepSeconds(0.4);
        EXPECT_TRUE(ran.empty()) << "ran before the check answered";

        world.StepSeconds(0.2);
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
        EXPECT_EQ(FirebaseInstance::HasInstance(), c.isOpen);
        EXPECT_EQ(world.log().Count(LogLevel::Info, c.completionLine), 1);

        // Work offered later runs at once through an open gate; a closed one
        // starts a new check and runs it when that one answers.
        ran.clear();
        // Without this the closed case would get the same failing answer again and the gate would
        // not open.
        Configure(DependencyStatus::Available);
        FirebaseInstance::TryCall([&] { ran.push_back("late"); });
        if (c.isOpen) {
            EXPECT_EQ(ran, std::vector<std::string>{"late"});
            EXPECT_EQ(world.log().Count(LogLevel::Info, kAlready), 1);
        } else {
            EXPECT_TRUE(ran.empty());
            EXPECT_EQ(world.log().Count(LogLevel::Info, kInitializing), 2);
            world.Step();
            EXPECT_EQ(ran, std::vector<std::string>{"late"});
            EXPECT_TRUE(FirebaseInstance::HasInstance());
        }
        world.ExpectNoErrors();
    }
}

TEST(FirebaseInstance, SuccessfulCheckSwitchesAnalyticsCollectionOn) {
    engine::testing::World world;
    // Switched off first, so that a delivery which is not refused can be credited to the
    // successful check.
    services::AnalyticsService::SetAnalyticsCollectionEnabled(false);
    Configure(DependencyStatus::Available);
    // An empty callback is accepted: it starts the check and leaves nothing to run.
    FirebaseInstance::TryCall({});
    world.Step(2);
    EXPECT_NE(services::AnalyticsService::LogEvent("probe", {}), services::AnalyticsDelivery::Refused);
}

TEST(FirebaseInstance, CheckThatCannotStartLogsInRedAndKeepsTheWorkForTheNextCheck) {
    engine::testing::World world;
    Configure(DependencyStatus::Available, 0.0, "no core library");
    int runs = 0;
    FirebaseInstance::TryCall([&] { ++runs; });
    EXPECT_EQ(world.log().Count(LogLevel::Error,
                                "<color=red>Firebase initialization failed: no core library</color>"),
              1);
    world.AllowError("Firebase initialization failed");
    // Several frames pass to show that the work really waits and is not merely late.
    world.Step(3);
    EXPECT_EQ(runs, 0);

    Configure(DependencyStatus::Available);
    // The old callback adds 1 and this one adds 10, so 11 means each ran exactly once. A lost
    // callback would give 10 or 1, and a repeated first one 12.
    FirebaseInstance::TryCall([&] { runs += 10; });
    EXPECT_EQ(world.log().Count(LogLevel::Info, kInitializing), 2);
    world.Step(2);
    EXPECT_EQ(runs, 11);
    world.ExpectNoErrors();
}

TEST(FirebaseInstance, WorkOfferedByAQueuedCallbackIsNotLost) {
    engine::testing::World world;
    // An unavailable answer keeps the gate closed, so the inner offer cannot run at once and has
    // to be queued while the outer queue is being worked off.
    Configure(DependencyStatus::UnavailableOther);
    std::vector<std::string> ran;
    FirebaseInstance::TryCall([&] {
        ran.push_back("outer");
        FirebaseInstance::TryCall([&] { ran.push_back("inner"); });
    });
    world.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    // The inner offer started a check of its own, which answers in turn.
    world.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

} // namespace
