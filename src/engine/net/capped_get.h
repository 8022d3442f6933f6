#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

// Ends running GETs early from another thread (a shutdown). Once cancelled it
// stays cancelled; a GET started with it afterwards ends at once.
class HttpGetStop {
public:
    void Cancel();

private:
    friend struct HttpGetWatch;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool isCancelled_ = false;
};

struct HttpGetRequest {
    std::string origin; // "https://host" or "http://127.0.0.1:port"
    std::string path = "/";
    std::string accept;
    std::size_t maxBytes = 0;
    // The whole exchange, not each read: a server dripping a byte at a time
    // is cut off at it.
    double timeoutSec = 10.0;
    bool isFollowingRedirects = false;
    HttpGetStop* stop = nullptr; // optional
};

enum class HttpGetOutcome {
    Answered, // any status; see status and body
    Unusable, // the origin is no address the client can use
    Oversize, // the body grew past maxBytes
    TimedOut, // no whole answer within the time-out, or cancelled
    Failed,   // the connection failed; see error
};

struct HttpGetResult {
    HttpGetOutcome outcome = HttpGetOutcome::Failed;
    int status = 0;
    std::string body;
    std::optional<std::string> retryAfter; // the Retry-After header, when sent
    std::string error;                     // the client's words for a failure
};

// A blocking GET with a size cap and a total deadline; call it off the main
// thread where the wait matters.
HttpGetResult CappedGet(const HttpGetRequest& request);

// Splits "scheme://host[:port]/path?query" into origin and path ("/" when none).
void SplitUrl(const std::string& url, std::string* origin, std::string* path);

} // namespace engine
