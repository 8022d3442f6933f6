/*
 * Turns argv into launch options the run can use as they stand, or into an exit code. CLI11 checks
 * each flag by itself; the code after the parse then checks combinations, tries the files the run
 * will read or write, and fills what is still empty from the environment and the platform
 * defaults. A refusal prints its reason on stderr and returns no options with exit code 2. The
 * order counts where one value rests on another: the content folder is settled before the
 * requested song's level is looked up in it.
 */
#include "command_line.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/core/file_io.h"
#include "engine/core/platform.h"
#include "engine/render/frame_capture.h"

#include "game/level/level_file.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

// Empty when the level's song can be read; otherwise what is wrong with it.
std::string SongFault(const std::string& contentDir, const std::string& clipPath) {
    // The first extension with a file decides. If that file cannot be read it is reported as the
    // fault, even when a good one with a later extension lies beside it.
    for (const std::string& extension : engine::kClipExtensions) {
        const std::string file = contentDir + "/Resources/" + clipPath + extension;
        std::error_code ec;
        // The error_code overload keeps a lookup error from throwing; such a path simply counts as
        // having no file.
        if (!std::filesystem::is_regular_file(file, ec)) {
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

// Empty when an output file can be made at path now; otherwise why not. The
// file is tried for real, so a folder the run cannot write is found before the
// run rather than after it.
std::string OutputFault(const std::string& path) {
    if (std::string fault = engine::ReplaceableFileFault(path); !fault.empty()) {
        return fault;
    }
    // The probe is made beside the target, so it tests the right folder while a file already at
    // path keeps its contents. For out/report.json it is out/report.json.tmp, which is gone again
    // before the function returns.
    const std::string probe = path + ".tmp";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot write '" + path + "': " + std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// Empty when path is a regular file that can be read whole; otherwise why not.
std::string InputFault(const std::string& path) {
    std::string error;
    return engine::ReadFileBytes(path, &error) ? std::string() : "'" + path + "': " + error;
}

// An unset variable and one set to nothing both come back empty, so callers need a single empty()
// test before falling back to the next default.
std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// CLI11's own range check prints its bound, which for "0 or more" is a
// 309-digit number; these say what is wanted in words.
std::string NotACount(std::string& text) {
    // CLI11 hands a validator the raw text and takes an empty answer as consent. Parsing stops at
    // the first character that does not fit, so "12x" is caught by ptr != end, "-1" by the sign
    // test, and a number too large for long by ec, as is empty text.
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) {
        return "expected a whole number of frames, 0 or more, not '" + text + "'";
    }
    return {};
}

std::string NotADuration(std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Empty text needs its own test, because strtod then consumes nothing and end already equals
    // the end of the string. Writing !(value >= 0) instead of value < 0 also refuses "nan", which
    // compares false with everything. The finite test refuses "inf" and numbers such as 1e999 that
    // overflow.
    if (text.empty() || end != text.c_str() + text.size() || !(value >= 0) || !std::isfinite(value)) {
        return "expected a number of seconds, 0 or more, not '" + text + "'";
    }
    return {};
}

} // namespace

ParseOutcome ParseCommandLine(int argc, char** argv) {
    LaunchOptions options;
    CLI::App app{"Ringstep: tap the rings in time with the music.", "ringstep"};
    app.set_version_flag("--version", std::string("ringstep ") + engine::Application::version());
    // These plain locals receive the parsed numbers and are copied into the optional fields only
    // when their flag was given. That keeps --frames 0 or --song 0 apart from no flag at all.
    long frames = 0;
    double seconds = 0;
    int song = 0;

    app.add_flag("--headless", options.headless, "Run without a window, on the virtual audio device");
    app.add_flag("--no-render", options.noRender,
                 "With --headless: draw nothing (logic only, for benchmarks)");
    auto* framesOpt = app.add_option("--frames", frames, "Run this many frames, then exit 0")
                          ->check(CLI::Validator(NotACount, "N"));
    auto* secondsOpt = app.add_option("--seconds", seconds, "Run this many seconds of game time, then exit 0")
                           ->check(CLI::Validator(NotADuration, "SECONDS"));
    app.add_option("--data-dir", options.dataDir,
                   "Save folder (else $RINGSTEP_DATA_DIR, else $XDG_DATA_HOME/ringstep)");
    app.add_option(
        "--device-id", options.deviceId,
        "Device identifier the saves are keyed to (else $RINGSTEP_DEVICE_ID, else this user's id)");
    app.add_option("--content-dir", options.contentDir,
                   "Content folder (default: share/ringstep beside the program's bin folder)")
        ->check(CLI::ExistingDirectory);
    app.add_option(
        "--log-file", options.logFile,
        "Log file (default: $XDG_STATE_HOME/ringstep/logs/ringstep.log, else under ~/.local/state)");
    app.add_option("--screenshot", options.screenshot,
                   "Save a PNG of the screen: PATH or PATH@SECONDS, then exit");
    app.add_option("--remote-config", options.remoteConfig,
                   "Remote configuration: an http(s) URL or a JSON file (default: the built-in defaults)");
    app.add_option("--analytics-config", options.analyticsConfig,
                   "Analytics settings file: {\"eventsPath\", \"failing\", \"latencySec\"}")
        ->check(CLI::ExistingFile);
    app.add_option("--ads-config", options.adsConfig, "Simulated ad services settings file (see README)");
    app.add_flag("--no-ads", options.noAds, "Every ad load answers no fill");
    bool offline = false;
    bool online = false;
    auto* offlineOpt = app.add_flag("--offline", offline, "Report the network as unreachable");
    app.add_flag("--online", online, "Report the network as reachable, whatever the interfaces say")
        ->excludes(offlineOpt);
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
    // The driver flags are bound to options.driver here, before the parse fills them;
    // ResolveDriverFlags checks the values afterwards.
    AddDriverFlags(app, options.driver);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        // No options together with code 0 tells main to stop here and report success.
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "ringstep: " << e.what() << "\nRun 'ringstep --help' for the flags.\n";
        return {std::nullopt, 2};
    }

    // The excludes() rule has already refused both flags at once, so online alone tells which was
    // given: --offline stores false, --online stores true. With neither, the field stays empty and
    // the interface check decides.
    if (offline || online) {
        options.online = online;
    }
    if (*songOpt) {
        options.song = song;
    }
    // Files written at the end must be writable now, not found unwritable after the run.
    auto refuse = [](const char* flag, const std::string& fault) {
        // An empty fault is how OutputFault and InputFault say that nothing is wrong, so their
        // answers can be passed straight in. True means the message is printed and the caller only
        // has to return exit 2.
        if (fault.empty()) {
            return false;
        }
        std::cerr << "ringstep: " << flag << ": " << fault << "\n";
        return true;
    };
    if (!options.report.empty() && refuse("--report", OutputFault(options.report))) {
        return {std::nullopt, 2};
    }
    if (*secondsOpt && !std::isfinite(seconds)) {
        std::cerr << "ringstep: --seconds: expected a finite number of seconds\n";
        return {std::nullopt, 2};
    }
    if (*framesOpt) {
        options.frames = frames;
    }
    if (*secondsOpt) {
        options.seconds = seconds;
    }
    // A window has to be drawn and a screenshot needs a drawn frame, so neither can go with
    // --no-render.
    if (options.noRender && (!options.headless || !options.screenshot.empty())) {
        std::cerr << "ringstep: --no-render needs --headless and no --screenshot\n";
        return {std::nullopt, 2};
    }
    if (!options.audioOut.empty()) {
        if (!options.headless) {
            std::cerr << "ringstep: --audio-out needs --headless (a window plays to the sound card)\n";
            return {std::nullopt, 2};
        }
        // Tried only once --headless is certain, so a refused combination of flags leaves no trace
        // on disk.
        if (refuse("--audio-out", OutputFault(options.audioOut))) {
            return {std::nullopt, 2};
        }
    }
    if (!ResolveDriverFlags(options.driver, options.noRender)) {
        return {std::nullopt, 2};
    }
    // Only the form of the argument is checked; the text itself is kept as typed and passed on to
    // the runtime settings.
    if (!options.screenshot.empty() && !engine::ParseScreenshotArgument(options.screenshot)) {
        std::cerr << "ringstep: --screenshot: expected PATH or PATH@SECONDS, got '" << options.screenshot
                  << "'\n";
        return {std::nullopt, 2};
    }
    if (!options.remoteConfig.empty()) {
        const std::string& source = options.remoteConfig;
        bool isUrl = source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
        std::error_code ec;
        if (!isUrl && !std::filesystem::is_regular_file(source, ec)) {
            std::cerr << "ringstep: --remote-config: '" << source
                      << "' is neither an http(s) URL nor a file\n";
            return {std::nullopt, 2};
        }
        if (!isUrl && refuse("--remote-config", InputFault(source))) {
            return {std::nullopt, 2};
        }
    }
    // The ExistingFile check on the flag only showed that the file is there; this shows that it
    // can also be read.
    if (!options.analyticsConfig.empty() &&
        refuse("--analytics-config", InputFault(options.analyticsConfig))) {
        return {std::nullopt, 2};
    }
    // The flag wins over the environment and the environment over the platform default, because
    // each step acts only while the value is still empty.
    if (options.dataDir.empty()) {
        options.dataDir = FromEnvironment("RINGSTEP_DATA_DIR");
    }
    if (options.dataDir.empty()) {
        options.dataDir = engine::Application::DefaultDataPath();
    }
    // This may stay empty. In that case main sets no identifier and the per-user one remains in
    // force.
    if (options.deviceId.empty()) {
        options.deviceId = FromEnvironment("RINGSTEP_DEVICE_ID");
    }
    // The ExistingDirectory check covers only a folder given by flag, so an absent default has to
    // be refused here.
    if (options.contentDir.empty()) {
        options.contentDir = engine::Application::BundledDataPath();
        if (options.contentDir.empty()) {
            std::cerr << "ringstep: no content beside the program (share/ringstep next to its bin folder); "
                         "pass --content-dir DIR\n";
            return {std::nullopt, 2};
        }
    }
    if (options.song) {
        // For --song 7 this is Levels/MusicSong_7, looked up in the content folder settled just
        // above.
        const std::string levelPath = "Levels/MusicSong_" + std::to_string(*options.song);
        std::string fault;
        const std::optional<LevelData> level =
            ReadLevelFile(LevelResourceFile(options.contentDir, levelPath), &fault);
        // The song is probed only when the level was read and names a clip. A level that names
        // none passes, as there is no file to look for.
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
        options.logFile = engine::Application::DefaultLogFolder() + "/ringstep.log";
    } else {
        // The log is appended to: a missing or regular file, never a FIFO or device that would block.
        std::error_code ec;
        // symlink_status does not follow links, so a link is refused below even when it points to
        // a regular file. A missing file may set ec as well, which is why an error counts only
        // when the type is something other than not_found.
        const auto type = std::filesystem::symlink_status(options.logFile, ec).type();
        if (ec && type != std::filesystem::file_type::not_found) {
            std::cerr << "ringstep: --log-file: '" << options.logFile << "': " << ec.message() << "\n";
            return {std::nullopt, 2};
        }
        if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
            std::cerr << "ringstep: --log-file: '" << options.logFile << "' is not a regular file\n";
            return {std::nullopt, 2};
        }
    }
    return {options, 0};
}
