/*
 * Raises the no-internet panel from a watcher that polls the network, and lets the panel's retry
 * button lower it again. The watcher only ever shows the panel; hiding is left to RetryClick,
 * which first asks the same HasTurnOffInternet test.
 */
#include "game/prompts/internet_checker.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"

#include "toolkit/general/network_reachability.h"
#include "toolkit/ui/canvas_manager.h"

bool InternetChecker::HasTurnOffInternet() {
    return Varnel::NetworkStatus::internetReachability() == Varnel::NetworkReachability::NotReachable;
}

void InternetChecker::Start() {
    ShowWhenOffline();
}

void InternetChecker::Update() {
    ShowWhenOffline();
}

void InternetChecker::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus)
        ShowWhenOffline();
}

void InternetChecker::ShowWhenOffline() {
    engine::GameObject* panel = noInternetPopup.Get();
    // The panel's own state is tested before the network, so the network is not queried while the
    // panel is up.
    if (panel != nullptr && !panel->activeSelf() && HasTurnOffInternet())
        panel->SetActive(true);
}

void InternetPopUp::Start() {
    if (engine::Button* button = retryButton.Get())
        button->onClick.AddListener([this] { RetryClick(); });
}

void InternetPopUp::OnEnable() {
    // Taken anew at each showing, because OnDisable puts back exactly this value.
    crrTimeScale = engine::Time::timeScale();
}

void InternetPopUp::OnDisable() {
    engine::Time::SetTimeScale(crrTimeScale);
}

void InternetPopUp::RetryClick() {
    // Still offline: the panel stays up and the press has no effect.
    if (InternetChecker::HasTurnOffInternet())
        return;
    if (Varnel::UIManager::CanvasManager::IsInstanceValid()) {
        engine::Debug::LogError("if (!CanvasManager.Instance.IsShowing(eUIName.SettingPopup))\n"
                                "{\n"
                                "    Time.timeScale = 1;\n"
                                "}");
    } else {
        engine::Time::SetTimeScale(1.0f);
    }
    gameObject()->SetActive(false);
}
