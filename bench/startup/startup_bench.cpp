// Cold starts of the game, measured from outside, each in a fresh data folder
// (so every run is a first launch, consent and first-run picker included):
//   first frame   process start to the end of the splash's first frame (a one-frame run, exit included)
//   home          process start to the home screen showing (a script that quits there)
//   countdown     with --song N, straight to the play: process start to the end of the first
//                 frame that shows the countdown, and the longest gap between two frames
//                 until then (both from the game's own log line of that frame)
// A first launch is below the start-up interstitial's level gate, so the splash does not wait for
// one; the "no splash ad" rows time the road with the start-up ad turned off, for comparison.
// each headless (virtual clock: the 2 s bar runs as fast as the machine allows)
// and in a window (real time: the X display when there is one, else SDL's dummy
// video), with ads off and with the default ad simulation.
// Usage: bench_startup [--ringstep PATH] [--runs N] [--song N] [--play-only]

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "bench/common/game_process.h"

namespace {

constexpr double kFirstFrameAimSec = 0.3;
constexpr double kHomeAimSec = 2.5;
constexpr double kCountdownAimSec = 0.4;
constexpr double kLoadGapAimSec = 0.05;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct CountdownTimes {
    double afterStartSec = 0.0;
    double longestGapSec = 0.0;
};

// From the game's line of the countdown's first frame, timed by its monotonic
// clock reading from the moment this process started the game.
std::optional<CountdownTimes> CountdownFrame(const bench::RunResult& run) {
    static const std::regex line(R"(first frame with the countdown: .*longest gap between frames until then )"
                                 R"(([0-9.]+) ms.*\(monotonic clock ([0-9.]+) s\))");
    std::smatch match;
    if (!std::regex_search(run.log, match, line))
        return std::nullopt;
    return CountdownTimes{std::stod(match[2].str()) - run.startMonotonicSec,
                          std::stod(match[1].str()) / 1000.0};
}

} // namespace

