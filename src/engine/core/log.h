#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The game's console. Lines go to stderr, to the log file when one is set, and
// to every registered sink. Callable from any thread; sinks run on the caller's
// thread under the log's lock, so a sink must not log.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // For a failure that may repeat every frame (a folder gone, a full disk):
    // the first failure of a cause logs message as an error; repeats of that
    // cause are only counted, and one line gives their count when the cause
    // works again (Recovered) or the run ends (logging::ReportRepeatedFailures).
    static void LogFailure(std::string_view cause, std::string_view message);
    static void Recovered(std::string_view cause);
};

namespace logging {

using Sink = std::function<void(const LogEntry&)>;

// Returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);

// Appends to the file at path (created with its folder). Returns false and
// logs when it cannot be opened; an empty path closes the current file.
bool SetLogFile(const std::string& path);
void SetConsoleEnabled(bool enabled);

const char* LevelName(LogLevel level);

// One line for each cause that failed again since it was first logged, with
// the count; then every cause is forgotten.
void ReportRepeatedFailures();
// Forgets every failing cause without a line (a fresh test world).
void ForgetFailures();

} // namespace logging

// Records every line logged while it lives. Tests use it to assert on the log
// and to fail on unexpected errors.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogLevel level) const;
    // Number of lines of that level containing text.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
    int sinkId = -1;
};

} // namespace engine
