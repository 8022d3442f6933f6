/*
 * Runs the external rsvg-convert program as a child process, once to probe for it and once for
 * each SVG to render. Both public functions build an argument list and hand it to Run, which
 * spawns the tool, waits for it and reduces the outcome to one integer. They count only exit
 * status 0 as success.
 */
#include "authoring/art/rasterise.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace authoring {
namespace {

constexpr const char* kTool = "rsvg-convert";

// Runs the tool with the given arguments and waits; returns its exit status or -1.
int Run(std::vector<std::string> args, std::string* error) {
    // These pointers borrow from args, so args must stay unchanged until the spawn; the null entry
    // ends the list.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keep the tool's chatter off our output; its exit status says enough.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message uses rc, not errno.
    int rc = posix_spawnp(&pid, kTool, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error)
            *error = std::string("cannot run ") + kTool + ": " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            if (error)
                *error = std::string("waiting for ") + kTool + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        if (error)
            *error = std::string(kTool) + " was killed";
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

bool HaveSvgRasteriser() {
    return Run({kTool, "--version"}, nullptr) == 0;
}

bool RasteriseSvg(const std::string& svgPath, const std::string& pngPath, std::string* error) {
    int status = Run({kTool, "--format", "png", "--output", pngPath, svgPath}, error);
    if (status == 0) {
        return true;
    }
    // On -1 Run has already stored its reason, which must not be overwritten.
    if (status > 0 && error) {
        *error = std::string(kTool) + " failed (exit " + std::to_string(status) + ") on " + svgPath;
    }
    return false;
}

} // namespace authoring
