/*
 * Adds a finished play to the song tally in the game data, and to the no-miss tally if a live
 * level controller counted zero misses.
 */
#include "game/popups/play_counters.h"

#include "engine/math/mathf.h"

#include "game/play/level_controller.h"
#include "game/state/game_data.h"

namespace PlayCounters {

void CountFinishedSong() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    data->SetCountAnySong(engine::Mathf::IncrementCapped(data->countAnySong()));
    if (LevelController::IsInstanceValid() && LevelController::Instance()->missCount() == 0)
        data->SetCountAnySongNoMiss(engine::Mathf::IncrementCapped(data->countAnySongNoMiss()));
}

} // namespace PlayCounters
