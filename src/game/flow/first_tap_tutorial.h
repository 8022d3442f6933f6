#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

class LevelController;

// The first-run tutorial of a play: while the player has never tapped, the
// song fades from the first ring's opening and the game slows to a stop just
// before the first node, its ring green, until the first tap; that tap lifts
// the dark screen and brings the game back to normal speed, the song put back
// on the clock.
//
// It sits on the level's root, next to the LevelController, and checks once
// per fixed step right after the level's own step. The level's check runs
// before that step's ring opening, so the ring count it sees is the one from
// the step before: this check uses the count it saw last time.
class FirstTapTutorial : public engine::Behaviour {
public:
    // Seconds before the first node's time at which the game starts to slow.
    static constexpr float kSlowLeadSec = 0.15f;
    // The song fade's threshold ahead of the slow-down.
    static constexpr float kFadeLeadSec = 1.3f;
    static constexpr int kDarkAlpha = 170;
    static constexpr float kUnDarkSec = 0.15f;

    engine::Ref<LevelController> level;

    void CheckTutotialFirstClick();
    // The first tap of the tutorial, before it is judged.
    void OnFirstTap();

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine ResumeRoutine();

    int indexNodeSeen = 0;
};
