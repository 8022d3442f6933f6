/*
 * Fetches key-value settings from a URL or file on a worker thread and serves them on the main
 * thread. Values pass through two stages: a fetch fills the fetched set, and ActivateAsync copies
 * it into the active set that GetValue reads ahead of the defaults. The worker uses only its own
 * copies and posts its answer to the main-thread queue, so the shared ServiceState needs no lock.
 * Completions carry the generation they were made in and are dropped once a reset has moved it on.
 */
#include "services/remote_config/remote_config_service.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/net/capped_get.h"
#include "engine/resources/resources.h"
#include "engine/routines/main_thread_queue.h"
#include "services/lifetime/services_state.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace services {

namespace {

using Clock = std::chrono::system_clock;
using Values = std::map<std::string, std::string>;

// TimedOut is kept apart from Failure while fetching, but ApplyAnswer reports both as Error.
enum class FetchOutcome { Success, Throttled, Failure, TimedOut };

struct FetchAnswer {
    FetchOutcome outcome = FetchOutcome::Failure;
    Values values;
    double throttleSec = 0.0;
    std::string error;
};

// Touched on the main thread only. Whenever worker is joinable, isWorkerDone is set, which
// Shutdown relies on.
struct ServiceState {
    RemoteConfigSettings settings;
    Values fetched;
    Values active;
    Values defaults;
    bool hasUnactivatedFetch = false;
    ConfigInfo info;
    std::optional<Clock::time_point> lastSuccess;
    bool isFetching = false;
    std::thread worker;
    // Set by the worker as its last step, so shutdown can wait for it with a bound.
    std::shared_ptr<std::atomic<bool>> isWorkerDone;
    // Ends a running fetch early when the game shuts down.
    std::shared_ptr<engine::HttpGetStop> stop = std::make_shared<engine::HttpGetStop>();
    // Bumped on every reset, so that a worker's late answer cannot land in a
    // later world.
    int generation = 0;
};

ServiceState& State();

// Cleared field by field because the generation must count on; assigning a fresh ServiceState
// would put it back to 0 and let an old answer match again. Joining first blocks until a running
// fetch has ended. The stop object is replaced since a cancelled one would carry over into the
// next world.
void ResetState() {
    ServiceState& s = State();
    if (s.worker.joinable())
        s.worker.join();
    s.isWorkerDone.reset();
    s.stop = std::make_shared<engine::HttpGetStop>();
    const int generation = s.generation + 1;
    s.settings = {};
    s.fetched.clear();
    s.active.clear();
    s.defaults.clear();
    s.hasUnactivatedFetch = false;
    s.info = {};
    s.lastSuccess.reset();
    s.isFetching = false;
    s.generation = generation;
}

ServiceState& State() {
    // Never destroyed: a worker may still post during static teardown.
    static ServiceState& state = *new ServiceState;
    return state;
}

// Case-sensitive prefix test; every other source is read as a file path.
bool IsHttpUrl(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

FetchAnswer Failed(std::string error) {
    FetchAnswer answer;
    answer.outcome = FetchOutcome::Failure;
    answer.error = std::move(error);
    return answer;
}

// The answer's text as key to value text.
FetchAnswer ParseAnswer(const std::string& text, const std::string& where) {
    std::string error;
    const std::optional<nlohmann::json> json = engine::ParseJsonText(text, &error);
    if (!json)
        return Failed(fmt::format("the answer from {} is {}", where, error));
    if (!json->is_object())
        return Failed(fmt::format("the answer from {} is not a JSON object", where));
    FetchAnswer answer;
    answer.outcome = FetchOutcome::Success;
    // Strings are stored without their quotes and all else as JSON text: {"name": "a", "speed": 3,
    // "on": true} gives a, 3 and true. A nested object or array is kept as its compact JSON.
    for (auto it = json->begin(); it != json->end(); ++it)
        answer.values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return answer;
}

FetchAnswer FetchFile(const std::string& path, std::size_t maxBytes) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileBytes(path, &error, maxBytes);
    if (!text)
        return Failed(fmt::format("cannot read '{}': {}", path, error));
    return ParseAnswer(*text, fmt::format("'{}'", path));
}

// A Retry-After in seconds, clamped to a day; none when it is not a finite number.
std::optional<double> RetryAfterSec(const std::string& text) {
    double value = 0.0;
    // std::stod throws on text that starts with no number, such as an HTTP date, and on a number
    // out of range; both count as no usable value. "120" gives 120, "-5" gives 0 and "200000"
    // gives 86400.
    try {
        value = std::stod(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // std::stod also accepts "inf" and "nan", and std::clamp would let a NaN through.
    if (!std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, 0.0, 86400.0);
}

// Runs on the worker. Transport problems are turned into answers in the switch; only a complete
// HTTP answer gets past it to the status checks.
FetchAnswer FetchUrl(const std::string& url, const RemoteConfigSettings& settings,
                     engine::HttpGetStop& stop) {
    engine::HttpGetRequest request;
    engine::SplitUrl(url, &request.origin, &request.path);
    request.accept = "application/json";
    request.maxBytes = settings.maxBytes;
    request.timeoutSec = settings.timeoutSec;
    request.stop = &stop;
    engine::HttpGetResult result = engine::CappedGet(request);
    switch (result.outcome) {
    case engine::HttpGetOutcome::Unusable:
        return Failed(fmt::format("'{}' is not a usable address", url));
    case engine::HttpGetOutcome::Oversize:
        return Failed(fmt::format("the answer from '{}' is larger than {} bytes", url, settings.maxBytes));
    case engine::HttpGetOutcome::TimedOut: {
        // Failed builds the message, then the outcome is narrowed to TimedOut.
        FetchAnswer answer = Failed(fmt::format("no answer from '{}' within {} s", url, settings.timeoutSec));
        answer.outcome = FetchOutcome::TimedOut;
        return answer;
    }
    case engine::HttpGetOutcome::Failed:
        return Failed(fmt::format("cannot fetch '{}': {}", url, result.error));
    case engine::HttpGetOutcome::Answered:
        break;
    }
    // Tested ahead of the general status check, which would report 429 as a plain failure. The
    // wait comes from Retry-After when it can be read, otherwise from the settings.
    if (result.status == 429) {
        FetchAnswer answer;
        answer.outcome = FetchOutcome::Throttled;
        answer.throttleSec = settings.throttleSec;
        if (result.retryAfter)
            answer.throttleSec = RetryAfterSec(*result.retryAfter).value_or(settings.throttleSec);
        answer.error = "fetches are throttled";
        return answer;
    }
    if (result.status != 200)
        return Failed(fmt::format("'{}' answered HTTP {}", url, result.status));
    return ParseAnswer(result.body, fmt::format("'{}'", url));
}

FetchAnswer FetchFrom(const std::string& source, const RemoteConfigSettings& settings,
                      engine::HttpGetStop& stop) {
    if (IsHttpUrl(source))
        return FetchUrl(source, settings, stop);
    return FetchFile(source, settings.maxBytes);
}

// Main thread: applies a worker's answer and reports it.
void ApplyAnswer(FetchAnswer answer, const RemoteConfigService::FetchCallback& done) {
    ServiceState& s = State();
    // Cleared before the callback runs, so that done may start the next fetch itself.
    s.isFetching = false;
    FetchTaskResult task;
    const Clock::time_point now = Clock::now();
    switch (answer.outcome) {
    case FetchOutcome::Success:
        // Replaces the whole fetched set; GetValue does not see it until ActivateAsync. The
        // failure branches leave values and lastSuccess alone, so an earlier success still counts
        // for the cache.
        s.fetched = std::move(answer.values);
        s.hasUnactivatedFetch = true;
        s.info.lastFetchStatus = FetchStatus::Success;
        s.info.lastFetchFailureReason = FetchFailureReason::Invalid;
        s.info.fetchTime = now;
        s.lastSuccess = now;
        break;
    case FetchOutcome::Throttled:
        s.info.lastFetchStatus = FetchStatus::Failure;
        s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        // Throttle seconds are fractional, hence the cast to the clock's own tick: 1.5 ends one
        // and a half seconds from now.
        s.info.throttledEndTime = now + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(answer.throttleSec));
        task = {TaskState::Faulted, answer.error};
        break;
    case FetchOutcome::Failure:
    case FetchOutcome::TimedOut:
        s.info.lastFetchStatus = FetchStatus::Failure;
        s.info.lastFetchFailureReason = FetchFailureReason::Error;
        task = {TaskState::Faulted, answer.error};
        break;
    }
    if (task.IsFaulted())
        engine::Debug::LogWarning(
            fmt::format("RemoteConfigService: fetch failed ({}); values kept", task.error));
    if (done)
        engine::CallGuarded("RemoteConfigService", "a fetch completion", [&] { done(task); });
}

// Sends completions through the queue instead of calling them inside the request, so callers get
// their answer the same way whether a fetch ran or not.
void PostCompletion(std::function<void()> completion) {
    const int generation = State().generation;
    engine::MainThreadQueue::Post([generation, completion = std::move(completion)] {
        if (State().generation == generation)
            completion();
    });
}

} // namespace

void RemoteConfigService::Configure(RemoteConfigSettings settings) {
    // Written as a negation so that NaN is replaced by the default too, along with zero and
    // negative values.
    if (!(settings.timeoutSec > 0.0))
        settings.timeoutSec = RemoteConfigSettings{}.timeoutSec;
    State().settings = std::move(settings);
}

void RemoteConfigService::ConfigureSource(const std::string& urlOrPath) {
    State().settings.source = urlOrPath;
}

RemoteConfigSettings RemoteConfigService::settings() {
    return State().settings;
}

// Every path reports through the main-thread queue. A second fetch during a running one is refused
// with a faulted result and leaves the first undisturbed.
void RemoteConfigService::FetchAsync(double cacheExpirationSec, FetchCallback done) {
    ServiceState& s = State();
    if (s.isFetching) {
        PostCompletion([done = std::move(done)] {
            if (done)
                done({TaskState::Faulted, "a fetch is already running"});
        });
        return;
    }
    const Clock::time_point now = Clock::now();
    // With an expiration of 3600 and a success 600 s ago, no fetch starts and done gets a default
    // result; Info stays as it was. An expiration of 0 or less skips this check and fetches.
    if (cacheExpirationSec > 0.0 && s.lastSuccess &&
        now - *s.lastSuccess < std::chrono::duration<double>(cacheExpirationSec)) {
        PostCompletion([done = std::move(done)] {
            if (done)
                done({});
        });
        return;
    }
    // The previous worker has posted its answer but may still be joinable, and assigning over a
    // joinable std::thread ends the program.
    if (s.worker.joinable())
        s.worker.join();
    s.isFetching = true;
    s.info.lastFetchStatus = FetchStatus::Pending;

    // Copied for the worker, so Configure can be called during a fetch and takes effect from the
    // next one.
    RemoteConfigSettings settings = s.settings;
    const std::string source = settings.source.empty()
                                   ? engine::Resources::ResourceRoot() + "/RemoteDefaults.json"
                                   : settings.source;
    const int generation = s.generation;
    s.isWorkerDone = std::make_shared<std::atomic<bool>>(false);
    // The stop and done flags are captured as shared pointers, so they outlive a reset or a
    // detach. The done callback is only moved through the worker and is called on the main thread.
    s.worker = std::thread([source, settings, generation, stop = s.stop, isDone = s.isWorkerDone,
                            done = std::move(done)]() mutable {
        FetchAnswer answer;
        // An exception leaving a thread function would end the program, so it becomes a failed
        // answer instead.
        try {
            answer = FetchFrom(source, settings, *stop);
        } catch (const std::exception& e) {
            answer = Failed(fmt::format("fetch threw: {}", e.what()));
        }
        // Posted before the done flag is set: once Shutdown sees the flag, the answer is already
        // queued.
        engine::MainThreadQueue::Post(
            [generation, answer = std::move(answer), done = std::move(done)]() mutable {
                if (State().generation == generation)
                    ApplyAnswer(std::move(answer), done);
            });
        *isDone = true;
    });
}

// Activation happens at once, so GetValue gives the new values before done has run; only the
// report is queued. done gets true only if a fetch was waiting and its values differ from the
// active ones.
void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    ServiceState& s = State();
    bool isChanged = false;
    if (s.hasUnactivatedFetch) {
        isChanged = s.active != s.fetched;
        // Replaces the active set as a whole: a key absent from the new fetch falls back to its
        // default.
        s.active = s.fetched;
        s.hasUnactivatedFetch = false;
    }
    PostCompletion([isChanged, done = std::move(done)] {
        if (done)
            done(isChanged);
    });
}

