#pragma once

#include "toolkit/core/event_listener.h"
#include "toolkit/core/singleton_component.h"

#include <optional>

namespace engine {
class Component;
}

// Owns the engine's time scale: pauses and resumes game time, runs a slow
// motion that recovers to normal speed by itself over real time, and goes
// back to normal speed when a scene is about to activate. Listens for
// PauseGame, ContinueGame, Slomotion (optional payload: an integer scale)
// and ResetTime. Main thread only.
class TimeManager : public SingletonComponent<TimeManager> {
public:
    // Game time is paused. Shared by every instance; false in a new world.
    static inline bool isPause = false;

    float slowdownFactor = 0.2f;
    // Seconds of real time a slow motion from 0 would take to reach 1.
    float slowdownLength = 2.0f;
    float currentTimeScale = 1.0f;
    // Replaced on the first frame by the engine's physics step length.
    float startFixedDeltaTime = 0.02f;
    bool isSlomotion = false;

    void RegisterInstance() override;

    // Sets the engine's time scale and logs "Timescale : <scale>".
    void SetTimeScale(float value);
    // Scale 0 (pause) or 1.
    void SetPause(bool value);
    void DoSlomotion(float slowdown);
    void DoSlomotion();
    // Ends any slow motion and any pause.
    void DoNormal();
    void SetFixedDeltaTime(float value);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPauseGame();
    void OnContinueGame();
    void OnSlomotion(engine::Component* sender, const std::optional<Varnel::EventParams>& param);
    void OnResetTime();

    bool isListening = false;
};
