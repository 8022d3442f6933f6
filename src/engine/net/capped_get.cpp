/*
 * Runs a blocking HTTP GET on the calling thread while a second thread watches the clock and the
 * stop object. The watcher sleeps on the stop's condition variable until the request finishes, the
 * deadline passes or someone cancels, and in the last two cases it stops the client. The stop's
 * mutex guards both the finished and the cancelled flag. The watcher is joined before the outcome
 * is worked out.
 */
#include "engine/net/capped_get.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {

void HttpGetStop::Cancel() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the watcher's
        // check and its wait.
        std::lock_guard lock(mutex_);
        isCancelled_ = true;
    }
    // Several GETs may share one stop, so every watcher must wake.
    changed_.notify_all();
}

// Waits on a stop until the deadline or a cancel, then stops the client.
struct HttpGetWatch {
    static void Run(HttpGetStop& stop, std::chrono::steady_clock::time_point deadline, const bool& isFinished,
                    std::atomic<bool>& isStopped, httplib::Client& client) {
        std::unique_lock lock(stop.mutex_);
        stop.changed_.wait_until(lock, deadline, [&] { return isFinished || stop.isCancelled_; });
        if (!isFinished) {
            // Set before the client is stopped, so the GET thread sees it when its call fails and
            // reports TimedOut rather than Failed.
            isStopped = true;
            client.stop();
        }
    }
    static void Finish(HttpGetStop& stop, bool& isFinished) {
        {
            std::lock_guard lock(stop.mutex_);
            isFinished = true;
        }
        stop.changed_.notify_all();
    }
};

void SplitUrl(const std::string& url, std::string* origin, std::string* path) {
    const std::size_t schemeEnd = url.find("://");
    const std::size_t pathStart = url.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
    *origin = pathStart == std::string::npos ? url : url.substr(0, pathStart);
    *path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
}

HttpGetResult CappedGet(const HttpGetRequest& request) {
    HttpGetResult answer;
    httplib::Client client(request.origin);
    if (!client.is_valid()) {
        answer.outcome = HttpGetOutcome::Unusable;
        return answer;
    }
    const auto timeout = std::chrono::duration<double>(request.timeoutSec);
    const auto timeoutUs = std::chrono::duration_cast<std::chrono::microseconds>(timeout);
    // These limits apply to single steps of the exchange; the watcher enforces the total.
    client.set_connection_timeout(timeoutUs);
    client.set_read_timeout(timeoutUs);
    client.set_write_timeout(timeoutUs);
    client.set_follow_location(request.isFollowingRedirects);

    HttpGetStop ownStop;
    HttpGetStop& stop = request.stop != nullptr ? *request.stop : ownStop;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    std::atomic<bool> isStopped{false};
    bool isFinished = false;
    // The watcher refers to locals of this function, so it must be joined before they go out of
    // scope.
    std::thread watch([&] { HttpGetWatch::Run(stop, deadline, isFinished, isStopped, client); });

    bool isOversize = false;
    httplib::Headers headers;
    if (!request.accept.empty())
        headers.emplace("Accept", request.accept);
    httplib::Result result = client.Get(
        request.path, headers, [](const httplib::Response&) { return true; },
        [&](const char* data, std::size_t length) {
            if (isStopped || std::chrono::steady_clock::now() >= deadline)
                return false;
            // Checked before appending, so the body never exceeds maxBytes; exactly maxBytes is
            // accepted.
            if (answer.body.size() + length > request.maxBytes) {
                isOversize = true;
                return false;
            }
            answer.body.append(data, length);
            return true;
        });
    // Must come before the join, which would otherwise last until the deadline or a cancel.
    HttpGetWatch::Finish(stop, isFinished);
    watch.join();

    // Tested first because refusing a chunk also makes the client report an error.
    if (isOversize) {
        answer.outcome = HttpGetOutcome::Oversize;
        answer.body.clear();
        return answer;
    }
    if (!result) {
        const httplib::Error error = result.error();
        // With a 10 second time-out, a failure after 9 seconds or more counts as timed out.
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // A read that fails after the whole time-out is a server that said nothing.
        const bool isTimedOut =
            error == httplib::Error::ConnectionTimeout || isStopped || elapsed >= timeout * 0.9;
        answer.outcome = isTimedOut ? HttpGetOutcome::TimedOut : HttpGetOutcome::Failed;
        answer.error = httplib::to_string(error);
        answer.body.clear();
        return answer;
    }
    answer.outcome = HttpGetOutcome::Answered;
    answer.status = result->status;
    if (result->has_header("Retry-After"))
        answer.retryAfter = result->get_header_value("Retry-After");
    return answer;
}

} // namespace engine
