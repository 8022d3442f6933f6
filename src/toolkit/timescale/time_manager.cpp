/*
 * Turns four game events into changes of the engine's time scale and physics step. Start
 * subscribes the handlers and records the normal step; OnDestroy unsubscribes them. A slow motion
 * lowers both values at once, then Update raises the scale frame by frame until DoNormal restores
 * the step and clears the state. The static pause flag holds that recovery still while it is set.
 */
#include "toolkit/timescale/time_manager.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/time/time.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/lifetime/toolkit_state.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// A slow motion at scale s runs its physics at s times the normal step, so
// bodies move as smoothly as at full speed.
constexpr float kSlowMotionBaseStepSec = 0.02f;

} // namespace

void toolkit_state::ResetTimeManager() {
    // The flag is static and outlives any instance, so it has to be cleared apart from them.
    TimeManager::isPause = false;
}

void TimeManager::RegisterInstance() {
    SingletonComponent<TimeManager>::RegisterInstance();
}

void TimeManager::Start() {
    using Varnel::EventDispatcher;
    using Varnel::EventID;
    using Varnel::EventListener;
    EventDispatcher::RegisterListener(EventID::PauseGame, EventListener(this, &TimeManager::OnPauseGame));
    EventDispatcher::RegisterListener(EventID::ContinueGame,
                                      EventListener(this, &TimeManager::OnContinueGame));
    EventDispatcher::RegisterListener(EventID::Slomotion, EventListener(this, &TimeManager::OnSlomotion));
    EventDispatcher::RegisterListener(EventID::ResetTime, EventListener(this, &TimeManager::OnResetTime));
    isListening = true;
    // DoNormal restores this value, so it has to be read before a slow motion changes the step.
    startFixedDeltaTime = engine::Time::fixedDeltaTime();
}

void TimeManager::OnDestroy() {
    // Until Start has subscribed the handlers there is nothing to remove.
    if (!isListening)
        return;
    using Varnel::EventDispatcher;
    using Varnel::EventID;
    using Varnel::EventListener;
    EventDispatcher::RemoveListener(EventID::PauseGame, EventListener(this, &TimeManager::OnPauseGame));
    EventDispatcher::RemoveListener(EventID::ContinueGame, EventListener(this, &TimeManager::OnContinueGame));
    EventDispatcher::RemoveListener(EventID::Slomotion, EventListener(this, &TimeManager::OnSlomotion));
    EventDispatcher::RemoveListener(EventID::ResetTime, EventListener(this, &TimeManager::OnResetTime));
    isListening = false;
}

void TimeManager::Update() {
    if (isPause || !isSlomotion)
        return;
    // Unscaled time keeps the recovery rate independent of the scale being raised; scaled time
    // would stand still at 0. With the defaults the scale gains 0.5 per real second, so from 0.2
    // it reaches 1 after about 1.6 seconds.
    currentTimeScale += (1.0f / slowdownLength) * engine::Time::unscaledDeltaTime();
    currentTimeScale = std::clamp(currentTimeScale, 0.0f, 1.0f);
    SetTimeScale(currentTimeScale);
    if (currentTimeScale >= 1.0f)
        DoNormal();
}

void TimeManager::SetTimeScale(float value) {
    engine::Time::SetTimeScale(value);
    engine::Debug::Log(fmt::format("Timescale : {}", engine::Time::timeScale()));
}

void TimeManager::SetPause(bool value) {
    isPause = value;
    SetTimeScale(value ? 0.0f : 1.0f);
}

void TimeManager::DoSlomotion(float slowdown) {
    isSlomotion = true;
    currentTimeScale = slowdown;
    SetTimeScale(slowdown);
    // At the default factor 0.2 the step becomes 0.004 s. It stays there during the recovery,
    // until DoNormal.
    SetFixedDeltaTime(slowdown * kSlowMotionBaseStepSec);
}

void TimeManager::DoSlomotion() {
    DoSlomotion(slowdownFactor);
}

void TimeManager::DoNormal() {
    isSlomotion = false;
    currentTimeScale = 1.0f;
    // This also puts the engine's scale back to 1, so no separate SetTimeScale call is needed.
    SetPause(false);
    SetFixedDeltaTime(startFixedDeltaTime);
}

void TimeManager::SetFixedDeltaTime(float value) {
    engine::Time::SetFixedDeltaTime(value);
}

void TimeManager::OnPauseGame() {
    SetPause(true);
}
void TimeManager::OnContinueGame() {
    SetPause(false);
}
void TimeManager::OnResetTime() {
    DoNormal();
}

void TimeManager::OnSlomotion(engine::Component*, const std::optional<Varnel::EventParams>& param) {
    if (!param || param->empty()) {
        DoSlomotion();
        return;
    }
    // The pointer form of any_cast gives null instead of throwing when the type is not exactly
    // int, so a float payload ends in the default slow motion below.
    const int* scale = std::any_cast<int>(&param->front());
    if (scale == nullptr) {
        engine::Debug::LogError(
            fmt::format("TimeManager: Slomotion carries a {} where an integer scale belongs; "
                        "the default slow motion runs",
                        param->front().type().name()));
        DoSlomotion();
        return;
    }
    DoSlomotion(static_cast<float>(*scale));
}
