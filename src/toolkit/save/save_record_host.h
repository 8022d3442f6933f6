#pragma once

#include "toolkit/save/save_key.h"

#include <span>

namespace Varnel::SaveData {

// The owner of the live save record, as the save engine sees it. The game's
// player state implements it and registers it at start-up; the engine never
// sees the record's type. Main thread only.
class SaveRecordHost {
public:
    virtual ~SaveRecordHost() = default;

    // Replaces the live record by a new one holding every default.
    virtual void ResetRecord() = 0;
    // Loads every key into the live record, in increasing key number.
    virtual void LoadRecord() = 0;
    // Saves every key from the live record, in increasing key number.
    virtual void SaveRecord() = 0;
    // Called once every key of a full load is in the record.
    virtual void OnAllDataLoaded() = 0;
    // Every stored key, in increasing number. Two keys whose file names come
    // out equal are told apart in this order (see SaveFileName).
    virtual std::span<const SaveKeyInfo> Keys() const = 0;

    // The registered host, or null. A host stays alive while registered and
    // unregisters itself (Register(nullptr)) before it goes.
    static SaveRecordHost* Current();
    static void Register(SaveRecordHost* host);
};

} // namespace Varnel::SaveData
