#include "services/remote_config/remote_config_service.h"

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/resources/resources.h"
#include "engine/routines/main_thread_queue.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

namespace services {

namespace {

using Clock = std::chrono::system_clock;
using Values = std::map<std::string, std::string>;

enum class FetchOutcome { Success, Throttled, Failure, TimedOut };

struct FetchAnswer {
    FetchOutcome outcome = FetchOutcome::Failure;
    Values values;
    double throttleSec = 0.0;
    std::string error;
};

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
    // Bumped on every reset, so that a worker's late answer cannot land in a
    // later world.
    int generation = 0;
};

ServiceState& State();

void ResetState() {
    ServiceState& s = State();
    if (s.worker.joinable())
        s.worker.join();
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
    static ServiceState& state = *[] {
        auto* s = new ServiceState;
        engine::ResetHooks::Register("RemoteConfigService", ResetState);
        return s;
    }();
    return state;
}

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
        return Failed("the answer from " + where + " is " + error);
    if (!json->is_object())
        return Failed("the answer from " + where + " is not a JSON object");
    FetchAnswer answer;
    answer.outcome = FetchOutcome::Success;
    for (auto it = json->begin(); it != json->end(); ++it)
        answer.values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return answer;
}

FetchAnswer FetchFile(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return Failed("cannot read '" + path + "': " + ec.message());
    if (size > maxBytes)
        return Failed("'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size)))
        return Failed("cannot read '" + path + "'");
    return ParseAnswer(text, "'" + path + "'");
}

FetchAnswer FetchUrl(const std::string& url, const RemoteConfigSettings& settings) {
    const std::size_t schemeEnd = url.find("://");
    const std::size_t pathStart = url.find('/', schemeEnd + 3);
    const std::string origin = pathStart == std::string::npos ? url : url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);

    httplib::Client client(origin);
    if (!client.is_valid())
        return Failed("'" + url + "' is not a usable address");
    const auto timeout = std::chrono::duration<double>(settings.timeoutSec);
    client.set_connection_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
    client.set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
    client.set_write_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));

    std::string body;
    bool isOversize = false;
    const auto started = std::chrono::steady_clock::now();
    httplib::Result result = client.Get(
        path, httplib::Headers{{"Accept", "application/json"}}, [](const httplib::Response&) { return true; },
        [&](const char* data, std::size_t length) {
            if (body.size() + length > settings.maxBytes) {
                isOversize = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
    if (isOversize)
        return Failed("the answer from '" + url + "' is larger than " + std::to_string(settings.maxBytes) +
                      " bytes");
    if (!result) {
        const httplib::Error error = result.error();
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // A read that fails after the whole time-out is a server that said nothing.
        if (error == httplib::Error::ConnectionTimeout ||
            (error == httplib::Error::Read && elapsed >= timeout * 0.9)) {
            FetchAnswer answer =
                Failed(fmt::format("no answer from '{}' within {} s", url, settings.timeoutSec));
            answer.outcome = FetchOutcome::TimedOut;
            return answer;
        }
        return Failed("cannot fetch '" + url + "': " + httplib::to_string(error));
    }
    if (result->status == 429) {
        FetchAnswer answer;
        answer.outcome = FetchOutcome::Throttled;
        answer.throttleSec = settings.throttleSec;
        if (result->has_header("Retry-After")) {
            try {
                answer.throttleSec = std::stod(result->get_header_value("Retry-After"));
            } catch (const std::exception&) {
            }
        }
        answer.error = "fetches are throttled";
        return answer;
    }
    if (result->status != 200)
        return Failed("'" + url + "' answered HTTP " + std::to_string(result->status));
    return ParseAnswer(body, "'" + url + "'");
}

FetchAnswer FetchFrom(const std::string& source, const RemoteConfigSettings& settings) {
    if (IsHttpUrl(source))
        return FetchUrl(source, settings);
    return FetchFile(source, settings.maxBytes);
}

// Main thread: applies a worker's answer and reports it.
void ApplyAnswer(FetchAnswer answer, const RemoteConfigService::FetchCallback& done) {
    ServiceState& s = State();
    s.isFetching = false;
    FetchTaskResult task;
    const Clock::time_point now = Clock::now();
    switch (answer.outcome) {
    case FetchOutcome::Success:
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
        engine::Debug::LogWarning("RemoteConfigService: fetch failed (" + task.error + "); values kept");
    if (done)
        engine::CallGuarded("RemoteConfigService", "a fetch completion", [&] { done(task); });
}

void PostCompletion(std::function<void()> completion) {
    const int generation = State().generation;
    engine::MainThreadQueue::Post([generation, completion = std::move(completion)] {
        if (State().generation == generation)
            completion();
    });
}

} // namespace

void RemoteConfigService::Configure(RemoteConfigSettings settings) {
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
    if (cacheExpirationSec > 0.0 && s.lastSuccess &&
        now - *s.lastSuccess < std::chrono::duration<double>(cacheExpirationSec)) {
        PostCompletion([done = std::move(done)] {
            if (done)
                done({});
        });
        return;
    }
    if (s.worker.joinable())
        s.worker.join();
    s.isFetching = true;
    s.info.lastFetchStatus = FetchStatus::Pending;

    RemoteConfigSettings settings = s.settings;
    const std::string source = settings.source.empty()
                                   ? engine::Resources::ResourceRoot() + "/RemoteDefaults.json"
                                   : settings.source;
    const int generation = s.generation;
    s.worker = std::thread([source, settings, generation, done = std::move(done)]() mutable {
        FetchAnswer answer;
        try {
            answer = FetchFrom(source, settings);
        } catch (const std::exception& e) {
            answer = Failed(std::string("fetch threw: ") + e.what());
        }
        engine::MainThreadQueue::Post(
            [generation, answer = std::move(answer), done = std::move(done)]() mutable {
                if (State().generation == generation)
                    ApplyAnswer(std::move(answer), done);
            });
    });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    ServiceState& s = State();
    bool isChanged = false;
    if (s.hasUnactivatedFetch) {
        isChanged = s.active != s.fetched;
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
    State().defaults = defaults;
    PostCompletion([done = std::move(done)] {
        if (done)
            done({});
    });
}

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

void RemoteConfigService::WaitForPendingWork() {
    ServiceState& s = State();
    if (s.worker.joinable())
        s.worker.join();
}

} // namespace services
