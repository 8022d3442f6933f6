/*
 * Starts the attribution service from the tracking settings and the scene's component, then
 * forwards events and ad revenue to it. Answers return through two static callbacks, which write
 * what they can read into the tracking hub as user properties. A successful session requests the
 * attribution itself, so the same properties are filled by that request and by later change
 * notices. Init has to reach the start call before any callback is registered.
 */
#include "ads/adapters/adjust_adapter.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "services/analytics/attribution_sdk.h"

#include "sdk/analytics/tracking_manager.h"
#include "sdk/core/varnel_logger.h"

#include <fmt/format.h>

namespace VarnelSDK::Runtime::Analytics::Adapters {
namespace {

using Json = nlohmann::ordered_json;
using VarnelDebug::VarnelLogger;

// Sets a user property from a text member: a missing or null member counts
// as empty (the analytics service shows it as "none"); another kind is logged
// and the property left alone.
void SetTextProperty(const Json& data, const char* member, const char* key) {
    // A value that is not an object takes the end iterator and so counts as a missing member: an
    // array or a plain number empties the property just as {} does.
    const auto it = data.is_object() ? data.find(member) : data.end();
    if (it == data.end() || it->is_null()) {
        TrackingManager::SetUserProperty(std::string(key), std::string());
        return;
    }
    if (!it->is_string()) {
        engine::Debug::LogWarning(fmt::format("Adjust: attribution member '{}' is {}, not text; {} not set",
                                              member, it->type_name(), key));
        return;
    }
    TrackingManager::SetUserProperty(std::string(key), it->get<std::string>());
}

} // namespace

AdjustAdapter::AdjustAdapter(std::shared_ptr<const UlvTrackingSettings> settings) {
    Init(std::move(settings));
}

void AdjustAdapter::Init(std::shared_ptr<const UlvTrackingSettings> settings) {
    TrackingAdapter::Init(settings);
    // Cleared ahead of the early returns, so a repeated Init that finds no component or no
    // settings does not keep the previous result.
    hasStarted = false;
    VarnelLogger::LogInfo("Initializing AdjustAdapter");
    auto* component = engine::FindFirstActive<services::AttributionSdkComponent>();
    if (component == nullptr) {
        VarnelLogger::LogError("No Adjust object found. Please add Adjust object to the scene.");
        return;
    }
    // A component that is not set to start manually ends Init here, with hasStarted false and
    // SetInitSuccess not called.
    if (!component->startManually || !settings) {
        return;
    }
    _adjustSettings = settings->adjustSettings;
    services::AttributionConfig config;
    // The settings' token wins, and the component's token is used only when that one is empty.
    // AppToken() reads the settings' copy alone, so it stays empty in the fallback case.
    config.appToken =
        !_adjustSettings.appTokenAndroid.empty() ? _adjustSettings.appTokenAndroid : component->appToken;
    config.environment = "production";
    config.isLogSuppressed = component->logLevel == services::AttributionSdkComponent::LogLevel::Suppress;
    config.isSendInBackground = component->sendInBackground;
    config.isDeferredDeeplinkOpened = component->launchDeferredDeeplink;
    services::AttributionCallbacks callbacks;
    // Static functions carry no adapter pointer, so the callbacks do not depend on how long this
    // object lives.
    callbacks.onSessionSuccess = &AdjustAdapter::OnSessionSuccess;
    callbacks.onAttributionChanged = &AdjustAdapter::SetAttribution;
    hasStarted = services::AttributionSdk::Start(config, callbacks);
    SetInitSuccess(hasStarted);
}

void AdjustAdapter::LogEvent(const std::string& eventName) {
    services::AttributionService::TrackEvent(eventName);
}

void AdjustAdapter::LogEvent(const std::string& eventName, const ParameterMap& parameters) {
    std::vector<std::pair<std::string, std::string>> partner;
    for (const auto& [key, value] : parameters) {
        partner.emplace_back(key, value.ToText());
    }
    services::AttributionService::TrackEvent(eventName, partner);
}

// Drops the event with a warning: only the plain form and the ParameterMap form are forwarded.
void AdjustAdapter::LogEvent(const std::string& eventName, const ParameterList& parameters) {
    (void)eventName;
    (void)parameters;
    VarnelLogger::LogWarning("This function is not used for mmp");
}

void AdjustAdapter::SetUserProperty(const std::string& key, const std::string& value) {
    (void)key;
    (void)value;
    VarnelLogger::LogWarning("This function is not used for mmp");
}

void AdjustAdapter::TrackAdRevenue(AdNetworkType source, double revenue, const std::string& adNetwork,
                                   const std::string& adUnit, const std::string& placement) {
    std::string name;
    // Two networks have fixed spellings that do not depend on the enumerator's name, so Admob is
    // reported as "admob". The others use the enumerator's own name.
    switch (source) {
    case AdNetworkType::IronSource:
        name = "ironSource";
        break;
    case AdNetworkType::Admob:
        name = "admob";
        break;
    default:
        name = std::string(MemberName(source));
        break;
    }
    TrackAdRevenue(name, revenue, adNetwork, adUnit, placement);
}

void AdjustAdapter::TrackAdRevenue(const std::string& source, double revenue, const std::string& adNetwork,
                                   const std::string& adUnit, const std::string& placement) {
    services::AttributionAdRevenue report;
    report.source = source;
    report.revenue = revenue;
    // The amount is labelled as US dollars without conversion, so callers have to pass it in that
    // currency.
    report.currency = "USD";
    report.adNetwork = adNetwork;
    report.adUnit = adUnit;
    report.placement = placement;
    services::AttributionService::TrackAdRevenue(report);
}

void AdjustAdapter::OnSessionSuccess(const Json& data) {
    engine::Debug::Log("Adjust::OnSessionSuccess");
    SetTextProperty(data, "adid", "attribution_id");
    services::AttributionSdk::GetAttribution(&AdjustAdapter::SetAttribution);
}

void AdjustAdapter::SetAttribution(const Json& attribution) {
    engine::Debug::Log("Adjust::SetAttribution");
    // Without this check SetTextProperty would see every member as missing and empty the
    // properties; returning here keeps their earlier values.
    if (!attribution.is_object()) {
        engine::Debug::LogWarning(fmt::format("Adjust: the attribution is {}, not an object; no property set",
                                              attribution.type_name()));
        return;
    }
    SetTextProperty(attribution, "campaign", "adjust_campaign");
    SetTextProperty(attribution, "network", "adjust_network");
    SetTextProperty(attribution, "adgroup", "adjust_adgroup");
    SetTextProperty(attribution, "creative", "adjust_creative");
    SetTextProperty(attribution, "costType", "adjust_cost_type");
    SetTextProperty(attribution, "costCurrency", "adjust_cost_currency");
    // Follows the rule of SetTextProperty for a number: 1.5 is stored as "1.5", null or a missing
    // member as empty text, while the text "1.5" is logged and leaves the property alone.
    const auto cost = attribution.find("costAmount");
    if (cost == attribution.end() || cost->is_null()) {
        TrackingManager::SetUserProperty(std::string("adjust_cost_amount"), std::string());
    } else if (cost->is_number()) {
        TrackingManager::SetUserProperty(std::string("adjust_cost_amount"),
                                         fmt::format("{}", cost->get<double>()));
    } else {
        engine::Debug::LogWarning(fmt::format(
            "Adjust: attribution member 'costAmount' is {}, not a number; adjust_cost_amount not set",
            cost->type_name()));
    }
    SetTextProperty(attribution, "trackerToken", "adjust_tracker_token");
    SetTextProperty(attribution, "trackerName", "adjust_tracker_name");
    SetTextProperty(attribution, "clickLabel", "adjust_click_label");
}

} // namespace VarnelSDK::Runtime::Analytics::Adapters
