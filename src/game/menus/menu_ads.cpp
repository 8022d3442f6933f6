#include "game/menus/menu_ads.h"

#include "engine/loop/player_loop.h"

#include "ads/api/api.h"

MenuAds& MenuAds::Get() {
    static MenuAds& hooks = *new MenuAds;
    static const int reset = engine::ResetHooks::Register("MenuAds", [] { hooks = MenuAds{}; });
    (void)reset;
    return hooks;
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
