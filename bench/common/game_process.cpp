/*
 * Runs the game once as a child process and collects its exit code, running time, peak memory,
 * report and log. The report and the log are directed into a scratch folder, read back after the
 * child has ended, and deleted with the folder. The caller blocks until then.
 */
#include "bench/common/game_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

RunResult RunGame(const std::string& binary, std::vector<std::string> args,
                  const std::vector<std::string>& env, const std::string& dataDir) {
    // The process id keeps two benchmark programs apart. Calls within one program share the name,
    // so each clears what is there first and two must not overlap.
    const fs::path folder = fs::temp_directory_path() / fmt::format("ringstep-bench-{}", ::getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string report = (folder / "report.json").string();
    const std::string log = (folder / "ringstep.log").string();
    args.insert(args.begin(), binary);
    for (const std::string& extra :
         {std::string("--data-dir"), dataDir.empty() ? folder.string() + "/data" : dataDir,
          std::string("--log-file"), log, std::string("--report"), report}) {
        args.push_back(extra);
    }
    // The pointers refer to the strings inside args, so they are taken only after the last
    // push_back, which could have moved them.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The caller's entries go in ahead of the inherited ones, because getenv commonly returns the
    // first match and they are thus the ones the game sees.
    std::vector<std::string> environment(env);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output is discarded, so the speed of a terminal does not enter the timing.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    result.startMonotonicSec = std::chrono::duration<double>(start.time_since_epoch()).count();
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        std::cerr << "bench: cannot start " << binary << ": " << std::strerror(errno) << "\n";
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child, where getrusage with RUSAGE_CHILDREN would mix in
    // earlier runs.
    wait4(pid, &status, 0, &usage);
    result.wallSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A game ended by a signal has no exit status and is given -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux reports this figure in kilobytes.
    result.peakKb = usage.ru_maxrss;
    if (std::ifstream file(report); file) {
        // With exceptions off, a malformed report becomes a discarded JSON value instead of ending
        // the benchmark. Without a report file the field keeps its default.
        result.report = nlohmann::json::parse(file, nullptr, false);
    }
    if (std::ifstream file(log); file) {
        std::stringstream text;
        text << file.rdbuf();
        result.log = text.str();
    }
    fs::remove_all(folder);
    return result;
}

} // namespace bench
