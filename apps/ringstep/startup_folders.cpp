/*
 * Checks in the given order that the folders a run writes to can be written, stopping at the first
 * failure, and finds the folder a file path lies in.
 */
#include "startup_folders.h"

#include "engine/core/file_io.h"

#include <fmt/format.h>

#include <filesystem>
#include <iostream>

bool CheckStartupFolders(const std::vector<StartupFolder>& folders) {
    for (const StartupFolder& folder : folders) {
        std::string reason;
        if (!engine::CheckWritableFolder(folder.path, &reason)) {
            std::cerr << fmt::format("ringstep: the {} folder '{}' cannot be written ({}); {}\n", folder.what,
                                     folder.path, reason, folder.remedy);
            return false;
        }
    }
    return true;
}

std::string FolderOf(const std::string& filePath) {
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    // "logs/run.log" gives "logs", while "run.log" has no parent and gives the current folder.
    return folder.empty() ? "." : folder.string();
}
