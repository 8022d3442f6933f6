/*
 * Hands each press to the live LevelController's ButtonDown and drops it when there is none.
 */
#include "game/hud/button_tap_down.h"

#include "game/play/level_controller.h"

void ButtonTapDown::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    if (LevelController* level = LevelController::Instance())
        level->ButtonDown();
}
