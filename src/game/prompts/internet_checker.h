#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

// Watches the network and shows the blocking no-internet panel whenever the
// device reports none: on the first frame, on every frame while the panel is
// down, and when the game comes back to the foreground. Main thread only.
class InternetChecker : public SingletonComponent<InternetChecker> {
public:
    engine::Ref<engine::GameObject> noInternetPopup;

    static bool HasTurnOffInternet();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    void ShowWhenOffline();
};

// The no-internet panel itself. It holds the game's time scale while it
// shows and gives it back when it hides; retry hides it once the network is
// back.
class InternetPopUp : public engine::Behaviour {
public:
    engine::Ref<engine::Button> retryButton;
    float crrTimeScale = 1.0f;

    void RetryClick();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
