#pragma once

#include <string>

namespace engine {

// Where the game's files live. Set once at start-up (flags, environment) and
// by the test harness; read everywhere. Main thread only.
class Application {
public:
    // The per-user persistent data folder (saves, preferences, analytics),
    // without a trailing separator. Created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // The content folder (holds Resources/).
    static const std::string& contentPath();
    static void SetContentPath(std::string path);

    // The "editor run" switch: fake ads and test modes instead of a device-like run.
    static bool isEditor();
    static void SetEditor(bool editor);

    static const char* version();

    // The frame rate a real-time window is held to; -1 (the default) or 0
    // leaves it to the display. Headless runs step their own clock and ignore it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Hands an http(s) address to the desktop's URL opener (xdg-open, started
    // with an argument vector, never through a shell). Any other scheme is
    // refused and logged. While opening is off (the default, and in headless
    // runs) the address is only logged. Answers whether it was handed on.
    static bool OpenURL(const std::string& url);
    static void SetOpensUrls(bool opensUrls);

    // The application's name, as its window title ("Ringstep"); lower-cased it
    // names the per-user folders ("ringstep"). Set by main before any folder
    // is read.
    static const std::string& productName();
    static void SetProductName(std::string name);

    // $XDG_DATA_HOME/<product>, else ~/.local/share/<product>.
    static std::string DefaultDataPath();
    // $XDG_STATE_HOME/<product>/logs, else ~/.local/state/<product>/logs.
    static std::string DefaultLogFolder();
    // $XDG_CACHE_HOME/<product>, else ~/.cache/<product>.
    static std::string DefaultCacheFolder();
    // The data shipped with the program, found from the program's own place:
    // <bin>/../share/<product> as installed, else <bin>/share/<product> as a
    // build tree lays it out. Empty when neither exists.
    static std::string BundledDataPath();
};

class SystemInfo {
public:
    // A stable identifier of this device, never empty. Injected by flags and
    // tests; otherwise generated once per user and kept outside the data folder
    // (so clearing saves does not change it).
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);

    // Physical memory in megabytes.
    static int systemMemorySize();

    // Reads or creates the per-user identifier file under $XDG_CONFIG_HOME
    // (or ~/.config)/<product>/device-id. Falls back to a random id for this run
    // when the file cannot be written, and logs why.
    static std::string LoadOrCreateUserDeviceId();
};

} // namespace engine
