/*
 * Gives the remote config tests a real HTTP endpoint inside the process, plus an address where
 * nobody answers. The test thread sets the reply while server threads read it, so the reply fields
 * share one mutex. A condition variable lets Stop wake requests that are being held open.
 */
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace remote_test {

// An in-process HTTP server on 127.0.0.1 and a free port, answering GET
// /config with whatever the test set. Silent mode holds every request without
// answering until the server is stopped, as a hung server would.
class LoopbackServer {
public:
    LoopbackServer() {
        // The modes are tried in order: silent first, then dripping, then the plain answer. A
        // server set to both silent and dripping is therefore silent.
        server.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            ++requestCount;
            std::unique_lock lock(mutex);
            if (isSilent) {
                // Waiting releases the mutex, so setters and Stop are not blocked by a held
                // request. The 5 second limit ends the wait even if Stop is never called.
                released.wait_for(lock, std::chrono::seconds(5), [this] { return isStopping; });
                return;
            }
            if (dripEvery.count() > 0) {
                // One byte per interval, each well within a read time-out.
                response.set_chunked_content_provider(
                    "application/json", [this](size_t, httplib::DataSink& sink) {
                        // The provider runs after the handler has returned and its lock is gone,
                        // so it takes its own. Returning false on stop ends the otherwise endless
                        // body.
                        std::unique_lock dripLock(mutex);
                        if (released.wait_for(dripLock, dripEvery, [this] { return isStopping; }))
                            return false;
                        return sink.write(" ", 1);
                    });
                return;
            }
            response.status = status;
            if (!retryAfter.empty())
                response.set_header("Retry-After", retryAfter);
            response.set_content(body, "application/json");
        });
        // The port is bound before the thread starts, so it is already known when the constructor
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server really runs, so that an early request or Stop does not meet one
        // that is still starting.
        while (!server.is_running())
            std::this_thread::yield();
    }

    ~LoopbackServer() { Stop(); }

    // The order matters: held requests are released first, because the join would otherwise wait
    // for them. A second call, such as the one from the destructor, finds nothing to join.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            isStopping = true;
        }
        released.notify_all();
        server.stop();
        if (thread.joinable())
            thread.join();
    }

    void Answer(int httpStatus, std::string text, std::string retryAfterSec = {}) {
        std::lock_guard lock(mutex);
        status = httpStatus;
        body = std::move(text);
        retryAfter = std::move(retryAfterSec);
    }
    void SetDripping(std::chrono::milliseconds every) {
        std::lock_guard lock(mutex);
        dripEvery = every;
    }
    void SetSilent() {
        std::lock_guard lock(mutex);
        isSilent = true;
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config"; }
    int requests() const { return requestCount; }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool isSilent = false;
    std::chrono::milliseconds dripEvery{0};
    bool isStopping = false;
    int status = 200;
    std::string body = "{}";
    std::string retryAfter;
    // Atomic because tests poll it without taking the mutex.
    std::atomic<int> requestCount{0};
};

// An address on which nothing listens: a server that is down.
inline std::string ClosedUrl() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port. Its number is read back from the socket, which is
    // then closed, so the address is left without a listener.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config";
}

} // namespace remote_test
