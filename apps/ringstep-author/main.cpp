/*
 * Parses one subcommand and turns its outcome into an exit code: 0 for success, 1 for work that
 * failed, 2 for a request that could not be used. The remote-keys command takes a route of its
 * own, reading a table of rows and regenerating source files from it, and returns before any
 * content task is made. The other two commands share one route: a task list is made for the
 * command, cut down by --only, and run over the content folder with stdout as its output stream.
 */
#include "engine/core/platform.h"

#include "authoring/content/content_tasks.h"
#include "authoring/remote/remote_keys.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

// Keeps the tasks named in only (all when it is empty); false when a name
// matches no task.
bool SelectTasks(std::vector<authoring::ContentTask>& tasks, const std::vector<std::string>& only) {
    if (only.empty()) {
        return true;
    }
    for (const std::string& name : only) {
        // Names are checked before anything is erased, so a misspelt one stops the run with the
        // full list printed instead of quietly running fewer tasks.
        if (std::none_of(tasks.begin(), tasks.end(), [&](const auto& t) { return t.name == name; })) {
            std::cerr << "ringstep-author: no task '" << name << "'; tasks are:";
            for (const auto& t : tasks) {
                std::cerr << " " << t.name;
            }
            std::cerr << "\n";
            return false;
        }
    }
    // What remains keeps the order of the task list, not that of --only: from tasks a, b, c,
    // asking for c and then a leaves a, c. A name given twice changes nothing.
    std::erase_if(tasks,
                  [&](const auto& t) { return std::find(only.begin(), only.end(), t.name) == only.end(); });
    return true;
}

// remote-keys edits the source tree the content belongs to: the folder that
// holds the content folder (the build tree's share/ringstep links to it).
// Fills in the table and the source folder not given; false, with a message,
// when that tree is not there, as beside an installed program.
bool FindRemoteSources(const std::string& contentDir, std::string& rows, std::string& source) {
    // With both paths given the content folder is not looked at, so remote-keys also works when
    // that is empty.
    if (!rows.empty() && !source.empty()) {
        return true;
    }
    std::error_code ec;
    // The link has to be resolved before the parent is taken: /build/share/ringstep linked to
    // /tree/content must give /tree, where the plain parent would be /build/share. An error here
    // yields an empty path, which is refused below like an empty content folder.
    const std::filesystem::path root = contentDir.empty()
                                           ? std::filesystem::path()
                                           : std::filesystem::weakly_canonical(contentDir, ec).parent_path();
    const std::filesystem::path defaultRows = root / "src" / "authoring" / "remote" / "remote_rows.json";
    const std::filesystem::path defaultSource = root / "src" / "game" / "remote";
    // Only a default that is about to be used has to exist; a path the user gave is not checked
    // here. An empty root is refused even when one of the two was given.
    if (root.empty() || (rows.empty() && !std::filesystem::is_regular_file(defaultRows, ec)) ||
        (source.empty() && !std::filesystem::is_directory(defaultSource, ec))) {
        std::cerr << "ringstep-author: remote-keys finds no source tree beside the content folder"
                  << (root.empty() ? std::string() : " ('" + root.string() + "')")
                  << "; pass --rows FILE and --source DIR\n";
        return false;
    }
    // Filled in only after the checks, so a false return leaves both strings as they came.
    if (rows.empty()) {
        rows = defaultRows.string();
    }
    if (source.empty()) {
        source = defaultSource.string();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ringstep content tools", "ringstep-author"};
    app.set_version_flag("--version", std::string("ringstep-author ") + RINGSTEP_VERSION);
    app.require_subcommand(1);
    app.fallthrough(); // --content may follow the command
    engine::Application::SetProductName("Ringstep");
    // The defaults go in before parsing because CLI11 writes to a bound variable only when its
    // option is given.
    std::string contentDir = engine::Application::BundledDataPath();
    std::string workDir = engine::Application::DefaultCacheFolder() + "/content-work";
    std::vector<std::string> only;
    app.add_option(
        "--content", contentDir,
        "content folder (holds songs/ and Resources/; default: share/ringstep beside the program)");
    app.add_option("--only", only, "run only these tasks (e.g. --only tables)");

    CLI::App* build =
        app.add_subcommand("build-content", "regenerate clips, levels, tables and art from their sources");
    build->add_option("--work", workDir, "scratch folder for intermediate files");
    app.add_subcommand("check-content",
                       "validate the committed content; exit 0 only when all of it is valid");
    CLI::App* remoteKeys = app.add_subcommand(
        "remote-keys", "regenerate the remote configuration's records, fields and key list from its table");
    std::string remoteRows;
    std::string remoteSource;
    remoteKeys->add_option("--rows", remoteRows,
                           "the table of remote keys (JSON; default: src/authoring/remote/remote_rows.json "
                           "beside the content folder)");
    remoteKeys->add_option("--source", remoteSource,
                           "the folder of the remote configuration's source files (default: src/game/remote "
                           "beside the content folder)");
    try {
        // CLI11 derives the help and version signals from ParseError, so their handlers must stand
        // before the general one, or --help would end with exit 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "ringstep-author: " << e.what() << "\nRun 'ringstep-author --help' for the commands.\n";
        return 2;
    }

    if (remoteKeys->parsed()) {
        if (!FindRemoteSources(contentDir, remoteRows, remoteSource)) {
            return 2;
        }
        const std::optional<std::vector<RemoteRow>> rows = LoadRemoteRows(remoteRows, std::cerr);
        // A table that did not load gives exit 1 without RegenerateRemoteSources being called.
        return rows && RegenerateRemoteSources(*rows, remoteSource, std::cout) ? 0 : 1;
    }
    // Tested only after remote-keys has had its turn, since that command can run without a content
    // folder.
    if (contentDir.empty()) {
        std::cerr << "ringstep-author: no content beside the program; pass --content DIR\n";
        return 2;
    }
    // Parsing demands exactly one subcommand and remote-keys has returned by now, so anything but
    // build-content is check-content.
    auto tasks = build->parsed() ? authoring::ContentBuilds(workDir) : authoring::ContentChecks();
    if (!SelectTasks(tasks, only)) {
        return 2;
    }
    return authoring::RunContentTasks(tasks, contentDir, std::cout) ? 0 : 1;
}
