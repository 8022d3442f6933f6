#include "command_line.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/core/platform.h"
#include "engine/render/frame_capture.h"

#include "game/level/level_file.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#ifndef RINGSTEP_CONTENT_DIR
#define RINGSTEP_CONTENT_DIR "content"
#endif

namespace {

// Empty when the level's song can be read; otherwise what is wrong with it.
std::string SongFault(const std::string& contentDir, const std::string& clipPath) {
    for (const std::string& extension : engine::kClipExtensions) {
        const std::string file = contentDir + "/Resources/" + clipPath + extension;
        if (!std::filesystem::is_regular_file(file)) {
            continue;
        }
        std::string error;
        if (!engine::ProbeSoundFile(file, &error)) {
            return "its song '" + file + "' cannot be read (" + error + ")";
        }
        return {};
    }
    return "its song '" + clipPath + "' is missing (no .ogg, .wav or .flac of that name under " + contentDir +
           "/Resources)";
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

ParseOutcome ParseCommandLine(int argc, char** argv) {
    LaunchOptions options;
    CLI::App app{"Ringstep: tap the rings in time with the music."};
    app.set_version_flag("--version", std::string("ringstep ") + engine::Application::version());
    long frames = 0;
    double seconds = 0;
    int song = 0;

    app.add_flag("--headless", options.headless, "Run without a window, on the virtual audio device");
    app.add_flag("--no-render", options.noRender,
                 "With --headless: draw nothing (logic only, for benchmarks)");
    auto* framesOpt = app.add_option("--frames", frames, "Run this many frames, then exit 0")
                          ->check(CLI::NonNegativeNumber);
    auto* secondsOpt = app.add_option("--seconds", seconds, "Run this many seconds of game time, then exit 0")
                           ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir,
                   "Save folder (else $RINGSTEP_DATA_DIR, else $XDG_DATA_HOME/ringstep)");
    app.add_option(
        "--device-id", options.deviceId,
        "Device identifier the saves are keyed to (else $RINGSTEP_DEVICE_ID, else this user's id)");
    app.add_option("--content-dir", options.contentDir, "Content folder (default: the built-in content)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--log-file", options.logFile, "Log file (default: <data dir>/logs/ringstep.log)");
    app.add_option("--screenshot", options.screenshot,
                   "Save a PNG of the screen: PATH or PATH@SECONDS, then exit");
    app.add_option("--remote-config", options.remoteConfig,
                   "Remote configuration: an http(s) URL or a JSON file (default: the built-in defaults)");
    app.add_option("--analytics-config", options.analyticsConfig,
                   "Analytics settings file: {\"eventsPath\", \"failing\", \"latencySec\"}")
        ->check(CLI::ExistingFile);
    app.add_option("--ads-config", options.adsConfig, "Simulated ad services settings file (see README)");
    app.add_flag("--no-ads", options.noAds, "Every ad load answers no fill");
    app.add_flag("--editor-mode", options.editorMode, "Editor run: fake ads and test modes");
    auto* songOpt = app.add_option("--song", song, "Play song N (0 to 32), making it the current song")
                        ->check(CLI::Range(0, 32));
    app.add_flag("--hard", options.hard, "Play in hard mode");
    app.add_option("--autoplay", options.autoplay, "Tap every node by itself: perfect, great, miss or random")
        ->check(CLI::IsMember({"perfect", "great", "miss", "random"}));
    app.add_option("--seed", options.seed, "Seed of the random autoplay");
    app.add_option(
        "--report", options.report,
        "Write one JSON object with the play's outcome to FILE when the play ends or the run stops");
    app.add_option("--audio-out", options.audioOut,
                   "With --headless: also write everything the game plays to FILE (WAVE, 48 kHz stereo)");
    app.add_option("--width", options.width, "Window or headless screen width")->check(CLI::Range(64, 8192));
    app.add_option("--height", options.height, "Window or headless screen height")
        ->check(CLI::Range(64, 8192));
    AddDriverFlags(app, options.driver);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "ringstep: " << e.what() << "\nRun 'ringstep --help' for the flags.\n";
        return {std::nullopt, 2};
    }

    if (*songOpt) {
        options.song = song;
    }
    // A file to write at the end must have its folder now, not fail after the run.
    auto hasFolder = [](const char* flag, const std::string& path) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder)) {
            std::cerr << "ringstep: " << flag << ": the folder '" << folder.string() << "' does not exist\n";
            return false;
        }
        return true;
    };
    if (!options.report.empty() && !hasFolder("--report", options.report)) {
        return {std::nullopt, 2};
    }
    if (*framesOpt) {
        options.frames = frames;
    }
    if (*secondsOpt) {
        options.seconds = seconds;
    }
    if (options.noRender && (!options.headless || !options.screenshot.empty())) {
        std::cerr << "ringstep: --no-render needs --headless and no --screenshot\n";
        return {std::nullopt, 2};
    }
    if (!options.audioOut.empty()) {
        if (!options.headless) {
            std::cerr << "ringstep: --audio-out needs --headless (a window plays to the sound card)\n";
            return {std::nullopt, 2};
        }
        if (!hasFolder("--audio-out", options.audioOut)) {
            return {std::nullopt, 2};
        }
    }
    if (!ResolveDriverFlags(options.driver, options.noRender)) {
        return {std::nullopt, 2};
    }
    if (!options.screenshot.empty() && !engine::ParseScreenshotArgument(options.screenshot)) {
        std::cerr << "ringstep: --screenshot: expected PATH or PATH@SECONDS, got '" << options.screenshot
                  << "'\n";
        return {std::nullopt, 2};
    }
    if (!options.remoteConfig.empty()) {
        const std::string& source = options.remoteConfig;
        bool isUrl = source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
        if (!isUrl && !std::filesystem::is_regular_file(source)) {
            std::cerr << "ringstep: --remote-config: '" << source
                      << "' is neither an http(s) URL nor a file\n";
            return {std::nullopt, 2};
        }
    }
    if (options.dataDir.empty()) {
        options.dataDir = FromEnvironment("RINGSTEP_DATA_DIR");
    }
    if (options.dataDir.empty()) {
        options.dataDir = engine::Application::DefaultDataPath();
    }
    if (options.deviceId.empty()) {
        options.deviceId = FromEnvironment("RINGSTEP_DEVICE_ID");
    }
    if (options.contentDir.empty()) {
        options.contentDir = RINGSTEP_CONTENT_DIR;
        if (!std::filesystem::is_directory(options.contentDir)) {
            std::cerr << "ringstep: the content folder '" << options.contentDir
                      << "' is missing; pass --content-dir DIR\n";
            return {std::nullopt, 2};
        }
    }
    if (options.song) {
        const std::string levelPath = "Levels/MusicSong_" + std::to_string(*options.song);
        std::string fault;
        const std::optional<LevelData> level =
            ReadLevelFile(LevelResourceFile(options.contentDir, levelPath), &fault);
        if (level && !level->audioClip.empty()) {
            fault = SongFault(options.contentDir, level->audioClip);
        }
        if (!level || !fault.empty()) {
            std::cerr << "ringstep: --song " << *options.song << ": the level '" << levelPath
                      << "' cannot be played: " << fault << "\n";
            return {std::nullopt, 2};
        }
    }
    if (options.logFile.empty()) {
        options.logFile = options.dataDir + "/logs/ringstep.log";
    }
    return {options, 0};
}
