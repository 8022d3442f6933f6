#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace services {

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    bool isLogSuppressed = false;
    bool isSendInBackground = false;
    bool isDeferredDeeplinkOpened = true;
};

// One ad-revenue report; revenue is in currency units (not micros).
struct AttributionAdRevenue {
    std::string source;
    double revenue = 0.0;
    std::string currency;
    std::string adNetwork;
    std::string adUnit;
    std::string placement;
};

// Stand-in for the attribution service: its start, events and ad-revenue
// reports go, one JSON object a line with a UTC timestamp, to
// attribution.jsonl in the folder of the analytics events file (by default
// <data folder>/analytics/):
//   {"timestamp":"...","type":"ad_revenue","source":"admob","revenue":0.002,"currency":"USD",...}
// The app token is not written, only whether one was given. Callable from any
// thread. Each call answers whether its record was written.
class AttributionService {
public:
    static bool Start(const AttributionConfig& config);
    static bool isStarted();
    static bool TrackEvent(const std::string& eventToken,
                           const std::vector<std::pair<std::string, std::string>>& partnerParameters = {});
    static bool TrackAdRevenue(const AttributionAdRevenue& report);

    static std::string RecordsPath();
    // Damaged lines are skipped with a warning.
    static std::vector<nlohmann::ordered_json> ReadRecords();
};

} // namespace services
