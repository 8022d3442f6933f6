/*
 * Clears the stored keys from disk by deleting the regular ".dat" files at the top level of the
 * data folder.
 */
#include "toolkit/save/save_game_manager.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"

#include "toolkit/save/save_writer.h"

#include <filesystem>
#include <system_error>

namespace Varnel::SaveData {

void SaveGameManager::DeleteAllSave() {
    namespace fs = std::filesystem;
    // A waiting write would bring a deleted file back.
    SaveWriter::Flush();
    const fs::path folder = engine::Application::persistentDataPath();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return;
    }
    // The error_code forms report a listing failure through ec instead of throwing, and the check
    // after the loop logs it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        // Only the last extension counts, so "a.dat.bad" and "a.dat.tmp" are kept.
        if (!entry.is_regular_file(typeError) || entry.path().extension() != ".dat") {
            continue;
        }
        std::error_code removeError;
        // A false result without an error means the file was already gone, which is not logged.
        // One failed delete does not stop the others.
        if (!fs::remove(entry.path(), removeError) && removeError) {
            engine::Debug::LogError("SaveGameManager: could not delete '" + entry.path().string() +
                                    "': " + removeError.message());
        }
    }
    if (ec) {
        engine::Debug::LogError("SaveGameManager: could not list '" + folder.string() + "': " + ec.message());
    }
}

} // namespace Varnel::SaveData
