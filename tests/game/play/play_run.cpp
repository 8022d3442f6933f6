/*
 * Places a level in the headless world, points its links at the fixture's recording fields and
 * moves it on frame by frame. Play has to come before Tap and RingOfNode, which use level without
 * a check. The links capture this, so a PlayRun must stay in place while its level runs.
 */
#include "play_run.h"

#include "engine/objects/game_object.h"
#include "engine/objects/template.h"

#include "game/play/dictionary_controller.h"
#include "game/play/level_builder.h"
#include "game/play/ring_zoom.h"
#include "game/remote/firebase_remote.h"

#include <gtest/gtest.h>

#include <cmath>

namespace playtest {

namespace {
constexpr double kFrameSec = 0.02;
} // namespace

PlayRun::PlayRun(RunOptions options) {
    if (options.playerState) {
        data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        data->SetIsShowTut(true);
        data->SetIsHardMode(options.hardMode);
    }
    if (options.lives) {
        engine::GameObject::Create("FirebaseRemote")->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
    }
}

LevelController& PlayRun::Play(const LevelData& levelData,
                               std::function<void(engine::GameObject& root)> dressLevel) {
    const engine::Template levelTemplate("Level", [levelData, dressLevel] {
        std::unique_ptr<engine::GameObject> root = BuildLevelTree(levelData);
        if (dressLevel) {
            dressLevel(*root);
        }
        return root;
    });
    engine::GameObject* root = engine::Object::Instantiate(levelTemplate);
    level = root->GetComponent<LevelController>();
    PlayLinks& links = level->links;
    // The link carries no value, so the score is read back from the judgement; -1 marks a level
    // that is gone.
    links.onScoreChanged = [this] { hudScore = level ? level->judge.score : -1; };
    links.setMaxScore = [this](int value) { maxScore = value; };
    links.onStartGame = [] {};
    links.loseLifeIcon = [this](int missOn) { lostIcons.push_back(missOn); };
    links.resetLifeIcons = [this] { ++iconResets; };
    links.pauseGame = [this](bool isShowBtn) { pauses.push_back(isShowBtn); };
    links.openRevivePopup = [this] { ++revivePopups; };
    links.showTapResult = [this](TapResult result, engine::Vector3, int) { shownResults.push_back(result); };
    // The links are set before this frame, so calls made during set-up are recorded too.
    Frames(1);
    // The home demo starts itself at set-up; a play waits for its countdown.
    if (!level->isInHome) {
        level->StartGame();
    }
    return *level;
}

void PlayRun::Frames(int count) {
    world.Step(count, kFrameSec);
}

void PlayRun::RunUntil(float timeSec) {
    // The 1e-4 margin absorbs float rounding: a clock at 0.49999 counts as 0.5 and costs no extra
    // frame. The guard ends the loop after 100000 frames, 2000 s of world time.
    for (int guard = 0; guard < 100000 && level && level->TimeOnSet() < timeSec - 1e-4f; ++guard) {
        const float before = level->TimeOnSet();
        Frames(1);
        // The first eleven passes cannot return here, which gives a clock that has not moved yet
        // time to start.
        if (level->TimeOnSet() == before && !level->startGame && guard > 10) {
            return; // the clock has stopped (a loss): nothing more will come
        }
    }
}

RingZoom* PlayRun::RingOfNode(int node) const {
    // The map is keyed by the node's step, not by its place in listNode; at throws when that step
    // has no ring.
    const int step = level->listNode()[static_cast<size_t>(node)].nodeID;
    return level->dictionaryController->transformToRingZoomScriptMap.at(step).Get();
}

} // namespace playtest
