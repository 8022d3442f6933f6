/*
 * Carries one play through its states and keeps the song's stored counters up to date. SetUpStart
 * opens the play menu, copies the level, mode and statistics from the game data and hands over to
 * PlayGame, which counts the play. Lose goes through an interstitial to a delayed popup, while
 * CheckRevive either schedules a revive offer or turns to Lose once the limit is used up. The
 * counting methods end in CountInStats, which needs the statistics record copied by SetUpStart.
 */
#include "game/flow/game_manager.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"

#include "ads/api/api.h"
#include "game/flow/end_screens.h"
#include "game/flow/level_end_reports.h"
#include "game/play/level_controller.h"
#include "game/state/game_data.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/ui/canvas_manager.h"

namespace {

using Varnel::UIManager::CanvasManager;
using Varnel::UIManager::eUIName;

void PushScreen(eUIName screen) {
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        canvas->Push(screen);
    }
}

} // namespace

// Invoke finds these methods by name, so the strings must match the ones used in Lose and
// CheckRevive.
void GameManager::RegisterInstance() {
    SingletonComponent<GameManager>::RegisterInstance();
    RegisterInvokable("ShowLosePopup", [this] { ShowLosePopup(); });
    RegisterInvokable("ShowRevivePopup", [this] { ShowRevivePopup(); });
}

void GameManager::Start() {
    SetUpStart();
}

// The revive state still passes this check, which is what lets CheckRevive hand a play over to
// Lose.
bool GameManager::CanCheckGameplay() const {
    return gameplayStatus != GamePlayState::victory && gameplayStatus != GamePlayState::lose;
}

void GameManager::LoseEventRegisterListener(engine::Component* sender,
                                            const std::optional<Varnel::EventParams>& data) {
    (void)sender;
    (void)data;
    Lose();
}

void GameManager::SetUpStart() {
    PushScreen(eUIName::GamePlayMenu);
    if (GameData* data = GameData::Instance()) {
        currentLevel = data->CurrentLevel();
        gameMode = data->isHardMode() ? GameModeName::hard : GameModeName::chill;
        // Needs the level number read above, and has to be filled before PlayGame, whose play
        // count is skipped without a record.
        levelPlayData = data->GetLevelPlayInfoData(currentLevel);
    }
    PlayGame();
}

void GameManager::PlayGame() {
    // A call while the play is already running is ignored, so playCount does not rise twice.
    if (gameplayStatus == GamePlayState::playing) {
        return;
    }
    gameplayStatus = GamePlayState::playing;
    TrackingPlaygame();
}

void GameManager::Lose() {
    if (!CanCheckGameplay()) {
        return;
    }
    // Set before the ad is requested, so another loss arriving while the ad is up stops at the
    // check above.
    gameplayStatus = GamePlayState::lose;
    if (LevelController::IsInstanceValid()) {
        LevelEndReports::TrackingLoseLevel(*LevelController::Instance());
    }
    engine::Ref<GameManager> self(this);
    // The answer's value is not used: the popup and the loss count follow either way. The callback
    // may come after this manager is gone, hence the reference in place of this.
    API::ShowFull(
        [self](bool) {
            if (GameManager* manager = self.Get()) {
                manager->Invoke("ShowLosePopup", manager->delayTimeShowLose);
                manager->TrackingLose();
            }
        },
        LocationTracking::gameplay, nullptr, true);
}

void GameManager::ShowLosePopup() {
    EndScreens::OpenOrGoHome(eUIName::WinPopup);
}

void GameManager::CheckRevive() {
    // A repeated call while a revive is pending would otherwise use up another of the allowed
    // offers.
    if (gameplayStatus == GamePlayState::revive) {
        return;
    }
    gameplayStatus = GamePlayState::revive;
    if (limitRevive) {
        // With the default limit of 1, the first call raises the count from 0 to 1 and schedules
        // the offer. After a revive, the next call finds 1 >= 1 and the play is lost.
        if (currentCountShowRevive >= maxCountShowRevive) {
            Lose();
            return;
        }
        ++currentCountShowRevive;
    }
    Invoke("ShowRevivePopup", delayTimeShowRevive);
}

void GameManager::Revive() {
    gameplayStatus = GamePlayState::playing;
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::PlayerRevive, this);
}

void GameManager::ShowRevivePopup() {
    engine::Debug::LogError("CanvasManager.Instance.Push(eUIName.RevivePopup)");
}

// The current level moves on first, but levelPlayData still holds the record loaded at set-up, so
// the skip is counted for the level being left.
void GameManager::SkipLevel(LocationTracking location) {
    if (GameData* data = GameData::Instance()) {
        data->SetCurrentLevel(data->CurrentLevel() + 1);
    }
    TrackingSkip(location);
}

void GameManager::ReplayLevel(LocationTracking location) {
    TrackingReplay(location);
}

void GameManager::CollectResources(ItemResourceType type, int value) {
    if (type == ItemResourceType::Diamond) {
        diamondCollected += value;
    } else if (type == ItemResourceType::ticket) {
        coinCollected += value;
    }
}

void GameManager::AddScore(int value) {
    Score += value;
}

void GameManager::TrackingPlaygame() {
    // Only a negative stored number is replaced by this level; zero or more is kept, so later
    // plays do not overwrite it.
    if (GameData* data = GameData::Instance(); data != nullptr && data->CurrentSongID_Tut() < 0) {
        data->SetCurrentSongID_Tut(currentLevel);
    }
    CountInStats(&Varnel::SaveData::LevelPlayInfoData::playCount);
}

void GameManager::TrackingVictory() {
    CountInStats(&Varnel::SaveData::LevelPlayInfoData::victoryCount);
}

void GameManager::TrackingLose() {
    CountInStats(&Varnel::SaveData::LevelPlayInfoData::loseCount);
}

void GameManager::TrackingSkip(LocationTracking location) {
    (void)location;
    CountInStats(&Varnel::SaveData::LevelPlayInfoData::skipCount);
}

void GameManager::TrackingReplay(LocationTracking location) {
    (void)location;
    CountInStats(&Varnel::SaveData::LevelPlayInfoData::replayCount);
}

// The pointer to member picks the counter, so one routine serves the play, victory, loss, skip and
// replay counts.
void GameManager::CountInStats(int Varnel::SaveData::LevelPlayInfoData::*counter) {
    if (!levelPlayData) {
        engine::Debug::LogError("GameManager: no statistics record of the song (the play was not set up); "
                                "count skipped");
        return;
    }
    GameData* data = GameData::Instance();
    if (data == nullptr) {
        return;
    }
    // Only the level id is taken from the local copy. If the copy says 3 plays and the stored
    // record 4, the new count is 5, and the copy is then brought level with it.
    Varnel::SaveData::LevelPlayInfoData record = data->GetLevelPlayInfoData(levelPlayData->levelId);
    record.*counter = engine::Mathf::IncrementCapped(record.*counter);
    data->SetLevelPlayInfoData(record);
    levelPlayData = record;
}
