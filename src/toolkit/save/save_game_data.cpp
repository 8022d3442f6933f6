/*
 * Runs the whole-record save steps against one registered host, which owns the live record. Each
 * step fetches the host through RequireHost and stops there if none is registered.
 */
#include "toolkit/save/save_game_data.h"

#include "engine/core/log.h"

#include "toolkit/save/save_files.h"
#include "toolkit/save/save_game_manager.h"
#include "toolkit/save/save_record_host.h"

namespace Varnel::SaveData {
namespace {

// Holds a plain pointer without owning the host. Being a function-local static, it is ready even
// if a host registers during static initialisation.
SaveRecordHost*& RegisteredHost() {
    static SaveRecordHost* host = nullptr;
    return host;
}

SaveRecordHost* RequireHost(const char* step) {
    SaveRecordHost* host = SaveRecordHost::Current();
    if (!host) {
        engine::Debug::LogError(std::string("SaveGameData: ") + step +
                                " with no save record registered; nothing done");
    }
    return host;
}

} // namespace

SaveRecordHost* SaveRecordHost::Current() {
    return RegisteredHost();
}

void SaveRecordHost::Register(SaveRecordHost* host) {
    RegisteredHost() = host;
}

void SaveGameData::LoadAllData() {
    SaveRecordHost* host = RequireHost("LoadAllData");
    if (!host) {
        return;
    }
    for (const std::string& line : SaveFileNameClashes()) {
        engine::Debug::LogError(line);
    }
    detail::RemoveStaleTempFiles();
    // The reset must come first: a key without a file is written from the value already in the
    // record, so stale values would be saved as defaults.
    host->ResetRecord();
    host->LoadRecord();
    OnAllDataLoaded();
}

void SaveGameData::OnAllDataLoaded() {
    if (SaveRecordHost* host = RequireHost("OnAllDataLoaded")) {
        host->OnAllDataLoaded();
    }
}

void SaveGameData::SaveAllData() {
    if (SaveRecordHost* host = RequireHost("SaveAllData")) {
        host->SaveRecord();
    }
}

void SaveGameData::ClearData() {
    SaveRecordHost* host = RequireHost("ClearData");
    if (!host) {
        return;
    }
    SaveGameManager::DeleteAllSave();
    // Resetting before saving keeps the old values from being written straight back.
    host->ResetRecord();
    host->SaveRecord();
}

} // namespace Varnel::SaveData
