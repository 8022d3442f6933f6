#include "toolkit/ui/android_back_button.h"

#include "engine/input/input.h"
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"

void AndroidBackButton::Awake() {
    button = GetComponent<engine::Button>();
}

void AndroidBackButton::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape))
        return;
    // Press skips a button that is not interactable, so a locked screen's back key stays silent.
    if (engine::Button* target = button.Get())
        target->Press();
}
