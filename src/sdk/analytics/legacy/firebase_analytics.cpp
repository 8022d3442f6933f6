/*
 * Sends events to the analytics service through the older interface, using the same value
 * conversion as FirebaseTrackingAdapter. Init enables collection and then raises the shared
 * success flag once the gate runs its callback. Failed deliveries produce a warning and no
 * exception, so game code calling TrackEvent need not catch them.
 */
#include "sdk/analytics/legacy/firebase_analytics.h"

#include "engine/core/log.h"
#include "services/analytics/analytics_service.h"

#include "sdk/analytics/firebase_tracking_adapter.h"
#include "sdk/core/firebase_service_instance.h"

namespace Varnel::Analytics {

namespace {

using Varnel::FirebaseService::FirebaseInstance;

// A pending delivery is not reported, because the service has not failed to record it.
void WarnUnlessRecorded(services::AnalyticsDelivery delivery, const std::string& eventName) {
    if (delivery == services::AnalyticsDelivery::Refused ||
        delivery == services::AnalyticsDelivery::WriteFailed) {
        engine::Debug::LogWarning("FirebaseAnalytics: event " + eventName +
                                  " was not recorded by the service");
    }
}

} // namespace

void FirebaseAnalytics::Init(const std::vector<std::string>&) {
    // Captures the shared flag by copy and not this object, which may be gone by then.
    FirebaseInstance::CheckAndTryInit([flag = isInitSuccess] {
        services::AnalyticsService::SetAnalyticsCollectionEnabled(true);
        flag->store(true);
        engine::Debug::Log("FirebaseAnalytics Inited");
    });
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName) {
    if (!FirebaseInstance::HasInstance()) {
        return;
    }
    WarnUnlessRecorded(services::AnalyticsService::LogEvent(eventName, {}), eventName);
    engine::Debug::Log("FirebaseAnalytics: " + eventName);
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName,
                                   const VarnelSDK::Runtime::Analytics::ParameterMap& parameters) {
    // Copies the name and map, since the work may run after the caller's own are destroyed. The
    // console gets one line per parameter, so an empty map sends the event but prints no such
    // line.
    auto work = [eventName, parameters] {
        std::vector<services::AnalyticsParameter> converted;
        for (const auto& [key, value] : parameters) {
            converted.push_back(
                {key, VarnelSDK::Runtime::Analytics::FirebaseTrackingAdapter::ConvertValue(value)});
            engine::Debug::Log("FirebaseAnalytics: " + eventName + "- Parameters: " + key + "--" +
                               value.ToText());
        }
        WarnUnlessRecorded(services::AnalyticsService::LogEvent(eventName, converted), eventName);
    };
    if (FirebaseInstance::HasInstance()) {
        work();
    } else {
        FirebaseInstance::CheckAndTryInit(work);
    }
}

} // namespace Varnel::Analytics
