// Cold starts of the game, measured from outside, each in a fresh data folder
// (so every run is a first launch, consent and first-run picker included):
//   first frame   process start to the end of the splash's first frame (a one-frame run, exit included)
//   home          process start to the home screen showing (a script that quits there)
//   countdown     with --song N, straight to the play: process start to the end of the first
//                 frame that shows the countdown, and the longest gap between two frames
//                 until then (both from the game's own log line of that frame)
//   menus         a returning player's road: home, the song list, a song's play button; from the
//                 tap to the countdown's first frame, the longest gap between frames in that
//                 stretch (the tap's own frame included), and the longest gap of the whole run
// A first launch is below the start-up interstitial's level gate, so the splash does not wait for
// one; the "no splash ad" rows time the road with the start-up ad turned off, for comparison.
// each headless (virtual clock: the 2 s bar runs as fast as the machine allows)
// and in a window (real time: the X display when there is one, else SDL's dummy
// video), with ads off and with the default ad simulation.
// Usage: bench_startup [--ringstep PATH] [--runs N] [--song N] [--play-only]
// (--play-only: just the two roads to a play)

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

struct MenuRoadTimes {
    double tapToCountdownSec = 0.0;
    double longestGapSinceTapSec = 0.0;
    double longestGapSec = 0.0;
};

// From the game's lines of the play's request (the tap) and of the countdown's first frame.
std::optional<MenuRoadTimes> MenuRoad(const bench::RunResult& run) {
    static const std::regex request(
        R"(first frame with the request for a play: .*\(monotonic clock ([0-9.]+) s\))");
    static const std::regex countdown(
        R"(first frame with the countdown: .*until then ([0-9.]+) ms, before frame [0-9]+; since the )"
        R"(frame with the request for a play \(frame [0-9]+\), ([0-9.]+) ms \(monotonic clock ([0-9.]+) s\))");
    std::smatch asked;
    std::smatch shown;
    if (!std::regex_search(run.log, asked, request) || !std::regex_search(run.log, shown, countdown))
        return std::nullopt;
    return MenuRoadTimes{std::stod(shown[3].str()) - std::stod(asked[1].str()),
                         std::stod(shown[2].str()) / 1000.0, std::stod(shown[1].str()) / 1000.0};
}

// A first start that takes the first-run road into a play, leaving a returning player behind.
constexpr const char* kFirstRunScript = R"(wait-log "Scene Home is loading" 30
wait SelectMusicCategoryPopup 15
at +4 click Category0
at +0.3 click ContinueBtn
wait SelectSongFirstPlay 5
at +1 click Canvas/Popup/SelectSongFirstPlay/Content/FirstSong1/PlayButton
wait GamePlayMenu 30
at +0 quit
)";

// Home, the song list, the third song's play button, as a player paces it.
constexpr const char* kMenuPlayScript = R"(wait HomeMenu 30
at +3 click PlayBtn
wait SelectSongPopup 10
at +1.5 click Canvas/Popup/SelectSongPopup/Content/ScrollView/Content/ItemSelectSong[2]/PlayButton
wait GamePlayMenu 30
wait-log "first frame with the countdown" 15
at +0.2 quit
)";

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

    fmt::print("\nfrom the menus as a returning player (home, song list, third song), ads simulated:\n");
    fmt::print("{:<10} {:>22} {:>24} {:>20}\n", "mode", "tap to countdown (ms)", "longest gap since (ms)",
               "whole run gap (ms)");
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::filesystem::path firstRun = temp / fmt::format("ringstep-bench-first-run-{}.txt", ::getpid());
    std::ofstream(firstRun) << kFirstRunScript;
    const std::filesystem::path menuPlay = temp / fmt::format("ringstep-bench-menu-play-{}.txt", ::getpid());
    std::ofstream(menuPlay) << kMenuPlayScript;
    const std::filesystem::path returning = temp / fmt::format("ringstep-bench-returning-{}", ::getpid());
    const std::filesystem::path eachRun = temp / fmt::format("ringstep-bench-menu-run-{}", ::getpid());
    std::filesystem::remove_all(returning);
    const bench::RunResult made = bench::RunGame(
        binary, {"--headless", "--device-id", "bench-device", "--input-script", firstRun.string()}, {},
        returning.string());
    if (made.exitCode != 0) {
        std::cerr << fmt::format("bench_startup: the first run exited {}\n", made.exitCode);
        isAllFine = false;
    }
    for (const Mode& mode : playModes) {
        if (made.exitCode != 0)
            break;
        std::vector<double> tapToCountdown;
        std::vector<double> gapsSinceTap;
        std::vector<double> gaps;
        for (int run = 0; run < runs; ++run) {
            std::filesystem::remove_all(eachRun);
            std::filesystem::copy(returning, eachRun, std::filesystem::copy_options::recursive);
            std::vector<std::string> args = mode.args;
            args.insert(args.end(), {"--device-id", "bench-device", "--input-script", menuPlay.string()});
            const bench::RunResult played = bench::RunGame(binary, args, mode.env, eachRun.string());
            const std::optional<MenuRoadTimes> times = MenuRoad(played);
            if (played.exitCode != 0 || !times) {
                std::cerr << fmt::format("bench_startup: {} menu play: the game exited {}{}\n", mode.name,
                                         played.exitCode,
                                         times ? "" : " without its request and countdown lines");
                isAllFine = false;
                continue;
            }
            tapToCountdown.push_back(times->tapToCountdownSec);
            gapsSinceTap.push_back(times->longestGapSinceTapSec);
            gaps.push_back(times->longestGapSec);
        }
        const double gapSinceTapSec = Median(gapsSinceTap);
        fmt::print("{:<10} {:>22.0f} {:>24.1f} {:>20.1f}   (aim: {:.0f} ms since the tap; {}; runs:",
                   mode.name, Median(tapToCountdown) * 1000.0, gapSinceTapSec * 1000.0, Median(gaps) * 1000.0,
                   kLoadGapAimSec * 1000.0, gapSinceTapSec <= kLoadGapAimSec ? "met" : "missed");
        for (std::size_t i = 0; i < tapToCountdown.size(); ++i)
            fmt::print(" {:.0f}/{:.0f}/{:.0f}", tapToCountdown[i] * 1000.0, gapsSinceTap[i] * 1000.0,
                       gaps[i] * 1000.0);
        fmt::print(")\n");
    }
    std::filesystem::remove_all(returning);
    std::filesystem::remove_all(eachRun);
    std::filesystem::remove(firstRun);
    std::filesystem::remove(menuPlay);
    std::filesystem::remove(script);
    std::filesystem::remove(toCountdown);
    std::filesystem::remove(noSplashAd);
    return isAllFine ? 0 : 1;
}
