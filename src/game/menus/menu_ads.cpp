/*
 * Sends the menus' ad requests to a hook when one is set and otherwise to API, moving the caller's
 * callback along in both cases.
 */
#include "game/menus/menu_ads.h"

#include "ads/api/api.h"
#include "game/lifetime/game_lifetime.h"

MenuAds& MenuAds::Get() {
    // Allocated once and never deleted, so the hooks outlive the destruction of other statics at
    // exit.
    static MenuAds& hooks = *new MenuAds;
    return hooks;
}

void game_lifetime::ResetMenuAds() {
    MenuAds::Get() = MenuAds{};
}

void MenuAds::ShowReward(Answer onClosed, ButtonName buttonName) {
    if (Get().showReward) {
        Get().showReward(std::move(onClosed), buttonName);
        return;
    }
    API::ShowReward(std::move(onClosed), buttonName);
}

void MenuAds::ShowFull(Answer onClosed, AnalyticID::LocationTracking location, bool isAdmob) {
    if (Get().showFull) {
        Get().showFull(std::move(onClosed), location, isAdmob);
        return;
    }
    if (isAdmob)
        API::ShowFullAdmob(std::move(onClosed), location);
    else
        API::ShowFull(std::move(onClosed), location);
}
