/*
 * Picks one kind of event out of the analytics records so a test can check its count and order.
 */
#pragma once

#include "services/analytics/analytics_service.h"

#include <string>
#include <vector>

// The recorded analytics events of that name, in order.
inline std::vector<nlohmann::ordered_json> RecordedEvents(const std::string& name) {
    std::vector<nlohmann::ordered_json> found;
    for (const nlohmann::ordered_json& record : services::AnalyticsService::ReadRecords()) {
        // The defaults let a record without a type or name be skipped.
        if (record.value("type", "") == "event" && record.value("name", "") == name) {
            found.push_back(record);
        }
    }
    return found;
}
