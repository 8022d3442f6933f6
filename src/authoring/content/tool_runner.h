#pragma once

#include <string>
#include <vector>

namespace authoring {

// Runs a pipeline tool (abc2midi, fluidsynth) directly, without a shell, so
// no file name can change what is run. Its output goes to logPath (appended;
// /dev/null when empty). Returns the tool's exit status, or -1 when it could
// not be started or was killed.
int RunTool(const std::vector<std::string>& argv, const std::string& logPath = {});

// Whether an executable of that name is on PATH.
bool ToolAvailable(const std::string& name);

} // namespace authoring
