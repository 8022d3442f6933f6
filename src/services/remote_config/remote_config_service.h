#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace services {

// How the last fetch went, as the service reports it.
enum class FetchStatus { Success, Failure, Pending };
// Why the last fetch failed (Invalid while it has not failed).
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // When a throttled service takes fetches again.
    std::chrono::system_clock::time_point throttledEndTime{};
    // When values were last fetched successfully.
    std::chrono::system_clock::time_point fetchTime{};
};

enum class TaskState { RanToCompletion, Faulted, Canceled };

// The end of an asynchronous service call.
struct FetchTaskResult {
    TaskState state = TaskState::RanToCompletion;
    std::string error; // why it faulted or was cancelled
    bool IsCanceled() const { return state == TaskState::Canceled; }
    bool IsFaulted() const { return state == TaskState::Faulted; }
    bool IsCompleted() const { return true; }
};

struct RemoteConfigSettings {
    // Where fetched values come from: empty for the content's remote file
    // (Resources/RemoteDefaults.json), an http:// or https:// URL for a GET,
    // anything else a file path. The answer is one JSON object from key to
    // value; a value that is a string is taken as the key's text, any other
    // value as its JSON text.
    std::string source;
    // Limits of one HTTP fetch: connecting and each read; and the answer's size
    // (also for files).
    double timeoutSec = 10.0;
    std::size_t maxBytes = std::size_t{1} << 20;
    // How long a throttled answer without Retry-After holds fetches back.
    double throttleSec = 60.0;
};

// Stand-in for the remote-configuration service. Fetched values become the
// active ones only when activated; a key with no active value reads its
// registered default, else empty text.
//
// Outcomes come from the source: a readable answer is a success; HTTP 429 is
// a throttled fetch (until Retry-After); a missing or unreadable file, a
// refused connection, another HTTP status, an oversize or malformed answer
// are failures; a server that does not answer within the time-out is a
// failure too, so a fetch always ends. HTTP runs on a worker thread; every
// completion is handed to the main thread through the main-thread queue, so
// callbacks and all state stay on the main thread. A fetch asked for while
// one is running faults at once. Settings and values are cleared when the
// object world is reset. Main thread only.
class RemoteConfigService {
public:
    using FetchCallback = std::function<void(const FetchTaskResult&)>;

    static void Configure(RemoteConfigSettings settings);
    // For the command line: a URL or a file path as source; other settings
    // are kept. Empty goes back to the content's file.
    static void ConfigureSource(const std::string& urlOrPath);
    static RemoteConfigSettings settings();

    // Fetches unless the last successful fetch is younger than
    // cacheExpirationSec (0 always fetches).
    static void FetchAsync(double cacheExpirationSec, FetchCallback done);
    // Makes the fetched values active; done gets whether anything changed.
    static void ActivateAsync(std::function<void(bool)> done = {});
    static void SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                 std::function<void(const FetchTaskResult&)> done);

    static std::string GetValue(const std::string& key);
    static ConfigInfo Info();

    // Blocks until the fetch worker, if any, has finished; its completion
    // then runs on the next frame. For tests and shutdown.
    static void WaitForPendingWork();

    // Cancels a running fetch and joins its worker, waiting at most boundSec;
    // call before the process ends, while the network libraries still work.
    // False when the worker did not stop in time (it is then left running).
    // Its completion never runs: the frame loop has stopped.
    static bool Shutdown(double boundSec = 1.0);
};

} // namespace services
