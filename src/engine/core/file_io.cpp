/*
 * Reads and writes whole files through POSIX calls and claims folders for the process. Reads are
 * checked for type and size on the open descriptor before any content is taken; writes go to a
 * temporary neighbour that is renamed into place. Failures travel as text through SetError, which
 * ignores a null pointer, so callers may leave the reason out. Most steps read errno straight
 * after the call that failed, because a later clean-up call could change it. CheckWritableFolder
 * builds on EnsureFolder, and WriteFileAtomic borrows its refusal text from ReplaceableFileFault.
 */
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

// A descriptor closed on every path out.
struct FileDescriptor {
    // Negative means there is nothing to close. WriteFileAtomic puts -1 back when it closes the
    // file itself, so the destructor does not close the same number twice.
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// One write may take fewer bytes than offered, so the view shrinks by what was taken and the rest
// is offered again: 10 bytes with 4 taken leave 6.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal came in before any byte was written, so the same bytes are simply tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error, std::size_t maxBytes) {
    // O_NONBLOCK so that opening a FIFO returns at once; the type check below refuses it.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        SetError(error, std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Asking the open descriptor rather than the path means the file checked is the file read,
    // even if the path is renamed in between.
    if (::fstat(file.fd, &info) != 0) {
        SetError(error, std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        SetError(error, S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file");
        return std::nullopt;
    }
    // Refused before the reserve below, so a huge file costs no memory.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            SetError(error, std::strerror(errno));
            return std::nullopt;
        }
        // Only a read of zero bytes ends the loop; the size from fstat merely sets the reserve, so
        // a file that shrank or grew is still read to its real end.
        if (n == 0) {
            break;
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

std::string ReplaceableFileFault(const std::string& path) {
    struct stat info {};
    // lstat describes a link itself instead of following it, which is how a symbolic link can be
    // told apart from its target.
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) {
            return {};
        }
        if (S_ISLNK(info.st_mode)) {
            return "'" + path + "' is a symbolic link; only a regular file is replaced";
        }
        if (S_ISDIR(info.st_mode)) {
            return "'" + path + "' is a folder";
        }
        return "'" + path + "' is a device, FIFO or socket; only a regular file is replaced";
    }
    // Only a missing entry goes on to the folder check; other causes, such as a denied search
    // permission, are reported as they are.
    if (errno != ENOENT) {
        return "'" + path + "': " + std::strerror(errno);
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent part and lands in the current folder, so there is nothing to
    // check.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        return "the folder '" + folder.string() + "' does not exist";
    }
    return {};
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    struct stat info {};
    // Only an existing entry of the wrong kind is refused here. If lstat itself fails, the open
    // below goes ahead and reports its own cause.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        SetError(error, ReplaceableFileFault(path));
        return false;
    }
    // The temporary file lies beside the target and so normally on the same file system, which
    // rename needs. Truncating on open clears what an interrupted run may have left under that
    // name.
    std::string temp = path + ".tmp";
    FileDescriptor file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) {
        SetError(error, std::strerror(errno));
        return false;
    }
    // The cause is taken where the failure happens: a full disk shows up in
    // write or close, and a later call must not replace errno first.
    if (!WriteAll(file.fd, bytes) || ::close(std::exchange(file.fd, -1)) != 0) {
        SetError(error, std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    // The rename swaps the name in one step, so a reader opening path gets either the old content
    // or the new.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool EnsureFolder(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The folder's presence decides, not the result of creating it, so one that was already there
    // counts as success.
    if (std::filesystem::is_directory(path, ec)) {
        return true;
    }
    SetError(error, ec ? ec.message() : "not a folder");
    return false;
}

// Tries the names in order: with .bad and .bad.2 taken, the third round links .bad.3. The new name
// is made before the old one is removed, so the content has a name throughout.
std::optional<std::string> SetFileAside(const std::string& path, std::string* error) {
    constexpr int kMaxCopies = 1000;
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        std::string aside = path + ".bad" + (copy == 1 ? "" : "." + std::to_string(copy));
        // link() never replaces an existing name, so two damaged copies cannot collide.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        // A file system without hard links: rename, which is safe while nothing else writes here.
        if (::access(aside.c_str(), F_OK) != 0 && std::rename(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        SetError(error, std::strerror(errno));
        return std::nullopt;
    }
    SetError(error, "already " + std::to_string(kMaxCopies) + " damaged copies kept");
    return std::nullopt;
}

bool LockFolderForThisProcess(const std::string& folder, std::string* error) {
    const std::string path = folder + "/ringstep.lock";
    // Opened without truncating: a process that then fails to get the lock must still find the
    // holder's id in the file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot open '" + path + "': " + std::strerror(errno));
        return false;
    }
    // Fails at once instead of waiting. The lock belongs to this opening of the file, so a second
    // call on the same folder is refused even within one process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may change errno.
        const int cause = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            // The id is cut at its newline, so "4711\n" is shown as 4711. An empty file, as when
            // the holder has not written its id yet, gives "unknown".
            const std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : "unknown";
            SetError(error, "the folder '" + folder + "' is in use by process " +
                                pid.substr(0, pid.find_first_of("\n ")));
        } else {
            SetError(error, "cannot lock '" + path + "': " + std::strerror(cause));
        }
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so that a shorter id leaves nothing of an older, longer one behind it.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds all the same; only the name of the holder is missing.
    }
    // fd stays open on purpose: the lock lives as long as the process.
    return true;
}

bool CheckWritableFolder(const std::string& path, std::string* error) {
    if (!EnsureFolder(path, error)) {
        return false;
    }
    // One probe name per process, so that programs starting together on one
    // folder do not take each other's probe away.
    const std::string probe =
        (std::filesystem::path(path) / (".write-check-" + std::to_string(getpid()))).string();
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr) {
        SetError(error, std::strerror(errno));
        return false;
    }
    // fputs may only fill a buffer, and a full disk can then show up as late as fclose, so both
    // results count. The probe is removed before they are judged, so it goes on failure too.
    const bool isWritten = std::fputs("ok", file) >= 0;
    const bool isClosed = std::fclose(file) == 0;
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    if (!isWritten || !isClosed) {
        SetError(error, "a file there cannot be written");
        return false;
    }
    return true;
}

} // namespace engine
