/*
 * Shows and hides the tutorial's hand and text, and sets the dimming layer once in Start. Dark and
 * UnDark move only the hand, and do not touch _isDark or the layer.
 */
#include "game/hud/dark_screen.h"

#include "engine/objects/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Corvantis::Scripts::UI {

namespace {

// The hand taps the air twice a second while it shows.
void StartTapGesture(engine::GameObject* hand) {
    // Starting over from scale 1 keeps a repeated call from looping from a half-shrunk hand. The
    // loop runs in real time, so the hand keeps tapping while the game's time scale is 0.
    engine::Transform* t = hand->transform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::one());
    engine::TweenScale(t, 0.85f, 0.25f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

} // namespace

void DarkScreen::Start() {
    if (engine::Image* dark = _dark.Get())
        dark->gameObject()->SetActive(_isDark);
}

void DarkScreen::Dark(float value) {
    (void)value;
    if (engine::GameObject* hand = _hand.Get()) {
        hand->SetActive(true);
        StartTapGesture(hand);
    }
}

void DarkScreen::UnDark(float _timeFade) {
    (void)_timeFade;
    if (engine::GameObject* hand = _hand.Get()) {
        // The gesture has no end of its own, so it is stopped before the hand is hidden.
        engine::Tweens::Kill(hand->transform());
        hand->SetActive(false);
    }
}

void DarkScreen::ShowText() {
    if (engine::Text* text = _txtTutorial.Get())
        text->gameObject()->SetActive(true);
}

void DarkScreen::DisableText() {
    if (engine::Text* text = _txtTutorial.Get())
        text->gameObject()->SetActive(false);
}

} // namespace Corvantis::Scripts::UI
