#pragma once

#include "engine/objects/behaviour.h"
#include "services/analytics/attribution_service.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace services {

struct AttributionSdkSettings {
    // Unscaled seconds from the start to the session-success answer; the
    // attribution follows on a later frame.
    double attributionDelaySec = 1.0;
    // Only a release build runs in the environment the caller asks for;
    // every other run goes to the service's sandbox.
    bool isRelease = false;
    // The service refuses to start.
    bool isFailing = false;
    // The service's identifier of this device, sent with the session success.
    std::string deviceId = "simulated-attribution-device";
    // The attribution the service answers, as its JSON: the members
    // "trackerToken", "trackerName", "network", "campaign", "adgroup",
    // "creative", "clickLabel", "costType", "costCurrency" (text) and
    // "costAmount" (a number), each of which may be missing.
    nlohmann::ordered_json attribution = {{"trackerToken", "sim0001"},
                                          {"trackerName", "Organic"},
                                          {"network", "Organic"},
                                          {"campaign", ""},
                                          {"adgroup", ""},
                                          {"creative", ""},
                                          {"clickLabel", ""},
                                          {"costType", ""},
                                          {"costCurrency", ""}};
};

// What the service calls back, on the main thread on a later frame: the
// session's success ({"adid": "..."}) and the attribution whenever it changes.
struct AttributionCallbacks {
    std::function<void(const nlohmann::ordered_json& sessionSuccess)> onSessionSuccess;
    std::function<void(const nlohmann::ordered_json& attribution)> onAttributionChanged;
};

// The attribution SDK's own scene object: the options a manual start reads.
class AttributionSdkComponent : public engine::Behaviour {
public:
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

    bool startManually = true;
    std::string appToken;
    LogLevel logLevel = LogLevel::Info;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    bool coppaCompliant = false;
    bool costDataInAttribution = false;
    bool preinstallTracking = false;
    std::string defaultTracker;
    std::string preinstallFilePath;
};

// Stand-in for the attribution service's SDK: a start with the app token and
// callbacks, and the attribution on request. Its start, events and revenue
// records are written by AttributionService. Main thread.
class AttributionSdk {
public:
    static void Configure(AttributionSdkSettings settings);
    static AttributionSdkSettings settings();
    // Starts the service once per process. False, logged, on a second start,
    // without an app token, or when the service refuses.
    static bool Start(AttributionConfig config, AttributionCallbacks callbacks);
    static bool isStarted();
    // Answers the current attribution on a later frame; nothing before a start.
    static void GetAttribution(std::function<void(const nlohmann::ordered_json& attribution)> done);
};

} // namespace services
