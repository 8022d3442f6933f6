#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bench {

// One run of the game binary, measured from outside.
struct RunResult {
    int exitCode = -1;
    double wallSec = 0.0;
    // The steady clock (Linux's monotonic clock) when the process was started,
    // in seconds: a reading of that clock in the game's log times it from here.
    double startMonotonicSec = 0.0;
    long peakKb = 0;
    nlohmann::json report; // the --report file, when it was written
    std::string log;       // the --log-file text
};

// Runs the game once in a fresh data folder (removed afterwards), with its log
// and report files there, its console output dropped, and extra environment
// entries (NAME=VALUE) ahead of this process's own. A dataDir given is the
// game's data folder instead, left as the run leaves it: one run can make a
// returning player for the next.
RunResult RunGame(const std::string& binary, std::vector<std::string> args,
                  const std::vector<std::string>& env, const std::string& dataDir = {});

} // namespace bench
