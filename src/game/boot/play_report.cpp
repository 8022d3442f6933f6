/*
 * Takes a snapshot of the play in progress and writes it out as one line of JSON. ReadPlayOutcome
 * gathers the values in a fixed order, from the game data, the level, the display and then the
 * flow objects, so a later source can replace what an earlier one gave. Scene objects are reached
 * through one shared set of cached handles, which IsPlayRefused also uses and ResetPlayReport
 * empties. Anything that does not exist yet leaves its fields at their defaults.
 */
#include "game/boot/play_report.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"

#include "game/flow/ball_controller.h"
#include "game/flow/game_play_controller.h"
#include "game/hud/gameplay_menu.h"
#include "game/lifetime/game_lifetime.h"
#include "game/play/level_controller.h"
#include "game/play/play_rules.h"
#include "game/state/game_data.h"

namespace {

// The outcome is read every frame; searching the scene each time would cost
// more than the play itself. The handles drop out when their objects go, and
// with every world reset.
struct Subjects {
    engine::Ref<LevelController> level;
    engine::Ref<GamePlayController> controller;
    // Filled by HasFinished with a search of its own, not through Find.
    engine::Ref<BallController> ball;
};

Subjects& Cached() {
    static Subjects subjects;
    return subjects;
}

// A miss is not remembered: while no such object is active, each call searches the scene again.
template <class T> T* Find(engine::Ref<T>& cache) {
    if (T* live = cache.Get()) {
        return live;
    }
    T* found = engine::FindFirstActive<T>();
    cache = engine::Ref<T>(found);
    return found;
}

bool HasFinished() {
    engine::Ref<BallController>& cache = Cached().ball;
    if (!cache.Get()) {
        // Only the first ball of the list is kept. With no ball at all the play counts as not
        // finished.
        for (BallController* ball : engine::FindObjectsOfType<BallController>(true)) {
            cache = engine::Ref<BallController>(ball);
            break;
        }
    }
    const BallController* ball = cache.Get();
    return ball != nullptr && ball->isFinished();
}

} // namespace

const char* PlayOutcome::ResultName(Result result) {
    switch (result) {
    case Result::Finished:
        return "finished";
    case Result::Lost:
        return "lost";
    // Leaves the switch for the shared return below, so a value outside the enum also reads as
    // "running".
    case Result::Running:
        break;
    }
    return "running";
}

// The ordered JSON type keeps the keys in the order listed here, and the result goes out as its
// name, not its number.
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
    // Instance is asked for only once one is known to exist; without one, song stays 0 and hard
    // stays false.
    if (GameData::IsInstanceValid()) {
        outcome.song = GameData::Instance()->CurrentLevel();
        outcome.hard = GameData::Instance()->isHardMode();
    }
    const LevelController* level = Find(Cached().level);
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
        // Replaces the maximum worked out from the node count above, so this block must come after
        // the level's. The stars have no other source and stay 0 without the menu.
        outcome.maxScore = menu->maxScore;
        outcome.stars = menu->countStar;
    }
    // Finished is tested first and wins over a lost state; when neither holds, the result stays
    // Running.
    if (HasFinished()) {
        outcome.result = PlayOutcome::Result::Finished;
    } else if (const GamePlayController* controller = Find(Cached().controller);
               controller != nullptr && controller->IsGamePlayStatus(GameManager::GamePlayState::lose)) {
        outcome.result = PlayOutcome::Result::Lost;
    }
    return outcome;
}

bool IsPlayRefused() {
    const GamePlayController* controller = Find(Cached().controller);
    // A null level alone is not enough: before placing has been tried it only means "not yet".
    // Both conditions together mean it was tried and gave nothing.
    return controller != nullptr && controller->hasPlacedLevel() && controller->placedLevel() == nullptr;
}

bool WritePlayReport(const std::string& path, const PlayOutcome& outcome) {
    std::string error;
    // dump without an indent puts the whole object on a single line, which the newline ends.
    if (!engine::WriteFileAtomic(path, outcome.ToJson().dump() + "\n", &error)) {
        engine::Debug::LogError("Report: cannot write '" + path + "' (" + error + "); no report");
        return false;
    }
    return true;
}

void game_lifetime::ResetPlayReport() {
    // Assigning an empty set drops all the handles at once, so the next read searches the new
    // scene.
    Cached() = {};
}
