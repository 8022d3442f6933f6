#pragma once

#include <string>

namespace engine {

// The small key/value preference store: one JSON object in
// <persistentDataPath>/prefs.json. Every change is written at once (atomic
// replace), so a crash loses nothing already set. A damaged file is kept as
// prefs.json.bad and the store starts empty. Main thread only.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Changes are already on disk; kept for callers that flush explicitly.
    static void Save();

    // Drops the in-memory copy so the next read loads the file again (the data
    // folder changed, or a test restarts the game).
    static void Reload();
};

} // namespace engine
