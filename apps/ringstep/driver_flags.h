#pragma once

#include "engine/driver/input_script.h"

#include <string>
#include <vector>

namespace CLI {
class App;
}

// The flags that drive and inspect a run from outside: an input script and a
// dump of the screen's UI at exit.
struct DriverOptions {
    std::string inputScript; // the file, as given
    std::vector<engine::ScriptAction> actions;
    std::string dumpUi; // written when the run ends; empty: none
};

void AddDriverFlags(CLI::App& app, DriverOptions& options);
// After parsing: reads and checks the script. Prints what is wrong on stderr
// and returns false (exit 2) for a malformed script or an impossible request.
bool ResolveDriverFlags(DriverOptions& options, bool noRender);
