#pragma once

#include "ads/tracking/analytic_id.h"
#include "ads/tracking/tracking_manager_custom.h"

#include <functional>
#include <string>

// The menus' way to the services facade's rewarded and interstitial ads. Each
// call goes to API unless a hook is set, which lets a test or a tool answer
// for the facade (earned or not, shown or not). Cleared with the object world.
struct MenuAds {
    using Answer = std::function<void(bool)>;
    using ButtonName = TrackingManagerCustom::ButtonName;

    std::function<void(Answer onClosed, ButtonName buttonName)> showReward;
    // isAdmob: the request goes to the ad network's own interstitial.
    std::function<void(Answer onClosed, AnalyticID::LocationTracking location, bool isAdmob)> showFull;

    static MenuAds& Get();
    static void ShowReward(Answer onClosed, ButtonName buttonName);
    static void ShowFull(Answer onClosed, AnalyticID::LocationTracking location, bool isAdmob = false);
};
