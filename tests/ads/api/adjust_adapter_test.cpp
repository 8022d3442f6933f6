/*
 * Tests the attribution adapter and its initializer, then two behaviours of the ad mediation
 * manager. Each test, or each case of a table, builds its own world, configures the fake services,
 * runs the code and checks the records those services kept. The order matters: a service has to be
 * configured before the adapter or initializer that starts it exists. The helpers at the top build
 * the inputs and filter the records by type.
 */
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "services/ads/mediation_sdk.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/attribution_sdk.h"
#include "services/analytics/attribution_service.h"

#include "ads/adapters/adjust_adapter.h"
#include "ads/adapters/adjust_initializer.h"
#include "sdk/analytics/tracking_manager.h"
#include "sdk/core/firebase_instance.h"

#include <gtest/gtest.h>

#include <map>

#include "ads_world.h"

namespace {

using namespace VarnelSDK::Runtime::Analytics;
using Adapters::AdjustAdapter;
using Adapters::AdjustInitializer;
using Json = nlohmann::ordered_json;

// Only the Android token is filled in, and Adjust is the only provider selected.
std::shared_ptr<const UlvTrackingSettings> Asset(const std::string& appToken) {
    auto settings = std::make_shared<UlvTrackingSettings>();
    settings->mmpTypes = MmpType::Adjust;
    settings->adjustSettings.appTokenAndroid = appToken;
    return settings;
}

// Creates the scene object the adapter looks for; without it the adapter logs an error and does
// not start.
services::AttributionSdkComponent* SdkObject(const std::string& appToken) {
    auto* component = engine::GameObject::Create("Adjust")->AddComponent<services::AttributionSdkComponent>();
    component->appToken = appToken;
    return component;
}

std::vector<Json> AttributionRecords(const std::string& type) {
    std::vector<Json> found;
    for (const Json& record : services::AttributionService::ReadRecords()) {
        // The default passed to value() lets a record without a type be skipped instead of
        // throwing.
        if (record.value("type", "") == type) {
            found.push_back(record);
        }
    }
    return found;
}

// The last value each user property reached the analytics service with.
std::map<std::string, std::string> UserProperties() {
    std::map<std::string, std::string> found;
    for (const Json& record : services::AnalyticsService::ReadRecords()) {
        if (record.value("type", "") == "user_property") {
            found[record.value("name", "")] = record.value("value", "");
        }
    }
    return found;
}

// Opens the services gate, so that user properties reach the analytics service.
void OpenGate(engine::testing::World& world) {
    // The action does nothing; the tests need only the request itself and the frame that follows
    // it.
    VarnelSDK::Runtime::Core::FirebaseInstance::TryCall([] {});
    world.Step();
}

// Covers which token is used, which environment is asked for and when no start happens. Every case
// that starts expects exactly one start record although earlier cases started too, so the
// once-only rule has to begin anew with each world.
TEST(AdjustAdapter, StartsOnceWithTheAssetsTokenOrTheSceneObjectsInTheSandbox) {
    struct Case {
        const char* name;
        const char* assetToken;
        const char* objectToken;
        bool hasObject;
        bool isRelease;
        bool isStarted;
        const char* environment;
    };
    const Case cases[] = {
        {"the asset's token", "asset-token", "", true, false, true, "sandbox"},
        {"the scene object's token stands in", "", "object-token", true, false, true, "sandbox"},
        {"a release build asks for production", "asset-token", "", true, true, true, "production"},
        {"no token at all", "", "", true, false, false, ""},
        {"no scene object", "asset-token", "", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        // The last case logs this error on purpose. Allowing it for all cases is no loss, because
        // the count at the end demands exactly 0 or 1.
        world.AllowError("No Adjust object found");
        services::AttributionSdkSettings sdk;
        sdk.isRelease = c.isRelease;
        // Has to precede the adapter, whose constructor already starts the service: isStarted is
        // checked with no step in between.
        services::AttributionSdk::Configure(sdk);
        if (c.hasObject) {
            SdkObject(c.objectToken);
        }
        AdjustAdapter adapter(Asset(c.assetToken));
        EXPECT_EQ(adapter.isStarted(), c.isStarted);
        const std::vector<Json> starts = AttributionRecords("start");
        ASSERT_EQ(starts.size(), c.isStarted ? 1u : 0u);
        if (c.isStarted) {
            EXPECT_EQ(starts[0].value("environment", ""), c.environment);
            // Once per process: a second adapter does not start it again.
            AdjustAdapter second(Asset(c.assetToken));
            // isStarted tells whether this adapter did the starting, not whether the service is
            // running, so the second one answers false.
            EXPECT_FALSE(second.isStarted());
            EXPECT_EQ(AttributionRecords("start").size(), 1u);
        }
        EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "No Adjust object found"), c.hasObject ? 0 : 1);
        world.ExpectNoErrors();
    }
}

