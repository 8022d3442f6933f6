#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace authoring {

// One named step of `ringstep-author check-content` or `build-content`. Each
// task reads or writes under contentDir, reports to the stream, and answers
// whether it succeeded. New kinds of content add their task to the lists in
// content_tasks.cpp.
struct ContentTask {
    std::string name;
    std::function<bool(const std::string& contentDir, std::ostream& report)> run;
};

std::vector<ContentTask> ContentChecks();

// The build tasks; workDir is their scratch folder.
std::vector<ContentTask> ContentBuilds(const std::string& workDir);

// Runs every task (a failing one does not stop the rest), with a heading per
// task; true when all succeeded.
bool RunContentTasks(const std::vector<ContentTask>& tasks, const std::string& contentDir,
                     std::ostream& report);

} // namespace authoring
