/*
 * Keeps one shared set of optional hooks and calls each only when it is set. A reset assigns an
 * empty set over the shared one, so a reference from Get stays valid.
 */
#include "game/hud/hud_services.h"

#include "engine/loop/player_loop.h"

#include "game/lifetime/game_lifetime.h"

#include <utility>

HudServices& HudServices::Get() {
    static HudServices services;
    return services;
}

void HudServices::ShowFull(std::function<void(bool shown)> onClosed, bool ignoreInterval) {
    if (Get().showFull) {
        Get().showFull(std::move(onClosed), ignoreInterval);
    } else if (onClosed) {
        // Answers even without a hook, so a caller waiting to go on is not left hanging.
        onClosed(false);
    }
}

void HudServices::ShowCollapsibleBanner() {
    if (Get().showCollapsibleBanner)
        Get().showCollapsibleBanner();
}

void HudServices::TrackingBackHome() {
    if (Get().trackingBackHome)
        Get().trackingBackHome();
}

void game_lifetime::ResetHudServices() {
    HudServices::Get() = HudServices{};
}
