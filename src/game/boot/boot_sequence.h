#pragma once

#include "engine/objects/behaviour.h"
#include "engine/routines/routine.h"

#include "game/boot/game_boot.h"

// The start-up scene's sequence: creates the services object, waits (at most kMaxStartWaitSec of real time)
// for the saves, the facade and the remote values, applies the command line's
// request, then asks the scene loader for the play scene when a song was asked
// for, else for the home scene.
class BootSequence : public engine::Behaviour {
public:
    GameBoot::StartRequest request;

protected:
    // Makes the services object when none lives yet (the first start-up).
    void Awake() override;
    void Start() override;

private:
    engine::Routine Run();
};
