#pragma once

#include "game/state/data_field.h"
#include "game/state/e_data.h"

#include <span>

namespace Varnel::SaveData {

// Loads or saves every stored key in one pass, in increasing key number, each
// key into or from the field of the same name. After loading, the per-song
// lists hold at least one entry per song and the quest flags one per quest;
// any other stored list is taken as it is.
class GameDataControl {
public:
    static void LoadAllData(DataField& data);
    static void SaveAllData(const DataField& data);

    // The stored keys, for the save record host.
    static std::span<const SaveKeyInfo> Keys() { return kStoredKeys; }
};

} // namespace Varnel::SaveData
