#include "game/state/game_data_control.h"

#include "toolkit/save/save_game_data.h"

#include <vector>

namespace Varnel::SaveData {
namespace {

template <typename T> void PadTo(std::vector<T>& list, size_t count) {
    if (list.size() < count) {
        list.resize(count, T{});
    }
}

} // namespace

void GameDataControl::LoadAllData(DataField& data) {
#define RINGSTEP_LOAD_KEY(name, number) SaveGameData::LoadData(eData::name, data.name);
    RINGSTEP_SAVE_KEYS(RINGSTEP_LOAD_KEY)
#undef RINGSTEP_LOAD_KEY
    // Older or damaged saves may hold fewer entries than there are songs or
    // quests; readers index these lists directly, so fill the gap in memory.
    PadTo(data.listStarLevel, kSongCount);
    PadTo(data.listScoreLevel, kSongCount);
    PadTo(data.ListClaimedQuestNoel, kNoelQuestCount);
}

void GameDataControl::SaveAllData(const DataField& data) {
#define RINGSTEP_SAVE_KEY(name, number) SaveGameData::SaveData(eData::name, data.name);
    RINGSTEP_SAVE_KEYS(RINGSTEP_SAVE_KEY)
#undef RINGSTEP_SAVE_KEY
}

} // namespace Varnel::SaveData
