#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes. Failures return false / none with the reason in
// *error (when given); they do not log, so callers can log in their own words.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error = nullptr);

// Writes <path>.tmp, then renames it over path, so a crash never leaves a half
// written file. No fsync: callers write from the main thread.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& path, std::string* error = nullptr);

} // namespace engine
