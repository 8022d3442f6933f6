/*
 * Runs the first-tap lesson against the level's clock. While no tap is on record, each fixed step
 * checks whether the song is near enough to the first node to fade the volume, darken the screen
 * and slow the game; two flags on the level make each stage happen once. Start hooks the level's
 * tutorial tap to OnFirstTap, which lifts the dark and starts ResumeRoutine to restore normal
 * speed. The play screen is reached through optional hooks, each tested before use.
 */
#include "game/flow/first_tap_tutorial.h"

#include "engine/math/color.h"

#include "game/flow/play_screen_hooks.h"
#include "game/play/dictionary_controller.h"
#include "game/play/level_controller.h"
#include "game/play/ring_zoom.h"
#include "game/state/game_data.h"

namespace {

constexpr float kGreenGlow = 1000.0f;

// Without game data the player counts as having tapped, so no tutorial runs.
bool HasTapped() {
    return !GameData::IsInstanceValid() || GameData::Instance()->isShowTut();
}

} // namespace

void FirstTapTutorial::Start() {
    if (level) {
        // The level keeps this callback, so it holds a reference that can turn null rather than a
        // bare pointer to the tutorial.
        engine::Ref<FirstTapTutorial> self(this);
        level->links.onTutorialTap = [self] {
            if (FirstTapTutorial* tutorial = self.Get()) {
                tutorial->OnFirstTap();
            }
        };
    }
}

void FirstTapTutorial::FixedUpdate() {
    LevelController* play = level.Get();
    if (play == nullptr || !play->startGame || play->links.isRecord) {
        return;
    }
    if (play->indexStep >= static_cast<int>(play->listTimeStep.size())) {
        return;
    }
    CheckTutotialFirstClick();
    indexNodeSeen = play->judge.indexNode;
}

void FirstTapTutorial::CheckTutotialFirstClick() {
    LevelController* play = level.Get();
    if (play == nullptr || HasTapped() || play->judge.nodeCount() == 0) {
        return;
    }
    if (indexNodeSeen < 1) {
        return;
    }
    DictionaryController* registry = play->dictionaryController.Get();
    const TapJudge& judge = play->judge;
    // The ring at indexRing must exist and be active before the lesson goes on. Once indexRing
    // reaches the node count, or without a registry, this test is passed over.
    if (judge.indexRing < judge.nodeCount() && registry != nullptr) {
        const RingZoom* pending = registry->GetRingZoomScript(judge.listNode[judge.indexRing].nodeID);
        if (pending == nullptr || !pending->gameObject()->activeSelf()) {
            return;
        }
    }
    const float firstNodeSec = judge.NodeTime(0);
    const float now = play->TimeOnSet();
    const PlayScreenHooks& screen = PlayScreenHooks::Get();
    // With the first node at 2.0 s, the slow-down starts at the first step from 1.85 s on.
    if (now >= firstNodeSec - kSlowLeadSec && !play->_slowedTutorial) {
        play->_slowedTutorial = true;
        if (screen.dark) {
            screen.dark(kDarkAlpha);
        }
        if (screen.showText) {
            screen.showText();
        }
        if (screen.slowMotion) {
            screen.slowMotion(false);
        } else {
            // Without a play screen there is no slow-down to wait for.
            play->canTap = true;
        }
        if (registry != nullptr) {
            if (RingZoom* ring = registry->GetRingZoomScript(judge.listNode.front().nodeID)) {
                ring->SetColor(engine::Color::green(), kGreenGlow);
            }
        }
    }
    // Tested second but due earlier: with the first node at 2.0 s the fade starts from 0.55 s. If
    // the check first gets this far after 1.85 s, both stages run in the same step.
    if (now >= firstNodeSec - kFadeLeadSec - kSlowLeadSec && !play->_volumedTutorial) {
        play->_volumedTutorial = true;
        if (screen.fadeVolume) {
            screen.fadeVolume();
        }
    }
}

void FirstTapTutorial::OnFirstTap() {
    const PlayScreenHooks& screen = PlayScreenHooks::Get();
    if (screen.unDark) {
        screen.unDark(kUnDarkSec);
    }
    if (screen.disableText) {
        screen.disableText();
    }
    StartCoroutine(ResumeRoutine());
}

engine::Routine FirstTapTutorial::ResumeRoutine() {
    // Without an isDark hook the condition holds at once and the routine goes straight on.
    co_await engine::WaitUntil([] {
        const PlayScreenHooks& screen = PlayScreenHooks::Get();
        return !screen.isDark || !screen.isDark();
    });
    const PlayScreenHooks& screen = PlayScreenHooks::Get();
    if (screen.endSlowMotion) {
        screen.endSlowMotion();
    } else if (LevelController* play = level.Get()) {
        play->SetTimeAudio();
    }
}
