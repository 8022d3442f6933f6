/*
 * Starts the attribution service from an app token and forwards event names to it, echoing each
 * name to the console.
 */
#include "sdk/analytics/legacy/adjust_analytics.h"

#include "engine/core/log.h"
#include "services/analytics/attribution_service.h"

namespace Varnel::Analytics {

void AdjustAnalytics::Init(const std::vector<std::string>& parameters) {
    // This check must precede front(), which is undefined on an empty vector. Entries after the
    // first are ignored.
    if (parameters.empty()) {
        engine::Debug::LogError("AdjustAnalytics: Init needs the app token as its first text; not started");
        return;
    }
    services::AttributionConfig config;
    config.appToken = parameters.front();
    config.environment = "production";
    config.isLogSuppressed = true;
    config.isSendInBackground = false;
    config.isDeferredDeeplinkOpened = true;
    services::AttributionService::Start(config);
}

void AdjustAnalytics::TrackEvent(const std::string& eventName) {
    services::AttributionService::TrackEvent(eventName);
    engine::Debug::Log("AdjustAnalytics: " + eventName);
}

} // namespace Varnel::Analytics
