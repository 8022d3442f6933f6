#pragma once

#include "engine/objects/behaviour.h"
#include "engine/routines/routine.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

// The ball's contacts with the level's triggers: a question opens the timing
// demo, "BeforeFinish" arms the finish, and "Finish" ends the play with the
// win report and the end-of-level popup. The finish runs once per play, however
// many finish triggers the ball passes.
class BallController : public engine::Behaviour {
public:
    // Set when the recording scene's replay reaches the finish.
    static inline bool isEndLevel = false;
    static const int EmissionColor;

    // Delay between the finish and the end-of-level popup, in game seconds.
    static constexpr float kShowWinDelaySec = 0.05f;

    // The finish has run in this play.
    bool isFinished() const { return hasFinished; }

    // The first-win gift on the player's first finish ever, else the result popup.
    void WaitShowWin();
    void LoadHome();
    // Hides obj after half a second of game time.
    engine::Routine IEdisableTube(engine::GameObject* obj);

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Finish();

    bool hasFinished = false;
};
