/*
 * Keeps the settings of a run (paths, product name, editor flag, device id) in one shared state
 * object and works out where files live on a Linux desktop. Setters write straight into that
 * state; the data path and the device id are computed on their first read and then kept. Default
 * folders join an XDG variable, or a folder under home, with the lower-cased product name, so the
 * name has to be set before those first reads. Opening an address checks it first, then starts a
 * separate program and leaves a detached thread to wait for it.
 */
#include "engine/core/platform.h"

#include "engine/core/log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#ifndef RINGSTEP_VERSION
#define RINGSTEP_VERSION "0.0.0"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty dataPath or deviceId means "not worked out yet"; the getters test for that and fill
// them in.
struct PlatformState {
    std::string dataPath;
    std::string contentPath = "content";
    std::string productName = "App";
    std::string deviceId;
    bool editor = false;
    int targetFrameRate = -1;
    bool opensUrls = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
PlatformState& State() {
    static PlatformState state;
    return state;
}

// An empty HOME counts as unset: joined as it is, it would give paths at the root, such as
// "/.cache".
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

// A relative XDG variable is to be ignored, as if unset.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') {
        return value;
    }
    return HomeFolder() + "/" + fallbackUnderHome;
}

std::string FolderName() {
    std::string name = State().productName;
    for (char& c : name) {
        // tolower is undefined for negative values, which a signed char holds for bytes above
        // 0x7f; the cast avoids them.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string RandomHexId() {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves of the 64-bit seed.
    std::mt19937_64 rng((static_cast<uint64_t>(device()) << 32) ^ device());
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        id.push_back(digits[rng() % 16]);
    }
    return id;
}

// Lets callers append "/name" without doubling the separator: "/data//" becomes "/data". The size
// test keeps the root "/" whole and leaves an empty path empty.
std::string StripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

const std::string& Application::persistentDataPath() {
    PlatformState& state = State();
    // Once filled, the default no longer follows the product name. Setting an empty path brings
    // the default back on the next read.
    if (state.dataPath.empty()) {
        state.dataPath = DefaultDataPath();
    }
    return state.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    State().dataPath = StripTrailingSeparators(path);
}

const std::string& Application::contentPath() {
    return State().contentPath;
}

void Application::SetContentPath(std::string path) {
    State().contentPath = StripTrailingSeparators(path);
}

bool Application::isEditor() {
    return State().editor;
}

void Application::SetEditor(bool editor) {
    State().editor = editor;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

const char* Application::version() {
    return RINGSTEP_VERSION;
}

const std::string& Application::productName() {
    return State().productName;
}

void Application::SetProductName(std::string name) {
    State().productName = std::move(name);
}

bool Application::OpenURL(const std::string& url) {
    const bool isWeb = url.starts_with("http://") || url.starts_with("https://");
    // Refuses spaces, control bytes and DEL. Without the unsigned cast, UTF-8 bytes above 0x7f
    // could be negative and count as below a space.
    const bool isPlain = std::none_of(
        url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    if (!isWeb || !isPlain) {
        Debug::LogError("Application: refused to open '" + url + "': only plain http(s) addresses open");
        return false;
    }
    // Tested after the address check, so a bad address fails the same way whether or not opening
    // is on.
    if (!State().opensUrls) {
        Debug::Log("Application: open URL " + url + " (not opened in this run)");
        return true;
    }
    // Arguments go straight to the program: nothing in the address is read by a shell.
    std::string program = "xdg-open";
    std::string argument = url;
    // argv wants writable, null-terminated strings and a null at its end, hence the local copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value itself, with zero for success.
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::LogError("Application: cannot start xdg-open for '" + url + "'; nothing opened");
        return false;
    }
    // xdg-open hands the address on and exits; reap it off the frame.
    std::thread([child] {
        int status = 0;
        // Without this wait the finished child would stay a zombie while the game runs. The pid is
        // captured by value because the thread outlives this call.
        waitpid(child, &status, 0);
    }).detach();
    Debug::Log("Application: open URL " + url);
    return true;
}

void Application::SetOpensUrls(bool opensUrls) {
    State().opensUrls = opensUrls;
}

std::string Application::DefaultDataPath() {
    return XdgFolder("XDG_DATA_HOME", ".local/share") + "/" + FolderName();
}

std::string Application::DefaultLogFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state") + "/" + FolderName() + "/logs";
}

std::string Application::DefaultCacheFolder() {
    return XdgFolder("XDG_CACHE_HOME", ".cache") + "/" + FolderName();
}

// For a program at /opt/game/bin/app it tries /opt/game/share/<folder>, then
// /opt/game/bin/share/<folder>.
std::string Application::BundledDataPath() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    const fs::path bin = program.parent_path();
    for (const fs::path& candidate :
         {bin.parent_path() / "share" / FolderName(), bin / "share" / FolderName()}) {
        // A candidate that cannot be examined also answers false and is passed over.
        if (fs::is_directory(candidate, ec)) {
            return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return {};
}

const std::string& SystemInfo::deviceUniqueIdentifier() {
    PlatformState& state = State();
    if (state.deviceId.empty()) {
        state.deviceId = LoadOrCreateUserDeviceId();
    }
    return state.deviceId;
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string id) {
    State().deviceId = std::move(id);
}

int SystemInfo::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened before multiplying so the byte count fits: 2097152 pages of 4096 bytes give 8192.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string SystemInfo::LoadOrCreateUserDeviceId() {
    fs::path file = fs::path(XdgFolder("XDG_CONFIG_HOME", ".config")) / FolderName() / "device-id";
    {
        std::ifstream in(file);
        std::string id;
        // Only the first line counts; an empty one is treated like a missing file and replaced by
        // a new id.
        if (in && std::getline(in, id) && !id.empty()) {
            return id;
        }
    }
    std::string id = RandomHexId();
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, opening the temporary file below
    // fails and is reported.
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        if (!out) {
            Debug::LogWarning("Device: cannot write '" + file.string() + "'; using an id for this run only");
            return id;
        }
    }
    // The stream is closed by the end of its block, so the text has left its buffer before the
    // rename puts the file in place in one step.
    fs::rename(temp, file, ec);
    if (ec) {
        Debug::LogWarning("Device: cannot keep '" + file.string() + "' (" + ec.message() +
                          "); using an id for this run only");
    }
    return id;
}

} // namespace engine
