/*
 * Lists the content checks and builds as named tasks and runs such a list in order. ContentChecks
 * and ContentBuilds wrap the real functions in lambdas of one common shape, so RunContentTasks
 * needs to know nothing about what a task does.
 */
#include "authoring/content/content_tasks.h"

#include "authoring/art/art_builder.h"
#include "authoring/content/content_builder.h"
#include "authoring/content/content_checker.h"
#include "authoring/content/heard_check.h"
#include "authoring/tables/check_tables.h"
#include "authoring/tables/table_builder.h"

#include <ostream>

namespace authoring {

std::vector<ContentTask> ContentChecks() {
    return {
        {"songs", [](const std::string& contentDir,
                     std::ostream& report) { return CheckSongContent(contentDir, report); }},
        {"heard", [](const std::string& contentDir,
                     std::ostream& report) { return CheckHeardSteps(contentDir, report); }},
        {"tables",
         [](const std::string& contentDir, std::ostream& report) { return CheckTables(contentDir, report); }},
    };
}

// The song task copies workDir into its lambda, because the returned list outlives this call's
// argument. Options not set there keep their defaults, so audio is rendered.
std::vector<ContentTask> ContentBuilds(const std::string& workDir) {
    return {
        {"songs",
         [workDir](const std::string& contentDir, std::ostream& report) {
             SongBuildOptions options;
             options.contentDir = contentDir;
             options.workDir = workDir + "/songs";
             return BuildSongContent(options, report);
         }},
        // Tables and art read the song catalogue, so they come after the songs.
        {"tables",
         [](const std::string& contentDir, std::ostream& report) { return BuildTables(contentDir, report); }},
        {"art",
         [](const std::string& contentDir, std::ostream& report) { return BuildArt(contentDir, report); }},
    };
}

// A failed task doesn't stop those after it.
bool RunContentTasks(const std::vector<ContentTask>& tasks, const std::string& contentDir,
                     std::ostream& report) {
    bool ok = true;
    for (const ContentTask& task : tasks) {
        report << "== " << task.name << "\n";
        const bool passed = task.run(contentDir, report);
        report << "== " << task.name << ": " << (passed ? "ok" : "FAILED") << "\n";
        // The task has already run at this point, so an earlier failure can't short-circuit it.
        ok = ok && passed;
    }
    return ok;
}

} // namespace authoring
