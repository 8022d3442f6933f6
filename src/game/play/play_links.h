#pragma once

#include "engine/math/vector.h"

#include "game/play/play_rules.h"

#include <functional>

// What a level asks of the play screen and the services around it. The play
// scene fills these in when it places the level; a link left empty does
// nothing, so a level also runs on its own (the home demo, tools, tests).
struct PlayLinks {
    // The heads-up display: the score rose (the judgement keeps it; the
    // display redraws), its maximum, life icons. onStartGame is set only when
    // a display exists: the song start then also counts a play and reports
    // the level start.
    std::function<void()> onScoreChanged;
    std::function<void(int maxScore)> setMaxScore;
    std::function<void()> onStartGame;
    // The life icon at position missOn goes; its animated twin shows.
    std::function<void(int missOn)> loseLifeIcon;
    std::function<void()> hidePauseButton;
    std::function<void()> resetLifeIcons;
    // Stops game time and the song; the continue button shows when isShowBtn.
    std::function<void(bool isShowBtn)> pauseGame;

    // A judged tap, at the ring's world position: result label, vibration
    // and the combo effect (combo is the count after this tap). The level
    // shows the burst itself, from the scene's pools.
    std::function<void(TapResult result, engine::Vector3 ringPosition, int combo)> showTapResult;
    // An expired ring, at its world position.
    std::function<void(engine::Vector3 ringPosition)> showRingMiss;
    // The very first tap of the first-run tutorial (lift the dark screen and
    // resume), before it is judged.
    std::function<void()> onTutorialTap;

    // The play was lost: open the revive popup.
    std::function<void()> openRevivePopup;

    // The level is replayed by the recording scene: no nodes, no keys. Also
    // set at set-up when the content registry says the recording scene runs.
    bool isRecord = false;
};
