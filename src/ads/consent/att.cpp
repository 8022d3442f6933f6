/*
 * Gates the tracking explainer and queues what should follow it. CheckATTReadly needs the
 * readiness flag up and no stored "ShowedATT" mark before it activates the explainer object;
 * NextClick later hides that object and runs the queued action.
 */
#include "ads/consent/att.h"

#include "engine/core/player_prefs.h"
#include "engine/objects/game_object.h"

#include "ads/lifetime/ads_lifetime.h"

bool ATT::IsOSReady() {
    isChecked = true;
    return _isOSready;
}

engine::Routine ATT::CRRequestATTracking() {
    IsOSReady();
    co_return;
}

void ATT::ResetFlags() {
    isChecked = false;
    _isOSready = false;
    attTrackingDone = false;
}

bool ATTPopup::ShowedATT() {
    return engine::PlayerPrefs::GetInt("ShowedATT", 0) == 1;
}

void ATTPopup::SetShowedATT(bool value) {
    engine::PlayerPrefs::SetInt("ShowedATT", value ? 1 : 0);
}

bool ATTPopup::CheckATTReadly(std::function<void()> callBack) {
    if (!ATT::IsOSReady() || ShowedATT()) {
        return false;
    }
    if (callBack) {
        // The earlier action is wrapped, not replaced: after requests with A and then B, one
        // NextClick runs A first and B second.
        std::function<void()> previous = std::move(nextAction);
        nextAction = [previous, callBack] {
            if (previous) {
                previous();
            }
            callBack();
        };
    }
    if (engine::GameObject* explainer = attPreObject.Get()) {
        explainer->SetActive(true);
    }
    return true;
}

void ATTPopup::NextClick() {
    if (engine::GameObject* explainer = attPreObject.Get()) {
        explainer->SetActive(false);
    }
    if (nextAction) {
        nextAction();
    }
}

void ads_lifetime::ResetAttFlags() {
    ATT::ResetFlags();
}
