#include "game/boot/play_report.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"

#include "game/flow/ball_controller.h"
#include "game/flow/game_play_controller.h"
#include "game/hud/gameplay_menu.h"
#include "game/play/level_controller.h"
#include "game/play/play_rules.h"
#include "game/state/game_data.h"

namespace {

bool HasFinished() {
    for (const BallController* ball : engine::FindObjectsOfType<BallController>(true)) {
        if (ball->isFinished()) {
            return true;
        }
    }
    return false;
}

} // namespace

const char* PlayOutcome::ResultName(Result result) {
    switch (result) {
    case Result::Finished:
        return "finished";
    case Result::Lost:
        return "lost";
    case Result::Running:
        break;
    }
    return "running";
}

nlohmann::ordered_json PlayOutcome::ToJson() const {
    return {{"song", song},
            {"hard", hard},
            {"result", ResultName(result)},
            {"score", score},
            {"maxScore", maxScore},
            {"stars", stars},
            {"perfect", perfect},
            {"great", great},
            {"miss", miss},
            {"nodes", nodes},
            {"frames", frames},
            {"songSeconds", songSeconds},
            {"wallSeconds", wallSeconds}};
}

PlayOutcome ReadPlayOutcome() {
    PlayOutcome outcome;
    outcome.frames = engine::Time::frameCount();
    if (GameData::IsInstanceValid()) {
        outcome.song = GameData::Instance()->CurrentLevel();
        outcome.hard = GameData::Instance()->isHardMode();
    }
    const LevelController* level = engine::FindFirstActive<LevelController>();
    if (level != nullptr) {
        outcome.nodes = level->judge.nodeCount();
        outcome.perfect = level->perfectCount();
        outcome.great = level->greatCount();
        outcome.miss = level->missCount();
        outcome.songSeconds = level->TimeOnSet();
        outcome.score = level->judge.score;
        outcome.maxScore = outcome.nodes * kMaxScorePerNode;
    }
    if (const GameplayMenu* menu = GameplayMenu::Instance()) {
        outcome.score = menu->score;
        outcome.maxScore = menu->maxScore;
        outcome.stars = menu->countStar;
    }
    if (HasFinished()) {
        outcome.result = PlayOutcome::Result::Finished;
    } else if (const GamePlayController* controller = engine::FindFirstActive<GamePlayController>();
               controller != nullptr && controller->IsGamePlayStatus(GameManager::GamePlayState::lose)) {
        outcome.result = PlayOutcome::Result::Lost;
    }
    return outcome;
}

bool IsPlayRefused() {
    const GamePlayController* controller = engine::FindFirstActive<GamePlayController>();
    return controller != nullptr && controller->hasPlacedLevel() && controller->placedLevel() == nullptr;
}

bool WritePlayReport(const std::string& path, const PlayOutcome& outcome) {
    std::string error;
    if (!engine::WriteFileAtomic(path, outcome.ToJson().dump() + "\n", &error)) {
        engine::Debug::LogError("Report: cannot write '" + path + "' (" + error + "); no report");
        return false;
    }
    return true;
}