// Separates two kinds of gap in the attribution data: a missing member is reported as "none",
// while one of the wrong kind sets no property and logs a warning.
TEST(AdjustAdapter, AttributionBecomesUserPropertiesAndBadMembersAreLogged) {
    struct Case {
        const char* name;
        Json attribution;
        std::map<std::string, std::string> expected;
        int warnings;
    };
    // Expected values need not be complete, as the total is checked separately. The first case
    // leaves out the ad group and so expects "none" for it, and its number 0.25 must arrive as the
    // text "0.25".
    const Case cases[] = {
        {"every member",
         {{"network", "Organic"},
          {"campaign", "spring"},
          {"costAmount", 0.25},
          {"costCurrency", "EUR"},
          {"trackerToken", "t1"}},
         {{"adjust_network", "Organic"},
          {"adjust_campaign", "spring"},
          {"adjust_cost_amount", "0.25"},
          {"adjust_cost_currency", "EUR"},
          {"adjust_tracker_token", "t1"},
          {"adjust_adgroup", "none"}},
         0},
        {"no cost amount", {{"network", "Organic"}}, {{"adjust_cost_amount", "none"}}, 0},
        {"wrong kinds",
         {{"network", 5}, {"campaign", "spring"}, {"costAmount", "12"}},
         {{"adjust_campaign", "spring"}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        // Comes before SetAttribution, so that the properties are recorded by the time they are
        // read.
        OpenGate(world);
        AdjustAdapter::SetAttribution(c.attribution);
        const std::map<std::string, std::string> properties = UserProperties();
        for (const auto& [key, value] : c.expected) {
            ASSERT_TRUE(properties.contains(key)) << key;
            EXPECT_EQ(properties.at(key), value) << key;
        }
        if (c.warnings > 0) {
            EXPECT_FALSE(properties.contains("adjust_network")) << "a wrong kind is not set";
            EXPECT_FALSE(properties.contains("adjust_cost_amount"));
        }
        // Ten properties are set in all. The wrong-kinds case has a number for the network and a
        // text for the cost amount, which leaves 10 - 2 = 8 and gives its two warnings.
        EXPECT_EQ(properties.size(), c.warnings > 0 ? 8u : 10u) << "the others are all set";
        EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "Adjust: attribution member"), c.warnings);
        world.ExpectNoErrors();
    }
}

TEST(AdjustAdapter, RevenueReachesTheServiceWithTheSourcesName) {
    engine::testing::World world;
    // This adapter is given no settings, and revenue still has to be recorded.
    AdjustAdapter adapter;
    adapter.TrackAdRevenue(AdNetworkType::IronSource, 0.01, "net", "unit", "rewarded");
    adapter.TrackAdRevenue(AdNetworkType::Admob, 0.02, "net", "unit", "banner");
    const std::vector<Json> revenue = AttributionRecords("ad_revenue");
    ASSERT_EQ(revenue.size(), 2u);
    // The source is a fixed spelling for each network, with a capital in "ironSource" and none in
    // "admob".
    EXPECT_EQ(revenue[0].value("source", ""), "ironSource");
    EXPECT_EQ(revenue[0].value("currency", ""), "USD");
    EXPECT_EQ(revenue[0].value("revenue", 0.0), 0.01);
    EXPECT_EQ(revenue[1].value("source", ""), "admob");
    world.ExpectNoErrors();
}

// Follows the initializer from registration to the user properties, with the attribution held back
// for half a second.
TEST(AdjustInitializer, RegistersTheAdapterAndFetchesTheIdAfterTheAttributionArrives) {
    engine::testing::World world;
    services::AttributionSdkSettings sdk;
    sdk.attributionDelaySec = 0.5;
    sdk.deviceId = "adid-1";
    services::AttributionSdk::Configure(sdk);
    // Must exist before the initializer is stepped, or the adapter would not start and would not
    // be registered.
    SdkObject("object-token");
    auto* services = engine::GameObject::Create("Services");
    services->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
    services->AddComponent<AdjustInitializer>();
    world.Step();
    ASSERT_EQ(TrackingManager::MmpAdapters().size(), 1u);
    // Each round steps a frame and then waits for the remote work, so the result does not hang on
    // thread timing. The limit of 120 rounds turns an id that does not come into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 120 && AdjustInitializer::firebaseAppInstanceId.empty(); ++i) {
        world.Step();
        services::RemoteConfigService::WaitForPendingWork();
    }
    EXPECT_EQ(AdjustInitializer::firebaseAppInstanceId,
              "app-instance-" + engine::SystemInfo::deviceUniqueIdentifier());
    // One more second is longer than the 0.5 s attribution delay, so the properties must be there
    // by now.
    world.StepSeconds(1.0);
    const std::map<std::string, std::string> properties = UserProperties();
    EXPECT_EQ(properties.at("attribution_id"), "adid-1");
    EXPECT_EQ(properties.at("adjust_network"), "Organic");
    world.ExpectNoErrors();
}

