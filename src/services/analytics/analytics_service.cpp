/*
 * Turns events and user properties into JSON records and appends them to a JSON-lines file, at
 * once or after a configured latency. LogEvent and SetUserProperty build a record and pass it to
 * Deliver, which refuses, queues or writes it; Pump, hooked into the frame loop, later writes the
 * queued records from the front. One ServiceState behind one mutex holds the settings, the
 * collection switch, the queue and the file. Collection starts off, so records are refused until
 * SetAnalyticsCollectionEnabled(true) is called.
 */
#include "services/analytics/analytics_service.h"

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/loop/player_loop.h"
#include "engine/time/time.h"
#include "services/analytics/json_lines_file.h"
#include "services/analytics/later_queue.h"
#include "services/lifetime/services_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>

namespace services {

namespace {

constexpr const char* kArea = "Analytics";

// A record that already carries its timestamp; dueSec is measured on the unscaled clock that Pump
// compares it with.
struct PendingRecord {
    double dueSec = 0.0;
    nlohmann::ordered_json record;
};

// The mutex guards all the other members, the file included, since JsonLinesFile has no lock of
// its own. It is not recursive: code that holds it must not call settings() or EventsPath(), which
// take it again.
struct ServiceState {
    std::mutex mutex;
    AnalyticsServiceSettings settings;
    bool isCollectionEnabled = false;
    std::deque<PendingRecord> pending;
    JsonLinesFile file{kArea};
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

// Wires the stand-in into the frame loop, once.
void EnsureWired() {
    // A function-local static is initialised once even when several threads arrive together, so
    // the frame loop gets a single Pump system.
    static const bool wired = [] {
        engine::PlayerLoop::AddSystem(engine::LoopPhase::Update, "AnalyticsService",
                                      [] { AnalyticsService::Pump(); });
        return true;
    }();
    (void)wired;
}

// Takes the settings as an argument and no lock, so it can be used both with the mutex held
// (Deliver, Pump) and without it (EventsPath).
std::string ResolvePath(const AnalyticsServiceSettings& settings) {
    const std::filesystem::path data = engine::Application::persistentDataPath();
    if (settings.eventsPath.empty()) {
        return (data / "analytics" / "events.jsonl").string();
    }
    const std::filesystem::path given = settings.eventsPath;
    return given.is_absolute() ? given.string() : (data / given).string();
}

// The generic lambda sees the variant's actual type, so an integer 3 is written as 3 and a double
// 3.0 as 3.0.
nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

// Writes now or queues behind the records already waiting, so order holds.
AnalyticsDelivery Deliver(nlohmann::ordered_json record) {
    EnsureWired();
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    // Only new records are refused here. Those already pending stay queued, and Pump still writes
    // them while the service is failing or collection is off.
    if (state.settings.isFailing || !state.isCollectionEnabled) {
        return AnalyticsDelivery::Refused;
    }
    // Fills the placeholder from NewRecord. ordered_json keeps an existing key in its place, so
    // the timestamp stays first.
    record["timestamp"] = JsonLinesFile::Timestamp();
    // A non-empty queue forces queueing even at zero latency. With a record due at 12, one logged
    // at 11 with latency 0 gets dueSec 11 but waits behind the first; writing it directly would
    // put it ahead in the file.
    if (state.settings.latencySec > 0.0 || !state.pending.empty()) {
        const double now = engine::Time::unscaledTimeAsDouble();
        state.pending.push_back({now + std::max(0.0, state.settings.latencySec), std::move(record)});
        return AnalyticsDelivery::Pending;
    }
    return state.file.Append(ResolvePath(state.settings), record) ? AnalyticsDelivery::Written
                                                                  : AnalyticsDelivery::WriteFailed;
}

// The timestamp goes first in the file; it is stamped at the call.
nlohmann::ordered_json NewRecord() {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["timestamp"] = "";
    return record;
}

} // namespace

void AnalyticsService::Configure(AnalyticsServiceSettings settings) {
    EnsureWired();
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    // Pending records keep the dueSec they were given under the old latency, but go to the new
    // eventsPath, because Pump resolves the path at the moment it writes.
    state.settings = std::move(settings);
}

bool AnalyticsService::ConfigureFromFile(const std::string& path) {
    const std::optional<engine::Json> json = engine::ReadJsonFile(path);
    if (!json) {
        engine::Debug::LogWarning(
            fmt::format("{}: settings file {} not used; settings unchanged", kArea, path));
        return false;
    }
    // Starts from the defaults, not from the current settings: a file holding only latencySec also
    // sets isFailing back to false and eventsPath back to empty.
    AnalyticsServiceSettings read;
    engine::ReadMember(*json, "eventsPath", read.eventsPath, path);
    engine::ReadMember(*json, "failing", read.isFailing, path);
    engine::ReadMember(*json, "latencySec", read.latencySec, path);
    Configure(std::move(read));
    return true;
}

AnalyticsServiceSettings AnalyticsService::settings() {
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.settings;
}

std::string AnalyticsService::EventsPath() {
    return ResolvePath(settings());
}

AnalyticsDelivery AnalyticsService::LogEvent(const std::string& name,
                                             const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json record = NewRecord();
    record["type"] = "event";
    record["name"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& parameter : parameters) {
        // Each parameter becomes a two-element array such as ["level",3]. A list of pairs keeps
        // the order and repeated names, which a JSON object would not.
        params.push_back(nlohmann::ordered_json::array({parameter.name, ToJson(parameter.value)}));
    }
    record["params"] = std::move(params);
    return Deliver(std::move(record));
}

AnalyticsDelivery AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json record = NewRecord();
    record["type"] = "user_property";
    record["name"] = name;
    record["value"] = value;
    return Deliver(std::move(record));
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    EnsureWired();
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    state.isCollectionEnabled = enabled;
}

void AnalyticsService::GetAppInstanceIdAsync(std::function<void(std::optional<std::string>)> done) {
    // The failing flag is sampled at the call, so a later Configure does not change this answer.
    // The work goes through LaterQueue, so done runs from its pump and not inside this call.
    const bool isFailing = settings().isFailing;
    LaterQueue::Schedule(0.0, [isFailing, done = std::move(done)] {
        if (!done) {
            return;
        }
        if (isFailing) {
            done(std::nullopt);
            return;
        }
        done("app-instance-" + engine::SystemInfo::deviceUniqueIdentifier());
    });
}

void AnalyticsService::Pump() {
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    const double now = engine::Time::unscaledTimeAsDouble();
    // Stops at the first record not yet due, even if a later one is. After the latency drops from
    // 5 to 1, a record queued at time 10 (due 15) holds back one queued at 11 (due 12), and both
    // are written once 15 is reached.
    while (!state.pending.empty() && state.pending.front().dueSec <= now) {
        // A record that cannot be written is dropped (and logged by the file),
        // never retried: the file stays in call order.
        state.file.Append(ResolvePath(state.settings), state.pending.front().record);
        state.pending.pop_front();
    }
}

int AnalyticsService::PendingCount() {
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<int>(state.pending.size());
}

std::vector<nlohmann::ordered_json> AnalyticsService::ReadRecords() {
    // Must come before the lock: EventsPath takes the same mutex through settings(), and locking
    // it twice on one thread would deadlock.
    const std::string path = EventsPath();
    ServiceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.file.ReadAll(path);
}

} // namespace services

// Discards the pending records without writing them. The Pump system stays in the frame loop and
// finds an empty queue. The fresh JsonLinesFile has no remembered failure, so a cause logged
// before is logged again.
void services_state::ResetAnalyticsService() {
    services::ServiceState& state = services::State();
    std::lock_guard lock(state.mutex);
    state.settings = {};
    state.isCollectionEnabled = false;
    state.pending.clear();
    state.file = services::JsonLinesFile(services::kArea);
}
