#pragma once

#include "engine/objects/behaviour.h"

#include "ads/tracking/tracking_manager_custom.h"

// Placed on a screen or a button in a scene: reports the screen's appearance
// and the button's clicks as game_screen events, and moves the current
// location to the screen it opens. Fields are scene data.
class TrackingGameScreen : public engine::CopyableBehaviour<TrackingGameScreen> {
public:
    TrackingManagerCustom::ButtonName buttonName = TrackingManagerCustom::ButtonName::None;
    TrackingManagerCustom::ScreenName screenOpen = TrackingManagerCustom::ScreenName::None;
    // None: filled with the location at the first report and kept after.
    TrackingManagerCustom::ScreenName screenClose = TrackingManagerCustom::ScreenName::None;
    bool isTrackingShowButton = false;
    bool isTrackingClickButton = true;

    void OnEnable() override;
    void Start() override;

private:
    void FillScreenClose();
    void OnClick();
};

// Marks an object as a screen for analytics; it has no behaviour.
class ScreenAnalytics : public engine::CopyableBehaviour<ScreenAnalytics> {};
