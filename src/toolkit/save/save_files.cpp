/*
 * Maps save keys to files named after their encoded names, and reads, writes and tidies those
 * files. Names come from a table cached for the current device identifier and the host's key list,
 * where clashes are also settled. Text is encoded on the way out and decoded on the way in with
 * that same identifier. Reading and the temp file sweep flush SaveWriter first, so neither
 * overtakes a waiting write.
 */
#include "toolkit/save/save_files.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"

#include "toolkit/save/save_encoding.h"
#include "toolkit/save/save_record_host.h"
#include "toolkit/save/save_writer.h"

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Varnel::SaveData {
namespace {

const char* const kExtension = ".dat";

// Keeps copies of the identifier and keys it was built from, which CurrentNames compares with the
// present ones.
struct NameTable {
    bool built = false;
    std::string deviceId;
    std::vector<std::pair<int, std::string>> keys;
    std::unordered_map<int, std::string> fileNames;
    std::vector<std::string> clashes;
};

// Order counts: in a clash the earlier key keeps the plain name, so a reordered list must rebuild
// the table.
bool SameKeys(const std::vector<std::pair<int, std::string>>& held, std::span<const SaveKeyInfo> keys) {
    if (held.size() != keys.size()) {
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (held[i].first != keys[i].number || held[i].second != keys[i].name) {
            return false;
        }
    }
    return true;
}

// Built for one device identifier and one key list, and rebuilt when either
// changes (a test switching devices, a host registering).
const NameTable& CurrentNames() {
    // Callers get a reference to this one table, and a later call may rebuild it in place, so do
    // not hold it across a change of device or host.
    static NameTable table;
    const std::string& deviceId = engine::SystemInfo::deviceUniqueIdentifier();
    SaveRecordHost* host = SaveRecordHost::Current();
    std::span<const SaveKeyInfo> keys = host ? host->Keys() : std::span<const SaveKeyInfo>();
    if (table.built && table.deviceId == deviceId && SameKeys(table.keys, keys)) {
        return table;
    }
    table = NameTable{};
    table.built = true;
    table.deviceId = deviceId;
    std::unordered_map<std::string, std::string_view> owners;
    for (const SaveKeyInfo& key : keys) {
        table.keys.emplace_back(key.number, std::string(key.name));
        std::string stem = EncodedKeyName(key.name, deviceId);
        std::string name = stem + kExtension;
        // The first key to claim a stem keeps it. If key number 4 also encodes to 765, it is
        // stored in 765_4.dat; the underscore cannot occur in a stem, which has digits only.
        // Reordering clashing keys therefore changes which file each one uses.
        auto [it, isNew] = owners.emplace(stem, key.name);
        if (!isNew) {
            std::string renamed = stem + "_" + std::to_string(key.number) + kExtension;
            table.clashes.push_back("SaveData: keys '" + std::string(it->second) + "' and '" +
                                    std::string(key.name) + "' both encode to the file name '" + name +
                                    "'; '" + std::string(key.name) + "' is stored in '" + renamed + "'");
            name = std::move(renamed);
        }
        table.fileNames.emplace(key.number, std::move(name));
    }
    return table;
}

} // namespace

std::string SaveFileName(const SaveKeyInfo& key) {
    const NameTable& table = CurrentNames();
    auto it = table.fileNames.find(key.number);
    if (it != table.fileNames.end()) {
        // The number alone is not enough: a key that shares a listed number under another name
        // must not get that key's file. It falls through to its plain encoded name.
        for (const auto& [number, name] : table.keys) {
            if (number == key.number && name == key.name) {
                return it->second;
            }
        }
    }
    return EncodedKeyName(key.name, table.deviceId) + kExtension;
}

std::string SaveFilePath(const SaveKeyInfo& key) {
    return engine::Application::persistentDataPath() + "/" + SaveFileName(key);
}

std::vector<std::string> SaveFileNameClashes() {
    return CurrentNames().clashes;
}

namespace detail {

bool WriteSaveText(const SaveKeyInfo& key, std::string_view json) {
    // Encoding works in place, so the caller's text is copied first.
    std::string bytes(json);
    ApplySaveEncoding(bytes, engine::SystemInfo::deviceUniqueIdentifier());
    return SaveWriter::Write(std::string(key.name), engine::Application::persistentDataPath(),
                             SaveFilePath(key), std::move(bytes));
}

SaveText ReadSaveText(const SaveKeyInfo& key) {
    // A change still waiting for the writer is newer than the file.
    SaveWriter::Flush();
    std::string path = SaveFilePath(key);
    std::error_code ec;
    // A missing file gives a default result with no reason text; only a file that exists but
    // cannot be read is reported as Unreadable.
    if (!std::filesystem::exists(path, ec)) {
        return {};
    }
    std::string reason;
    std::optional<std::string> bytes = engine::ReadFileBytes(path, &reason);
    if (!bytes) {
        return {SaveReadStatus::Unreadable, {}, "could not read '" + path + "': " + reason};
    }
    // Applying the same XOR again restores the text, provided the device identifier is the one it
    // was written with.
    ApplySaveEncoding(*bytes, engine::SystemInfo::deviceUniqueIdentifier());
    return {SaveReadStatus::Read, std::move(*bytes), {}};
}

void SetDamagedFileAside(const SaveKeyInfo& key) {
    std::string path = SaveFilePath(key);
    std::string error;
    if (!engine::SetFileAside(path, &error)) {
        engine::Debug::LogWarning("SaveData: could not keep the damaged file '" + path + "': " + error +
                                  "; it will be overwritten");
    }
}

void RemoveStaleTempFiles() {
    namespace fs = std::filesystem;
    // Lets waiting writes finish, so the sweep does not delete a temp file still in use.
    SaveWriter::Flush();
    std::error_code ec;
    const fs::path folder = engine::Application::persistentDataPath();
    // The error_code forms do not report through exceptions: a folder that cannot be opened or
    // listed further just ends the sweep.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!name.ends_with(".dat.tmp") || !it->is_regular_file(typeError)) {
            continue;
        }
        std::error_code removeError;
        if (!fs::remove(it->path(), removeError)) {
            engine::Debug::LogWarning("SaveData: could not remove the unfinished write '" +
                                      it->path().string() + "': " + removeError.message());
        }
    }
}

} // namespace detail

} // namespace Varnel::SaveData
