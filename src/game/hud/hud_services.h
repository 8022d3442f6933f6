#pragma once

#include <functional>

// What the play screen asks of the ads facade and of the level-end reports,
// which start-up connects. A hook left empty behaves as a facade that has no
// ad to show: the interstitial's callback comes at once with false, the banner
// stays hidden, nothing is reported. Cleared with the object world.
struct HudServices {
    // An interstitial for the play's placement; ignoreInterval skips the
    // facade's minimum time between interstitials. onClosed runs exactly once,
    // shown or not.
    std::function<void(std::function<void(bool shown)> onClosed, bool ignoreInterval)> showFull;
    // The collapsible banner at the bottom of the screen.
    std::function<void()> showCollapsibleBanner;
    // The level-end report of a player leaving the play for the home screen.
    std::function<void()> trackingBackHome;

    static HudServices& Get();

    // Through the hooks, with the fallbacks above.
    static void ShowFull(std::function<void(bool shown)> onClosed, bool ignoreInterval);
    static void ShowCollapsibleBanner();
    static void TrackingBackHome();
};
