/*
 * Appends the attribution start, events and ad-revenue reports as JSON lines to a file next to the
 * analytics events. Each public call builds its own record and passes it to Write, which puts a
 * timestamp in front and appends it under the mutex. The folder comes from AnalyticsService, so
 * reconfiguring its events path moves this file too.
 */
#include "services/analytics/attribution_service.h"

#include "engine/loop/player_loop.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/json_lines_file.h"
#include "services/lifetime/services_state.h"

#include <filesystem>
#include <mutex>

namespace services {

namespace {

struct ServiceState {
    std::mutex mutex;
    bool isStarted = false;
    JsonLinesFile file{"Attribution"};
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

// Takes the mutex itself, so callers must not hold it. While holding it, RecordsPath takes the
// analytics mutex as well: the order is attribution first, analytics second, and analytics code
// must not call back in here with its own lock held.
bool Write(nlohmann::ordered_json record) {
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    nlohmann::ordered_json stamped = nlohmann::ordered_json::object();
    stamped["timestamp"] = JsonLinesFile::Timestamp();
    // Copies the members behind the timestamp into a new object, because ordered_json writes keys
    // in insertion order and a timestamp added to record itself would come last.
    for (auto& [key, value] : record.items()) {
        stamped[key] = std::move(value);
    }
    return state.file.Append(AttributionService::RecordsPath(), stamped);
}

} // namespace

bool AttributionService::Start(const AttributionConfig& config) {
    {
        // The inner scope ends the lock before Write takes the same mutex; without it Start would
        // deadlock. The flag is set before the record is written, so it stays true even when the
        // write fails and Start returns false.
        ServiceState& state = State();
        std::lock_guard lock(state.mutex);
        state.isStarted = true;
    }
    nlohmann::ordered_json record;
    record["type"] = "start";
    record["hasAppToken"] = !config.appToken.empty();
    record["environment"] = config.environment;
    record["logSuppressed"] = config.isLogSuppressed;
    record["sendInBackground"] = config.isSendInBackground;
    record["deferredDeeplinkOpened"] = config.isDeferredDeeplinkOpened;
    return Write(std::move(record));
}

bool AttributionService::isStarted() {
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.isStarted;
}

bool AttributionService::TrackEvent(
    const std::string& eventToken,
    const std::vector<std::pair<std::string, std::string>>& partnerParameters) {
    nlohmann::ordered_json record;
    record["type"] = "event";
    record["token"] = eventToken;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& [key, value] : partnerParameters) {
        // A pair becomes ["key","value"], which keeps the order and repeated keys.
        params.push_back(nlohmann::ordered_json::array({key, value}));
    }
    record["partnerParams"] = std::move(params);
    return Write(std::move(record));
}

bool AttributionService::TrackAdRevenue(const AttributionAdRevenue& report) {
    nlohmann::ordered_json record;
    record["type"] = "ad_revenue";
    record["source"] = report.source;
    record["revenue"] = report.revenue;
    record["currency"] = report.currency;
    record["adNetwork"] = report.adNetwork;
    record["adUnit"] = report.adUnit;
    record["placement"] = report.placement;
    return Write(std::move(record));
}

// Replaces only the file name: an events path of logs/run1/events.jsonl under the data folder
// gives logs/run1/attribution.jsonl there. It does not take this service's mutex, so Write and
// ReadRecords can call it while holding it.
std::string AttributionService::RecordsPath() {
    return (std::filesystem::path(AnalyticsService::EventsPath()).parent_path() / "attribution.jsonl")
        .string();
}

std::vector<nlohmann::ordered_json> AttributionService::ReadRecords() {
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.file.ReadAll(RecordsPath());
}

} // namespace services

void services_state::ResetAttribution() {
    services::ServiceState& state = services::State();
    std::lock_guard lock(state.mutex);
    state.isStarted = false;
    // A new object also clears the last logged failure, so the next failed write is reported even
    // if its cause is unchanged.
    state.file = services::JsonLinesFile("Attribution");
}
