/*
 * Appends JSON records to a text file, one per line, and reads them back. Append makes sure the
 * folder exists, serialises the record, ends a cut-off last line if there is one, then writes and
 * flushes; each failure goes through ReportFailure, which suppresses repeats. ReadAll skips what
 * does not parse to an object. The object keeps no open stream between calls, only its area name
 * and the last failure.
 */
#include "services/analytics/json_lines_file.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace services {

namespace {

// Whether the file exists, is not empty and does not end in a line break.
bool EndsMidLine(const std::string& path) {
    // Opening at the end makes tellg return the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size <= 0) {
        return false;
    }
    in.seekg(size - 1);
    // Preset to a line break, so a failed read counts as a complete line and no repair is made.
    char last = '\n';
    in.get(last);
    return last != '\n';
}

} // namespace

bool JsonLinesFile::Append(const std::string& path, const nlohmann::ordered_json& record) {
    std::string error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !engine::EnsureFolder(folder.string(), &error)) {
        ReportFailure(path, error);
        return false;
    }
    std::string line;
    try {
        // Indent -1 gives compact output, and line breaks inside strings are escaped, so a record
        // cannot span two lines. The replace handler substitutes invalid UTF-8 instead of
        // throwing. Serialising before the file is opened means a failure here leaves the file
        // untouched.
        line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& e) {
        ReportFailure(path, e.what());
        return false;
    }
    const bool repair = EndsMidLine(path);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        ReportFailure(path, std::strerror(errno));
        return false;
    }
    if (repair) {
        engine::Debug::LogWarning(fmt::format(
            "{}: the last line of {} was cut off; it is kept and a new line started", area, path));
        out.put('\n');
    }
    out << line << '\n';
    // The stream buffers its output, so a full disk may only show at the flush; the check below
    // would miss it otherwise.
    out.flush();
    if (!out) {
        ReportFailure(path, std::strerror(errno));
        return false;
    }
    lastFailure.clear();
    return true;
}

std::vector<nlohmann::ordered_json> JsonLinesFile::ReadAll(const std::string& path) const {
    std::vector<nlohmann::ordered_json> records;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return records;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Empty lines are counted too, so the number in the warning matches the line in a text
        // editor.
        ++number;
        if (line.empty()) {
            continue;
        }
        std::optional<nlohmann::ordered_json> record = engine::ParseJsonText<nlohmann::ordered_json>(line);
        if (!record || !record->is_object()) {
            engine::Debug::LogWarning(
                fmt::format("{}: line {} of {} is damaged; skipped", area, number, path));
            continue;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

std::string JsonLinesFile::Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds. A count of 1700000000007 ms leaves 7,
    // which the format pads to .007.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // Writes into the local utc; plain gmtime returns shared storage that another thread could
    // overwrite.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

void JsonLinesFile::ReportFailure(const std::string& path, const std::string& reason) {
    // Only the latest cause is remembered: the same failure ten times in a row logs once, while
    // two alternating causes log every time.
    const std::string cause = path + '\n' + reason;
    if (cause == lastFailure) {
        return;
    }
    lastFailure = cause;
    engine::Debug::LogError(fmt::format("{}: cannot write {} ({}); records are dropped until it works again",
                                        area, path, reason));
}

} // namespace services
