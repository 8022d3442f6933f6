#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The largest file read whole by default: every settings, content and save
// file is far smaller, and a device node or a huge file must not fill memory.
inline constexpr std::size_t kMaxReadBytes = 1u << 20;

// Whole-file reads and writes. Failures return false / none with the reason in
// *error (when given); they do not log, so callers can log in their own words.
// Only regular files are read (a FIFO would block, /dev/zero never ends), and
// only up to maxBytes.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error = nullptr,
                                         std::size_t maxBytes = kMaxReadBytes);

// Writes <path>.tmp, then renames it over path, so a crash never leaves a half
// written file. No fsync: callers write from the main thread. Only a missing
// path or a regular file is replaced: a device node, FIFO, symlink or folder
// at path is refused and left as it is.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Empty when WriteFileAtomic may replace path (it is missing or a regular
// file and its folder exists); otherwise why not. Lets a caller refuse an
// output before doing the work that fills it.
std::string ReplaceableFileFault(const std::string& path);

// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& path, std::string* error = nullptr);

// Renames a damaged file to <path>.bad, or <path>.bad.2, .bad.3, ... when
// older damaged copies are kept there, so none of them is overwritten. The
// name used, or none with the reason in *error.
std::optional<std::string> SetFileAside(const std::string& path, std::string* error = nullptr);

// Takes an exclusive lock on <folder>/ringstep.lock for the rest of the
// process (the system drops it when the process ends, however it ends), and
// writes this process's id into it. False when another process holds it, with
// *error saying which; false too when the lock file cannot be made.
bool LockFolderForThisProcess(const std::string& folder, std::string* error = nullptr);

// Creates the folder when missing and proves that a file can be written in
// it (permission bits alone say nothing for a privileged user or a read-only
// mount). Leaves no file behind.
bool CheckWritableFolder(const std::string& path, std::string* error = nullptr);

} // namespace engine
