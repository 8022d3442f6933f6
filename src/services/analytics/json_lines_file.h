#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace services {

// An append-only file of one JSON object per line, the record format of the
// service stand-ins. A file whose last line was cut off (a crash mid-write) is
// repaired on the next append by starting a new line, so one damaged record
// never swallows the next. Not thread-safe: callers hold their own lock.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string area) : area(std::move(area)) {}

    // Appends record as one line; creates the folder. False, with one error
    // line per distinct cause, when it was not written.
    bool Append(const std::string& path, const nlohmann::ordered_json& record);

    // Every line of the file that parses to an object, in order; damaged
    // lines are logged as warnings and skipped. A missing file gives none.
    std::vector<nlohmann::ordered_json> ReadAll(const std::string& path) const;

    // The current UTC time as "2026-12-26T05:54:47.123Z".
    static std::string Timestamp();

private:
    void ReportFailure(const std::string& path, const std::string& reason);

    std::string area;
    std::string lastFailure; // the cause last logged; cleared by a good write
};

} // namespace services
