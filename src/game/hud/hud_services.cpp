#include "game/hud/hud_services.h"

#include "engine/loop/player_loop.h"

#include <utility>

HudServices& HudServices::Get() {
    static HudServices services;
    static const int hook = engine::ResetHooks::Register("HudServices", [] { services = HudServices{}; });
    (void)hook;
    return services;
}

void HudServices::ShowFull(std::function<void(bool shown)> onClosed, bool ignoreInterval) {
    if (Get().showFull) {
        Get().showFull(std::move(onClosed), ignoreInterval);
    } else if (onClosed) {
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
