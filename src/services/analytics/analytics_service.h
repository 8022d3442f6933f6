#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace services {

// The parameter kinds the analytics service accepts.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsServiceSettings {
    // Where records go: empty means <data folder>/analytics/events.jsonl; a
    // relative path is taken under the data folder.
    std::string eventsPath;
    // Every call is refused, as a service that is down would.
    bool isFailing = false;
    // Records are written this many seconds of unscaled time after the call,
    // in call order, as a slow service would deliver them.
    double latencySec = 0.0;
};

enum class AnalyticsDelivery {
    Written,     // on disk now
    Pending,     // accepted, written when its latency has passed
    Refused,     // the service is failing
    WriteFailed, // the record could not be written (logged)
};

// Stand-in for the analytics service: every event and user property it
// receives becomes one JSON object a line in the events file, with a UTC
// timestamp:
//   {"timestamp":"...","type":"event","name":"level_start","params":[["level",3],...]}
//   {"timestamp":"...","type":"user_property","name":"current_level","value":"3"}
// Parameters keep their order and kind (text, integer, double). Callable from
// any thread; delayed records are written by the frame loop.
class AnalyticsService {
public:
    static void Configure(AnalyticsServiceSettings settings);
    // Reads {"eventsPath": "...", "failing": false, "latencySec": 0} (missing
    // members keep their defaults). False, logged, when unreadable; the
    // settings are then unchanged.
    static bool ConfigureFromFile(const std::string& path);
    static AnalyticsServiceSettings settings();
    static std::string EventsPath();

    static AnalyticsDelivery LogEvent(const std::string& name,
                                      const std::vector<AnalyticsParameter>& parameters);
    static AnalyticsDelivery SetUserProperty(const std::string& name, const std::string& value);
    // Collection starts off, as the service is unusable until the services'
    // dependency check has succeeded (which switches it on); while off, calls
    // are dropped and answer Refused.
    static void SetAnalyticsCollectionEnabled(bool enabled);

    // The service's identifier of this app install, answered on a later
    // frame: derived from the device identifier, or none while the service
    // is failing.
    static void GetAppInstanceIdAsync(std::function<void(std::optional<std::string>)> done);

    // Writes the delayed records whose time has come (run by the frame loop).
    static void Pump();
    static int PendingCount();

    // The records of the events file, damaged lines skipped with a warning.
    static std::vector<nlohmann::ordered_json> ReadRecords();
};

} // namespace services
