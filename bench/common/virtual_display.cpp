/*
 * Starts an Xvfb process and turns the display number it reports into an environment entry for
 * other programs. The constructor does the whole start-up, blocking until the number arrives over
 * a pipe or the wait runs out, and the destructor ends the process. A missing binary or a failed
 * spawn leaves the entry empty.
 */
#include "bench/common/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {
namespace {

constexpr int kReadyFd = 3;
constexpr int kReadyTimeoutMs = 10000;

std::string FindXvfb() {
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    const std::string xvfb = FindXvfb();
    int ready[2] = {-1, -1};
    if (xvfb.empty() || ::pipe(ready) != 0)
        return;
    // The server writes its display number to kReadyFd once it takes clients.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {
        xvfb, "-displayfd", std::to_string(kReadyFd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool isStarted = posix_spawn(&server, xvfb.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (!isStarted) {
        // posix_spawn leaves the pid unspecified on failure; zero keeps the destructor from
        // signalling it.
        server = 0;
        ::close(ready[0]);
        return;
    }
    std::string number;
    pollfd waiting{ready[0], POLLIN, 0};
    // The limit applies to each byte, not to the whole wait. This process's write end is closed by
    // now, so a server that exits early ends the loop through a zero-length read. The bytes "59"
    // and a newline give DISPLAY=:59.
    while (::poll(&waiting, 1, kReadyTimeoutMs) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        if (std::isdigit(static_cast<unsigned char>(c)))
            number += c;
    }
    ::close(ready[0]);
    if (!number.empty())
        displayEntry = "DISPLAY=:" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // kill with pid 0 would signal this process's own group.
    if (server <= 0)
        return;
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
}

} // namespace bench