TEST(AdjustInitializer, AnAdapterWhoseServiceDidNotStartIsNotRegistered) {
    engine::testing::World world;
    services::AttributionSdkSettings sdk;
    // The scene object and its token are present, so the failing service is the only reason left
    // for not registering.
    sdk.isFailing = true;
    services::AttributionSdk::Configure(sdk);
    SdkObject("object-token");
    engine::GameObject::Create("Services")->AddComponent<AdjustInitializer>();
    // Several frames give a late registration the chance to show up before the list is checked.
    world.Step(5);
    EXPECT_TRUE(TrackingManager::MmpAdapters().empty());
    EXPECT_EQ(AdjustInitializer::firebaseAppInstanceId, "");
    world.ExpectNoErrors();
}

// The mediation service should start as soon as a user id is known, or without one after ten
// seconds. The first case supplies the id at 3 s and expects a start at about 3 s; the second
// supplies none and expects a start at about 10 s.
TEST(IronScrManager, WaitsForTheAttributionUserIdAtMostTenSeconds) {
    struct Case {
        const char* name;
        double idAfterSec; // < 0: never
        double startsAfterSec;
        const char* userId;
    };
    for (const Case& c :
         {Case{"the id comes after 3 s", 3.0, 3.0, "user-7"}, Case{"no id", -1.0, 10.0, ""}}) {
        SCOPED_TRACE(c.name);
        std::string userId;
        // Reads the local string by reference, so the id assigned in the loop is seen at the next
        // call. The source is cleared after the loop because the string dies with this case.
        IronScrManager::userIdSource = [&userId] { return userId; };
        AdsWorld ads(Quick());
        ASSERT_TRUE(ads.StepUntil([] { return API::adsConfigLoaded; }));
        // Time is measured from the loaded ads configuration, not from the creation of the world.
        const double askedSec = engine::Time::unscaledTimeAsDouble();
        double startedSec = -1.0;
        // Up to 900 steps, which is 15 s at sixty steps a second and so leaves room beyond the
        // ten-second limit. If the service does not start, startedSec stays at -1 and the
        // comparison below fails.
        for (int i = 0; i < 15 * 60 && startedSec < 0.0; ++i) {
            if (c.idAfterSec >= 0.0 && engine::Time::unscaledTimeAsDouble() - askedSec >= c.idAfterSec) {
                userId = "user-7";
            }
            ads.world.Step();
            if (services::mediation::Agent::isInitialised()) {
                startedSec = engine::Time::unscaledTimeAsDouble() - askedSec;
            }
        }
        IronScrManager::userIdSource = nullptr;
        // Half a second of tolerance absorbs the polling and frame steps.
        EXPECT_NEAR(startedSec, c.startsAfterSec, 0.5);
        EXPECT_EQ(services::mediation::Agent::userId(), c.userId);
        ads.world.ExpectNoErrors();
    }
}

// The format comes from free text: letter case does not matter, "Rewarded Video" and
// "rewarded_video" both give "rewarded", and an unknown unit such as "offerwall" gives "none".
TEST(IronScrManager, AnImpressionsFormatIsFoundFromItsAdUnitText) {
    struct Case {
        const char* adUnit;
        const char* format;
    };
    const Case cases[] = {
        {"Banner", "banner"},
        {"interstitial", "interstitial"},
        {"Rewarded Video", "rewarded"},
        {"rewarded_video", "rewarded"},
        {"", "none"},
        {"offerwall", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adUnit);
        // A new world for each case keeps the recorded events apart, so exactly one impression can
        // be demanded.
        AdsWorld ads(Quick());
        ASSERT_TRUE(ads.StartAds());
        services::mediation::ImpressionData data;
        data.adUnit = c.adUnit;
        data.adNetwork = "net";
        data.revenue = 0.003;
        services::mediation::Agent::Events().ImpressionDataReady.Invoke(data);
        const std::vector<Json> impressions = AdsWorld::Events("ad_impression_mediation");
        ASSERT_EQ(impressions.size(), 1u);
        // Parameters are recorded as pairs of name and value, so searching the dumped text finds
        // the pair at any position. dump() without arguments writes no spaces, and the searched
        // text must have none either.
        EXPECT_NE(impressions[0].dump().find(std::string("[\"ad_format\",\"") + c.format + "\"]"),
                  std::string::npos)
            << impressions[0].dump();
        ads.world.ExpectNoErrors();
    }
}

} // namespace
