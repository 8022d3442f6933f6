/*
 * Starts a play by running the base set-up, placing the current song's level and connecting it to
 * the camera, the play screen, the revive popup and the tutorial. Without a level manager or a
 * playable level, Start ends early and nothing is connected. A revive changes the manager's state
 * first and then reaches the level.
 */
#include "game/flow/game_play_controller.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"

#include "game/flow/first_tap_tutorial.h"
#include "game/flow/load_level_manager.h"
#include "game/flow/play_screen_hooks.h"
#include "game/play/level_controller.h"
#include "game/state/game_data.h"
#include "toolkit/ui/canvas_manager.h"

// The cast gives null when no manager is registered or when it is of another type, so callers have
// to test the result.
GamePlayController* GamePlayController::Instance() {
    return dynamic_cast<GamePlayController*>(GameManager::Instance());
}

void GamePlayController::Start() {
    // Comes first because it loads the statistics record that the victory and back-home counts
    // rely on.
    GameManager::Start();
    LoadLevelManager* loader = LoadLevelManager::Instance();
    if (loader == nullptr) {
        isLevelTried = true;
        return;
    }
    const int song = GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : currentLevel;
    level = loader->LoadLevelByTemplate(song, levelParent.Get());
    // Set whether or not a level came back: hasPlacedLevel says that the attempt is over, not that
    // it succeeded.
    isLevelTried = true;
    engine::GameObject* root = level.Get();
    LevelController* play = root != nullptr ? root->GetComponent<LevelController>() : nullptr;
    if (play == nullptr) {
        engine::Debug::LogError("GamePlay: song " + std::to_string(song) +
                                " has no playable level; the play does not start");
        return;
    }
    play->followCamera = followCamera;
    if (const auto& wire = PlayScreenHooks::Get().wireLevel) {
        wire(*play);
    }
    // A lost play offers the revive popup; where none can be opened the play
    // takes the declined path, so a loss always reaches the result.
    engine::Ref<GamePlayController> self(this);
    play->links.openRevivePopup = [self] {
        using Varnel::UIManager::CanvasManager;
        CanvasManager* canvas = CanvasManager::Instance();
        if (canvas != nullptr && canvas->Push(Varnel::UIManager::eUIName::RevivePopup) != nullptr) {
            return;
        }
        if (GamePlayController* controller = self.Get()) {
            controller->Lose();
        }
    };
    auto* tutorial = root->AddComponent<FirstTapTutorial>();
    tutorial->level = play;
}

void GamePlayController::Revive() {
    GameManager::Revive();
    if (LevelController::IsInstanceValid()) {
        LevelController::Instance()->Revive();
    }
}

void GamePlayController::TrackingVictorySong() {
    CountInStats(&Varnel::SaveData::LevelPlayInfoData::victoryCount);
}

// Leaving for home counts as a loss in the song's statistics.
void GamePlayController::TrackingBackHome() {
    CountInStats(&Varnel::SaveData::LevelPlayInfoData::loseCount);
}
