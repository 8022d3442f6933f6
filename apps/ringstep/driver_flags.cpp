/*
 * Adds the flags that script a run and dump its UI, and checks their values once parsing is over.
 * AddDriverFlags ties the flags to the fields of a DriverOptions, so that object must stay alive
 * through the parse and then go to ResolveDriverFlags. This second step turns the script file into
 * the list of actions to play.
 */
#include "driver_flags.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

void AddDriverFlags(CLI::App& app, DriverOptions& options) {
    app.add_option("--input-script", options.inputScript,
                   "Drive the run from a script of taps, keys, clicks, waits, screenshots and dumps")
        ->check(CLI::ExistingFile);
    app.add_option("--dump-ui", options.dumpUi,
                   "Write what is on screen (screens, buttons, texts) as JSON at exit");
}

bool ResolveDriverFlags(DriverOptions& options, bool noRender) {
    if (!options.dumpUi.empty()) {
        const std::filesystem::path folder = std::filesystem::path(options.dumpUi).parent_path();
        // A bare file name has an empty parent, meaning the current folder, so there is nothing to
        // look up.
        if (!folder.empty() && !std::filesystem::is_directory(folder)) {
            std::cerr << "ringstep: --dump-ui: the folder '" << folder.string() << "' does not exist\n";
            return false;
        }
    }
    if (options.inputScript.empty()) {
        return true;
    }
    engine::ScriptParseResult parsed = engine::ReadInputScript(options.inputScript);
    if (!parsed.error.empty()) {
        std::cerr << "ringstep: --input-script " << options.inputScript << ": " << parsed.error << "\n";
        return false;
    }
    // The whole script is checked before its actions are stored, so a refused one leaves
    // options.actions as it was.
    for (const engine::ScriptAction& action : parsed.actions) {
        if (noRender && action.verb == "screenshot") {
            std::cerr << "ringstep: --input-script " << options.inputScript << ": line " << action.line
                      << ": a screenshot needs drawing; drop --no-render\n";
            return false;
        }
    }
    options.actions = std::move(parsed.actions);
    return true;
}
