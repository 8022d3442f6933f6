/*
 * Turns the life of a scene object into game_screen events: enabling it can report a button or a
 * screen appearing, and a click on its button reports the click. The three paths share
 * screenClose, which is filled from the current location before a report. Where a screen opens,
 * the event goes out first and the location moves second, since the event itself reads the
 * location.
 */
#include "ads/tracking/tracking_game_screen.h"

#include "engine/objects/ref.h"
#include "engine/ui/button.h"

using ButtonName = TrackingManagerCustom::ButtonName;
using ButtonState = TrackingManagerCustom::ButtonState;
using ScreenName = TrackingManagerCustom::ScreenName;

// Fills the field once: a value set in the scene or by an earlier call is kept, even if the player
// later arrives from another screen. If no location is known yet, the result is None and the next
// call tries again.
void TrackingGameScreen::FillScreenClose() {
    if (screenClose == ScreenName::None && screenOpen != ScreenName::None) {
        screenClose = TrackingManagerCustom::GetLocation();
    }
}

void TrackingGameScreen::OnEnable() {
    FillScreenClose();
    if (buttonName != ButtonName::None) {
        if (isTrackingShowButton) {
            TrackingManagerCustom::TrackingGameScreen(buttonName, ButtonState::Show, ScreenName::None,
                                                      ScreenName::None);
        }
        // An object with a button name stops here even if it names a screen to open: that screen
        // has not appeared yet, so the location moves in OnClick instead.
        return;
    }
    if (screenOpen != ScreenName::None) {
        TrackingManagerCustom::TrackingGameScreen(ButtonName::None, ButtonState::Show, screenOpen,
                                                  screenClose);
        TrackingManagerCustom::SetLocation(screenOpen);
    }
}

void TrackingGameScreen::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (button == nullptr || !isTrackingClickButton) {
        return;
    }
    // The button may keep its listener after this component is gone, so the listener holds a Ref
    // and checks it on each click instead of capturing this.
    engine::Ref<TrackingGameScreen> self(this);
    button->onClick.AddListener([self] {
        if (TrackingGameScreen* tracker = self.Get()) {
            tracker->OnClick();
        }
    });
}

void TrackingGameScreen::OnClick() {
    FillScreenClose();
    TrackingManagerCustom::TrackingGameScreen(buttonName, ButtonState::Click, screenOpen, screenClose);
    if (screenOpen != ScreenName::None) {
        TrackingManagerCustom::SetLocation(screenOpen);
    }
}
