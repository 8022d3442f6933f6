#pragma once

#include "toolkit/save/save_key.h"

#include <string>
#include <string_view>
#include <vector>

namespace Varnel::SaveData {

// The file name of a key inside the persistent data folder: its encoded name
// and ".dat". When two keys of the registered host's key list encode to the
// same name on this device, the later one (higher number) gets "_<number>"
// before ".dat", so each keeps a file of its own.
std::string SaveFileName(const SaveKeyInfo& key);

// The persistent data folder, "/", then SaveFileName.
std::string SaveFilePath(const SaveKeyInfo& key);

// One line per key whose file name had to be told apart, for the current
// device and host; empty in the normal case.
std::vector<std::string> SaveFileNameClashes();

namespace detail {

// Encodes the record's JSON text and replaces the key's file with it
// (through <file>.tmp and a rename), through the SaveWriter. On failure logs
// "<name> : <reason>" as an error and returns false (with the writer running:
// logs when the write fails); nothing is retried.
bool WriteSaveText(const SaveKeyInfo& key, std::string_view json);

enum class SaveReadStatus { Missing, Read, Unreadable };

struct SaveText {
    SaveReadStatus status = SaveReadStatus::Missing;
    std::string json;  // decoded text, when Read
    std::string error; // reason, when Unreadable
};

SaveText ReadSaveText(const SaveKeyInfo& key);

// Renames a damaged file to <file>.bad (<file>.bad.2, ... when older damaged
// copies are kept), so that the player's data can still be looked at after
// the default is written over it.
void SetDamagedFileAside(const SaveKeyInfo& key);

// Removes the <name>.dat.tmp files a killed run left behind: each is a write
// that never finished, while its .dat still holds the last complete value.
void RemoveStaleTempFiles();

} // namespace detail

} // namespace Varnel::SaveData
