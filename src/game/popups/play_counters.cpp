#include "game/popups/play_counters.h"

#include "game/play/level_controller.h"
#include "game/state/game_data.h"

namespace PlayCounters {

void CountFinishedSong() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    data->SetCountAnySong(data->countAnySong() + 1);
    if (LevelController::IsInstanceValid() && LevelController::Instance()->missCount() == 0)
        data->SetCountAnySongNoMiss(data->countAnySongNoMiss() + 1);
}

} // namespace PlayCounters
