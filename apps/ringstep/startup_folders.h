#pragma once

#include <string>
#include <vector>

// A folder the run writes to, with what it holds ("data", "log") and how the
// player picks another one.
struct StartupFolder {
    const char* what;
    std::string path;
    const char* remedy;
};

// Creates each folder when missing and checks that it can be written. On the
// first that cannot, prints one line naming it and the remedy on stderr and
// answers false: the run should stop before it fails a write every frame.
bool CheckStartupFolders(const std::vector<StartupFolder>& folders);

// The folder of a file path ("." for a bare file name).
std::string FolderOf(const std::string& filePath);
