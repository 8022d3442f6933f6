// Cold starts of the game, measured from outside, each in a fresh data folder
// (so every run is a first launch, consent and first-run picker included):
//   first frame   process start to the end of the splash's first frame (a one-frame run, exit included)
//   home          process start to the home screen showing (a script that quits there)
// A first launch is below the start-up interstitial's level gate, so the splash does not wait for
// one; the "no splash ad" rows time the road with the start-up ad turned off, for comparison.
// each headless (virtual clock: the 2 s bar runs as fast as the machine allows)
// and in a window (real time: the X display when there is one, else SDL's dummy
// video), with ads off and with the default ad simulation.
// Usage: bench_startup [--ringstep PATH] [--runs N]

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/common/game_process.h"

namespace {

constexpr double kFirstFrameAimSec = 0.3;
constexpr double kHomeAimSec = 2.5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string binary = RINGSTEP_BINARY;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ringstep" && i + 1 < argc) {
            binary = argv[++i];
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: bench_startup [--ringstep PATH] [--runs N]\n";
            return 2;
        }
    }
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / fmt::format("ringstep-bench-home-{}.txt", ::getpid());
    std::ofstream(script) << "wait HomeMenu 30\nat +0 quit\n";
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
    fmt::print("{:<10} {:<14} {:>16} {:>12}\n", "mode", "ads", "first frame (ms)", "home (s)");
    for (const Mode& mode : modes) {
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
    std::filesystem::remove(script);
    std::filesystem::remove(noSplashAd);
    return isAllFine ? 0 : 1;
}
