// Runs the game on input scripts and prints:
//   start to home   wall time from the process start until the home screen
//                   shows (the script quits at once then; the exit is counted
//                   too, so this is an upper bound), headless and in a window
//   list scrolling  frame work median and 99th percentile over a run that
//                   opens the song list and scrolls it down and up for 6 s,
//                   in a window (the X display when there is one), for a
//                   returning player (a first run takes the data folder
//                   through the picks beforehand)
// Usage: bench_menus [--ringstep PATH] [--runs N]

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    int exitCode = -1;
    double wallSec = 0.0;
    std::string log;
};

std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

// With firstRunScript, the data folder is first taken through that script
// headless, and only the second run is measured.
Run RunGame(const std::string& binary, const std::string& script, const std::string& flags,
            const char* firstRunScript = nullptr) {
    const fs::path folder = fs::temp_directory_path() / fmt::format("ringstep-menus-bench-{}", ::getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (firstRunScript != nullptr) {
        const std::string first = fmt::format(
            "{} --headless --no-render --data-dir {} --device-id bench --log-file {} --input-script {} "
            "> /dev/null 2>&1",
            Quote(binary), Quote((folder / "data").string()), Quote((folder / "first.log").string()),
            Quote(firstRunScript));
        if (std::system(first.c_str()) != 0) {
            Run failed;
            failed.exitCode = -2;
            fs::remove_all(folder);
            return failed;
        }
    }
    const std::string scriptPath = (folder / "run.script").string();
    std::ofstream(scriptPath) << script;
    const std::string logPath = (folder / "ringstep.log").string();
    const std::string command = fmt::format(
        "{} {} --data-dir {} --device-id bench --log-file {} --input-script {} > /dev/null 2>&1",
        Quote(binary), flags, Quote((folder / "data").string()), Quote(logPath), Quote(scriptPath));
    Run run;
    const auto start = std::chrono::steady_clock::now();
    run.exitCode = std::system(command.c_str());
    run.wallSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    run.log = text.str();
    fs::remove_all(folder);
    return run;
}

std::string WindowFlags() {
    // A real window on the X display when there is one; else SDL's dummy video.
    return std::getenv("DISPLAY") != nullptr ? "" : "--headless";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string binary = RINGSTEP_BINARY;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--ringstep")
            binary = argv[i + 1];
        else if (flag == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string toHome = "wait HomeMenu 15\nat +0 quit\n";
    for (const auto& [name, flags] : {std::pair<std::string, std::string>{"headless", "--headless"},
                                      std::pair<std::string, std::string>{"window", WindowFlags()}}) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const Run run = RunGame(binary, toHome, flags);
            if (run.exitCode != 0) {
                std::cerr << name << ": the run failed (exit " << run.exitCode << ")\n";
                return 1;
            }
            times.push_back(run.wallSec);
        }
        std::cout << fmt::format("start to home ({}): median {:.0f} ms over {} runs (aim: under 500 ms)\n",
                                 name, Median(times) * 1000.0, runs);
    }

    std::string scroll = "wait HomeMenu 15\nat +2 click PlayBtn\nwait SelectSongPopup 5\nat +0.6 quit\n";
    scroll.resize(scroll.size() - std::string("at +0.6 quit\n").size());
    for (int i = 0; i < 60; ++i)
        scroll += fmt::format("at +0.05 scroll 540 1200 {}\n", i < 30 ? -5 : 5);
    scroll += "at +0.05 quit\n";
    // No ads and a network that answers: in a window a start-up ad waits for
    // its close button, and the no-internet panel would cover the list.
    const Run run = RunGame(binary, scroll, WindowFlags() + " --no-ads --online", FIRST_RUN_SCRIPT);
    const std::regex frames(
        R"(Runtime: (\d+) frames; frame work median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms)"
        R"(; without the present median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms)"
        R"(; main-thread CPU without the present median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms)");
    std::smatch match;
    if (run.exitCode != 0 || !std::regex_search(run.log, match, frames)) {
        std::cerr << "list scrolling: the run failed (exit " << run.exitCode << ")\n";
        return 1;
    }
    std::cout << fmt::format(
        "list scrolling (window): {} frames; frame work with the present median {} ms, "
        "p99 {} ms; without the present median {} ms, p99 {} ms; main-thread CPU median "
        "{} ms, p99 {} ms (aim: p99 under 8 ms; the run's boot frames are counted too)\n",
        match[1].str(), match[2].str(), match[3].str(), match[4].str(), match[5].str(), match[6].str(),
        match[7].str());
    return 0;
}
