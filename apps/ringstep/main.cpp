/*
 * Takes one run of the game from the command line to its exit code. Folders, settings and services
 * are prepared first; Runtime::Run then takes over and calls StartGame back. Once it returns, the
 * background workers are stopped, and the dump and the report are written. Failures found at that
 * stage turn a zero exit code into 1, while a failing input script puts its own code in place of
 * whatever was there.
 */
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/driver/script_runner.h"
#include "engine/driver/ui_dump.h"
#include "engine/runtime/runtime.h"
#include "services/ads/ad_simulation.h"
#include "services/analytics/analytics_service.h"
#include "services/remote_config/remote_config_service.h"

#include "game/boot/play_watcher.h"
#include "toolkit/save/save_writer.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "command_line.h"
#include "game_start.h"
#include "startup_folders.h"

int main(int argc, char** argv) {
    engine::Application::SetProductName("Ringstep");
    ParseOutcome parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    const LaunchOptions& options = *parsed.options;

    if (!CheckStartupFolders({{"data", options.dataDir, "pass --data-dir DIR or set RINGSTEP_DATA_DIR"},
                              {"log", FolderOf(options.logFile), "pass --log-file FILE"}})) {
        return 1;
    }
    // Two games on one folder would each overwrite the other's progress.
    std::string lockError;
    // The folder must exist before it can be locked. When it cannot be made the lock is not tried,
    // so lockError keeps the reason for the first failure.
    if (!engine::EnsureFolder(options.dataDir, &lockError) ||
        !engine::LockFolderForThisProcess(options.dataDir, &lockError)) {
        std::cerr << "ringstep: --data-dir: " << lockError << "\n";
        return 2;
    }
    // Set only once the lock is held, so a second game refused above does not get as far as
    // setting a log file.
    engine::logging::SetLogFile(options.logFile);
    engine::Application::SetPersistentDataPath(options.dataDir);
    engine::Application::SetContentPath(options.contentDir);
    engine::Application::SetEditor(options.editorMode);
    if (!options.deviceId.empty()) {
        engine::SystemInfo::SetDeviceUniqueIdentifier(options.deviceId);
    }
    if (!options.analyticsConfig.empty() &&
        !services::AnalyticsService::ConfigureFromFile(options.analyticsConfig)) {
        return 2;
    }
    // This folder needs a check of its own, later than the others, because the events path can
    // come from the analytics file read just above.
    if (!CheckStartupFolders({{"analytics", FolderOf(services::AnalyticsService::EventsPath()),
                               "set \"eventsPath\" in the --analytics-config file"}})) {
        return 1;
    }
    if (!options.adsConfig.empty()) {
        std::string error;
        if (!services::AdSimulation::ConfigureFromFile(options.adsConfig, &error)) {
            std::cerr << "ringstep: --ads-config: " << error << "\n";
            return 2;
        }
    }
    services::AdSimulation::SetNoAds(options.noAds);
    // In a window the player closes each ad; headless, ads close by themselves.
    services::AdSimulation::SetInteractive(!options.headless);
    if (!options.remoteConfig.empty()) {
        services::RemoteConfigService::ConfigureSource(options.remoteConfig);
    }
    engine::Debug::Log(std::string("Ringstep ") + engine::Application::version() + ": data in '" +
                       options.dataDir + "', content in '" + options.contentDir + "'");

    engine::RuntimeSettings settings;
    settings.headless = options.headless;
    settings.noRender = options.noRender;
    settings.width = options.width;
    settings.height = options.height;
    settings.frames = options.frames;
    settings.seconds = options.seconds;
    settings.screenshot = options.screenshot;
    settings.audioOut = options.audioOut;
    // StartGame fills this in while Run is going. It is declared out here so that the report can
    // be written after the run.
    engine::Ref<PlayWatcher> watcher;
    std::unique_ptr<engine::InputScriptRunner> script;
    // Run is not given the runner; the object only has to stay alive until its exit code is read
    // below.
    if (!options.driver.inputScript.empty()) {
        script = std::make_unique<engine::InputScriptRunner>(options.driver.actions);
    }
    int exitCode = engine::Runtime::Run(settings, [&] { return StartGame(options, watcher); });
    // Workers must be gone before the network and TLS libraries are torn down at exit.
    const bool isFetchStopped = services::RemoteConfigService::Shutdown(0.5);
    // Ends the thread that StartGame started with SaveWriter::Start.
    Varnel::SaveData::SaveWriter::Stop();
    // WriteDump stands before the exit code test on purpose: the dump is written after a failed
    // run too, and only the change of the code depends on it being zero.
    if (!options.driver.dumpUi.empty() && !engine::UiInspector::WriteDump(options.driver.dumpUi) &&
        exitCode == 0) {
        exitCode = 1;
    }
    // The script's code replaces even a nonzero one left by the run or the dump.
    if (script && script->exitCode() != 0) {
        exitCode = script->exitCode();
    }
    // The watcher may be empty, for example when start-up never reached its creation. Otherwise
    // the report is written whatever the exit code, and a refused play changes only a zero one.
    if (PlayWatcher* playWatcher = watcher.Get()) {
        playWatcher->WriteReport();
        if (playWatcher->isRefused() && exitCode == 0) {
            exitCode = 1;
        }
    }
    if (!isFetchStopped) {
        // A fetch stuck where it cannot be interrupted still uses the TLS library: end the
        // process without running the library teardown under it. Everything of ours is written.
        engine::logging::SetLogFile("");
        // _Exit runs no destructors or exit handlers and is not required to flush streams, so text
        // still buffered could be lost without these calls.
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(exitCode);
    }
    return exitCode;
}
