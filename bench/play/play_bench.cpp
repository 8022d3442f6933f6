// Plays the longest song with the perfect autoplay in several ways and prints
// what each costs:
//   logic only     headless, nothing drawn: song seconds per wall second, peak memory
//   software draw  headless, every frame drawn in software at 540x960
//   real time      a window (the X display when there is one, else SDL's dummy video
//                  and then an Xvfb server of its own, drawn by the GL driver) with
//                  SDL's dummy audio: frame time with and without the driver's present,
//                  the longest frame, peak memory, and the largest gap between the song
//                  as heard and the level clock over the whole song
// Usage: bench_play [--quick | --window-only] [--ringstep PATH] [--song N]
//   --quick: logic only; --window-only: only the real-time window run

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/game_process.h"
#include "bench/common/virtual_display.h"

namespace {

using bench::RunGame;
using bench::RunResult;

std::optional<double> LoggedNumber(const std::string& log, const std::string& pattern) {
    std::smatch match;
    if (std::regex_search(log, match, std::regex(pattern))) {
        return std::stod(match[1].str());
    }
    return std::nullopt;
}

bool Check(const RunResult& run, const char* what) {
    if (run.exitCode == 0 && run.report.is_object()) {
        return true;
    }
    std::cerr << "bench_play: the " << what << " run failed (exit " << run.exitCode << ")\n";
    return false;
}

double SongSeconds(const RunResult& run) {
    return run.report.value("songSeconds", 0.0);
}

} // namespace

int main(int argc, char** argv) {
    std::string binary = RINGSTEP_BINARY;
    std::string song = "1"; // the longest song, 109.9 s
    bool quick = false;
    bool windowOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") {
            quick = true;
        } else if (arg == "--window-only") {
            windowOnly = true;
        } else if (arg == "--ringstep" && i + 1 < argc) {
            binary = argv[++i];
        } else if (arg == "--song" && i + 1 < argc) {
            song = argv[++i];
        } else {
            std::cerr << "usage: bench_play [--quick | --window-only] [--ringstep PATH] [--song N]\n";
            return 2;
        }
    }
    const std::vector<std::string> play = {"--song", song, "--autoplay", "perfect"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = play;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };

    std::cout << "song " << song << ", perfect autoplay\n";
    std::vector<double> walls;
    long peakKb = 0;
    double songSec = 0.0;
    // The window-only run still needs one headless play for the song's length.
    const int logicRuns = windowOnly ? 1 : 5;
    for (int i = 0; i < logicRuns; ++i) {
        const RunResult run = RunGame(binary, with({"--headless", "--no-render"}), {});
        if (!Check(run, "logic-only")) {
            return 1;
        }
        walls.push_back(run.wallSec);
        peakKb = std::max(peakKb, run.peakKb);
        songSec = SongSeconds(run);
    }
    if (!windowOnly) {
        std::sort(walls.begin(), walls.end());
        const double wall = walls[walls.size() / 2];
        std::cout << fmt::format(
            "logic only     {:6.1f} s of song in {:.2f} s (median of 5 runs, whole process): "
            "{:.0f}x real time; peak memory {:.1f} MB\n",
            songSec, wall, songSec / wall, static_cast<double>(peakKb) / 1024.0);
        if (quick) {
            return 0;
        }

        const RunResult drawn =
            RunGame(binary, with({"--headless", "--width", "540", "--height", "960"}), {});
        if (!Check(drawn, "software-drawn")) {
            return 1;
        }
        std::cout << fmt::format(
            "software draw  {:6.1f} s of song in {:.1f} s at 540x960: {:.2f}x real time; "
            "peak memory {:.1f} MB\n",
            SongSeconds(drawn), drawn.wallSec, SongSeconds(drawn) / drawn.wallSec,
            static_cast<double>(drawn.peakKb) / 1024.0);
    }

    // A window run does not end by itself: give it the song, the countdown and
    // the first-run tutorial's stop, and a margin.
    const std::string seconds = fmt::format("{:.0f}", songSec + 15.0);
    auto realTime = [&](const std::string& where, const std::vector<std::string>& env) {
        const RunResult live =
            RunGame(binary, with({"--seconds", seconds, "--width", "540", "--height", "960"}), env);
        if (!Check(live, "real-time")) {
            return false;
        }
        const auto median = LoggedNumber(live.log, R"(frame work median ([0-9.]+) ms)");
        const auto p99 =
            LoggedNumber(live.log, R"(frame work median [0-9.]+ ms, 99th percentile ([0-9.]+) ms)");
        const auto workMedian = LoggedNumber(live.log, R"(without the present median ([0-9.]+) ms)");
        const auto workP99 =
            LoggedNumber(live.log, R"(without the present median [0-9.]+ ms, 99th percentile ([0-9.]+) ms)");
        const auto cpuMedian =
            LoggedNumber(live.log, R"(main-thread CPU without the present median ([0-9.]+) ms)");
        const auto cpuP99 = LoggedNumber(
            live.log,
            R"(main-thread CPU without the present median [0-9.]+ ms, 99th percentile ([0-9.]+) ms)");
        const auto longest = LoggedNumber(live.log, R"(longest frame ([0-9.]+) ms)");
        auto shown = [](std::optional<double> value) { return value ? fmt::format("{:.2f}", *value) : "?"; };
        const auto gap = LoggedNumber(
            live.log, R"(largest gap between the song's audio and the level clock: ([0-9.]+) ms)");
        std::cout << fmt::format(
            "real time      window at 540x960 ({}), dummy audio: frame median {} ms, "
            "99th percentile {} ms; main-thread work without the present median {} ms, 99th percentile {} "
            "ms (processor time: median {} ms, 99th percentile {} ms); longest frame {} ms; largest "
            "song-to-clock gap {} ms; result {}; peak memory {:.1f} MB\n",
            where, shown(median), shown(p99), shown(workMedian), shown(workP99), shown(cpuMedian),
            shown(cpuP99), shown(longest), gap ? fmt::format("{:.1f}", *gap) : "? (the play did not end)",
            live.report.value("result", "?"), static_cast<double>(live.peakKb) / 1024.0);
        return true;
    };
    if (std::getenv("DISPLAY") != nullptr) {
        return realTime("X display", {"SDL_AUDIODRIVER=dummy"}) ? 0 : 1;
    }
    if (!realTime("SDL dummy video", {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"})) {
        return 1;
    }
    // Without a display, the window again in an X server of our own, drawn by
    // the GL driver as on a desktop; the peak is the game's alone.
    const bench::VirtualDisplay display;
    if (display.environment().empty()) {
        std::cout << "real time      window in Xvfb: skipped (Xvfb is not installed or did not start)\n";
        return 0;
    }
    return realTime("Xvfb, GL", {"SDL_AUDIODRIVER=dummy", display.environment()}) ? 0 : 1;
}