int main(int argc, char** argv) {
    std::string binary = RINGSTEP_BINARY;
    int runs = 3;
    std::string song = "1";
    bool isPlayOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ringstep" && i + 1 < argc) {
            binary = argv[++i];
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--play-only") {
            isPlayOnly = true;
        } else if (arg == "--song" && i + 1 < argc) {
            song = argv[++i];
        } else {
            std::cerr << "usage: bench_startup [--ringstep PATH] [--runs N] [--song N] [--play-only]\n";
            return 2;
        }
    }
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / fmt::format("ringstep-bench-home-{}.txt", ::getpid());
    std::ofstream(script) << "wait HomeMenu 30\nat +0 quit\n";
    const std::filesystem::path toCountdown =
        std::filesystem::temp_directory_path() / fmt::format("ringstep-bench-countdown-{}.txt", ::getpid());
    std::ofstream(toCountdown) << "wait CountDownPopup 30\nat +0 quit\n";
    // This source turns the start-up ad off: the road without any ad rule, beside the default one.
    const std::filesystem::path noSplashAd =
        std::filesystem::temp_directory_path() / fmt::format("ringstep-bench-remote-{}.json", ::getpid());
    std::ofstream(noSplashAd) << R"({"ApiInfor": {"ShowInterSplash": 0, "ShowAppOpenSplash": false}})";
    std::vector<std::string> windowEnv{"SDL_AUDIODRIVER=dummy"};
    if (std::getenv("DISPLAY") == nullptr) {
        windowEnv.push_back("SDL_VIDEODRIVER=dummy");
    }

    struct Mode {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    const Mode modes[] = {{"headless", {"--headless"}, {}}, {"window", {}, windowEnv}};
    const std::pair<const char*, std::vector<std::string>> adSettings[] = {
        {"ads off", {"--no-ads"}},
        {"ads simulated", {}},
        {"no splash ad", {"--remote-config", noSplashAd.string()}}};
    bool isAllFine = true;
    if (!isPlayOnly)
        fmt::print("{:<10} {:<14} {:>16} {:>12}\n", "mode", "ads", "first frame (ms)", "home (s)");
    for (const Mode& mode : modes) {
        if (isPlayOnly)
            break;
        for (const auto& [adsName, adsArgs] : adSettings) {
            std::vector<double> firstFrame;
            std::vector<double> home;
            for (int run = 0; run < runs; ++run) {
                std::vector<std::string> args = mode.args;
                args.insert(args.end(), adsArgs.begin(), adsArgs.end());
                args.insert(args.end(), {"--device-id", "bench-device"});
                std::vector<std::string> oneFrame = args;
                oneFrame.insert(oneFrame.end(), {"--frames", "1"});
                const bench::RunResult first = bench::RunGame(binary, oneFrame, mode.env);
                std::vector<std::string> toHome = args;
                toHome.insert(toHome.end(), {"--input-script", script.string()});
                const bench::RunResult reached = bench::RunGame(binary, toHome, mode.env);
                if (first.exitCode != 0 || reached.exitCode != 0) {
                    std::cerr << fmt::format("bench_startup: {} / {}: the game exited {} and {}\n", mode.name,
                                             adsName, first.exitCode, reached.exitCode);
                    isAllFine = false;
                    continue;
                }
                firstFrame.push_back(first.wallSec);
                home.push_back(reached.wallSec);
            }
            const double firstSec = Median(firstFrame);
            const double homeSec = Median(home);
            fmt::print("{:<10} {:<14} {:>16.0f} {:>12.2f}   (aims: {:.0f} ms, {:.1f} s; {})\n", mode.name,
                       adsName, firstSec * 1000.0, homeSec, kFirstFrameAimSec * 1000.0, kHomeAimSec,
                       firstSec <= kFirstFrameAimSec && homeSec <= kHomeAimSec ? "met" : "missed");
        }
    }

    fmt::print("\nstraight to a play (--song {}), ads simulated:\n", song);
    fmt::print("{:<10} {:>16} {:>20}\n", "mode", "countdown (ms)", "longest gap (ms)");
    const Mode playModes[] = {{"headless", {"--headless"}, {}}, {"window", {}, windowEnv}};
    for (const Mode& mode : playModes) {
        std::vector<double> countdown;
        std::vector<double> gaps;
        for (int run = 0; run < runs; ++run) {
            std::vector<std::string> args = mode.args;
            args.insert(args.end(), {"--song", song, "--autoplay", "perfect", "--device-id", "bench-device",
                                     "--input-script", toCountdown.string()});
            const bench::RunResult played = bench::RunGame(binary, args, mode.env);
            const std::optional<CountdownTimes> times = CountdownFrame(played);
            if (played.exitCode != 0 || !times) {
                std::cerr << fmt::format("bench_startup: {} play: the game exited {}{}\n", mode.name,
                                         played.exitCode,
                                         times ? "" : " without a countdown frame in its log");
                isAllFine = false;
                continue;
            }
            countdown.push_back(times->afterStartSec);
            gaps.push_back(times->longestGapSec);
        }
        const double countdownSec = Median(countdown);
        const double gapSec = Median(gaps);
        fmt::print("{:<10} {:>16.0f} {:>20.1f}   (aims: {:.0f} ms, {:.0f} ms; {}; runs:", mode.name,
                   countdownSec * 1000.0, gapSec * 1000.0, kCountdownAimSec * 1000.0, kLoadGapAimSec * 1000.0,
                   countdownSec <= kCountdownAimSec && gapSec <= kLoadGapAimSec ? "met" : "missed");
        for (std::size_t i = 0; i < countdown.size(); ++i)
            fmt::print(" {:.0f}/{:.0f}", countdown[i] * 1000.0, gaps[i] * 1000.0);
        fmt::print(")\n");
    }
    std::filesystem::remove(script);
    std::filesystem::remove(toCountdown);
    std::filesystem::remove(noSplashAd);
    return isAllFine ? 0 : 1;
}
