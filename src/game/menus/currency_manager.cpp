#include "game/menus/currency_manager.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"

void CurrencyManager::Start() {
    // The shop and the settings these lead to are not part of the game yet: the handlers only log.
    if (engine::Button* button = diamondButton.Get())
        button->onClick.AddListener([] {
            engine::Debug::LogError(
                "CanvasManager.Push(GlobalUIInfo.NotEnoughCoinPopup, new object[] { false });");
        });
    if (engine::Button* button = settingButton.Get())
        button->onClick.AddListener([] {
            engine::Debug::LogError(
                "CanvasManager.Instance.Push(eUIName.SettingPopup, new object[] { true });");
        });
}