void RemoteConfigService::SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                           std::function<void(const FetchTaskResult&)> done) {
    // Replaces all earlier defaults instead of merging with them, and applies at once.
    State().defaults = defaults;
    PostCompletion([done = std::move(done)] {
        if (done)
            done({});
    });
}

// An active value wins even when it is empty text. An unknown key also gives an empty string, so
// the two cannot be told apart here.
std::string RemoteConfigService::GetValue(const std::string& key) {
    const ServiceState& s = State();
    if (auto it = s.active.find(key); it != s.active.end())
        return it->second;
    if (auto it = s.defaults.find(key); it != s.defaults.end())
        return it->second;
    return {};
}

ConfigInfo RemoteConfigService::Info() {
    return State().info;
}

// Waits until the answer is posted, not applied: the main-thread queue must still run before the
// fetched values and Info change.
void RemoteConfigService::WaitForPendingWork() {
    ServiceState& s = State();
    if (s.worker.joinable())
        s.worker.join();
}

// Returns true when no worker is left and false when one had to be detached. The cancelled stop
// object stays in place until ResetState makes a new one.
bool RemoteConfigService::Shutdown(double boundSec) {
    ServiceState& s = State();
    if (!s.worker.joinable())
        return true;
    s.stop->Cancel();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSec);
    // std::thread has no timed join, so the flag is polled every 2 ms against a steady clock,
    // which changes to the system time do not affect.
    while (!*s.isWorkerDone && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!*s.isWorkerDone) {
        engine::Debug::LogWarning("RemoteConfigService: the fetch did not stop in time; left running");
        s.worker.detach();
        return false;
    }
    // The flag is the worker's last step, so this join returns almost at once.
    s.worker.join();
    return true;
}

} // namespace services

void services_state::ResetRemoteConfig() {
    services::ResetState();
}
