#pragma once

#include "toolkit/save/save_key.h"
#include "toolkit/save/save_utility.h"

namespace Varnel::SaveData {

// The save engine's entry points. The whole-record steps go through the
// registered SaveRecordHost; without one they log and do nothing.
class SaveGameData {
public:
    // A new default record, every key loaded into it, then the loaded notice.
    static void LoadAllData();
    static void OnAllDataLoaded();
    // Every key written from the live record.
    static void SaveAllData();
    // Every save file deleted, a new default record, then every key written,
    // so each key has its file again.
    static void ClearData();

    template <typename T, SaveKey K> static void LoadData(K filename, T& vl) {
        SaveUtility<T>().LoadData(filename, vl);
    }

    template <typename T, SaveKey K> static bool SaveData(K filename, T value) {
        return SaveUtility<T>().SaveData(filename, std::move(value));
    }
};

} // namespace Varnel::SaveData
