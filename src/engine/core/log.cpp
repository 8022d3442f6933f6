/*
 * Sends each log line to the console, an optional file and the registered sinks, all from one
 * shared state behind one mutex. Log, LogWarning and LogError end in Write, which holds that mutex
 * while it delivers. The mutex is not recursive, so functions that change the state and then log
 * do so in a closed block and log after it. LogFailure, Recovered and ReportRepeatedFailures share
 * a map of failing causes, and LogCapture is a sink that lives as long as its object.
 */
#include "engine/core/log.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, logging::Sink> sinks;
    int nextSinkId = 1;
    std::ofstream file;
    bool console = true;
    // Repeats of each failing cause since its first line.
    std::map<std::string, int, std::less<>> failures;
};

// Built on the first call, so logging already works from the constructors of other static objects;
// the language makes that first call safe between threads.
LogState& State() {
    static LogState state;
    return state;
}

std::string TimeStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // Fills the local tm, where plain localtime would return a buffer shared by the whole process.
    localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

} // namespace

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Held for the whole delivery, so lines from several threads reach every output whole and in
    // the same order.
    std::lock_guard lock(state.mutex);
    LogEntry entry{level, std::string(message)};
    if (state.console) {
        std::fprintf(stderr, "[%s] %s\n", logging::LevelName(level), entry.message.c_str());
    }
    if (state.file.is_open()) {
        state.file << TimeStamp() << " [" << logging::LevelName(level) << "] " << entry.message << '\n';
        // Flushed line by line, so the last lines before a crash are not lost in the stream's
        // buffer.
        state.file.flush();
    }
    for (auto& [id, sink] : state.sinks) {
        sink(entry);
    }
}

void Debug::LogFailure(std::string_view cause, std::string_view message) {
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        auto it = state.failures.find(cause);
        if (it != state.failures.end()) {
            ++it->second;
            return;
        }
        // Starts at 0 because only repeats are counted. Three failures leave 2 here, and Recovered
        // adds the first back to report 3.
        state.failures.emplace(std::string(cause), 0);
    }
    LogError(message);
}

void Debug::Recovered(std::string_view cause) {
    int repeats = 0;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        auto it = state.failures.find(cause);
        // A cause that is not failing is passed over in silence, so this may be called after every
        // success.
        if (it == state.failures.end()) {
            return;
        }
        repeats = it->second;
        state.failures.erase(it);
    }
    Log(fmt::format("{}: works again after {} failure(s)", cause, repeats + 1));
}

namespace logging {

void ForgetFailures() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.failures.clear();
}

void ReportRepeatedFailures() {
    std::map<std::string, int, std::less<>> failures;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // The swap takes the counts and forgets the causes in one step under the lock. A cause
        // failing again after this is logged as a first failure.
        failures.swap(state.failures);
    }
    for (const auto& [cause, repeats] : failures) {
        if (repeats > 0) {
            Debug::LogError(fmt::format("{}: failed {} more time(s) after the first", cause, repeats));
        }
    }
}

int AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids count up from 1 and are not reused, so removing a sink twice cannot hit a newer one.
    int id = state.nextSinkId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

bool SetLogFile(const std::string& path) {
    LogState& state = State();
    {
        std::lock_guard lock(state.mutex);
        // The old file is closed before the new path is tried, so a failed open leaves no log file
        // set.
        if (state.file.is_open()) {
            state.file.close();
        }
        if (path.empty()) {
            return true;
        }
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) {
            std::filesystem::create_directories(parent, ec);
        }
        // A failure to create the folder is not checked above, since it shows here as a file that
        // does not open.
        state.file.open(path, std::ios::app);
        if (state.file.is_open()) {
            return true;
        }
    }
    Debug::LogError(fmt::format("Log: cannot open log file '{}'; logging to the console only", path));
    return false;
}

void SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

} // namespace logging

LogCapture::LogCapture() {
    // The sink holds this object's address, so the object must not move and must unregister before
    // it goes. It runs under the log's lock and then takes its own; the readers below take only
    // their own, so the two cannot deadlock.
    sinkId = logging::AddSink([this](const LogEntry& entry) {
        std::lock_guard lock(mutex);
        entries.push_back(entry);
    });
}

LogCapture::~LogCapture() {
    // Waits for the log's lock, so no line is still being added once the entries are destroyed.
    logging::RemoveSink(sinkId);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // logging.
    return entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const LogEntry& e : entries) {
        if (e.level == level) {
            out.push_back(e.message);
        }
    }
    return out;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const LogEntry& e : entries) {
        // An empty text is found in every message, so it counts all lines of the level.
        if (e.level == level && e.message.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex);
    for (const LogEntry& e : entries) {
        if (e.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

} // namespace engine
