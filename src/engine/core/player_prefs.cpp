/*
 * Serves typed preferences from a JSON object held in memory and rewrites the whole file after
 * each change. Every read and write goes through Loaded(), which reads the file on first use and
 * again when the data folder has changed. Get and Set hold the shared logic and the public typed
 * methods only pick the type. A failed write leaves the new value in memory, where reads still
 * find it.
 */
#include "engine/core/player_prefs.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/platform.h"

#include <filesystem>

namespace engine {
namespace {

// path records which file the values came from, so a changed data folder can be noticed.
struct PrefsState {
    bool loaded = false;
    std::string path;
    Json values = Json::object();
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string PrefsPath() {
    return Application::persistentDataPath() + "/prefs.json";
}

PrefsState& Loaded() {
    PrefsState& state = State();
    std::string path = PrefsPath();
    if (state.loaded && state.path == path) {
        return state;
    }
    // Set before reading, so a missing or damaged file is dealt with once and not on every access.
    state.loaded = true;
    state.path = path;
    state.values = Json::object();
    if (!std::filesystem::exists(path)) {
        return state;
    }
    std::string error;
    auto bytes = ReadFileBytes(path, &error);
    std::optional<Json> parsed = bytes ? ParseJsonText(*bytes, &error) : std::nullopt;
    if (parsed && parsed->is_object()) {
        state.values = std::move(*parsed);
        return state;
    }
    // The text parsed but is, say, an array, so no parser message exists and one is supplied here.
    if (parsed) {
        error = "not a JSON object";
    }
    std::string asideError;
    // Moved away before anything is saved, because the next Write would replace the damaged file
    // with the new, nearly empty object.
    const std::optional<std::string> aside = SetFileAside(path, &asideError);
    Debug::LogError("PlayerPrefs: cannot read file='" + path + "' (" + error + "); " +
                    (aside ? "kept as '" + std::filesystem::path(*aside).filename().string() + "'"
                           : "not kept (" + asideError + ")") +
                    ", starting empty");
    return state;
}

void Write(PrefsState& state) {
    std::string error;
    // The same cause text goes to LogFailure and to Recovered, which ties a later success to the
    // earlier failure; it must stay identical in both.
    const std::string cause = "PlayerPrefs: writing '" + state.path + "'";
    if (!EnsureFolder(Application::persistentDataPath(), &error) ||
        !WriteFileAtomic(state.path, state.values.dump(), &error)) {
        Debug::LogFailure(cause, "PlayerPrefs: cannot write file='" + state.path + "' (" + error +
                                     "); the change is kept for this run");
        return;
    }
    Debug::Recovered(cause);
}

// A missing key and a value of the wrong kind both give the default: GetInt on a stored "5" in
// quotes does not convert it.
template <typename T> T Get(const std::string& key, const T& defaultValue) {
    const Json& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : defaultValue;
    } else {
        // The file is anyone's to edit: a number the type cannot hold is as good as none.
        return it->is_number() && NumberFits<T>(*it) ? it->template get<T>() : defaultValue;
    }
}

template <typename T> void Set(const std::string& key, const T& value) {
    PrefsState& state = Loaded();
    // Adds the key or replaces its value, even one of another type.
    state.values[key] = value;
    Write(state);
}

} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& state = Loaded();
    // Deleting an absent key leaves the file untouched.
    if (state.values.erase(key) > 0) {
        Write(state);
    }
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Loaded();
    state.values = Json::object();
    Write(state);
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Reload() {
    // Only the flag is cleared; the next access replaces the values. A change whose write had
    // failed is lost at that point.
    State().loaded = false;
}

} // namespace engine
