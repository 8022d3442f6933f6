/*
 * Registers the currency bar's ticket and diamond buttons as landing points for flying rewards and
 * gives the diamond and settings buttons their click handlers, all once in Start.
 */
#include "game/menus/currency_manager.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

#include "game/menus/add_item_effect_manager.h"

// The effect manager has to be live by now: nothing here retries, so otherwise the counters stay
// unregistered. A button that is not set is skipped.
void CurrencyManager::Start() {
    // Rewards fly to these counters.
    if (AddItemEffectManager* effects =
            AddItemEffectManager::IsInstanceValid() ? AddItemEffectManager::Instance() : nullptr) {
        // The cast is unchecked and relies on the button's object having been made with a
        // RectTransform.
        if (engine::Button* coins = coinButton.Get())
            effects->SetCounter(ItemResourceType::ticket,
                                static_cast<engine::RectTransform*>(coins->transform()));
        if (engine::Button* diamonds = diamondButton.Get())
            effects->SetCounter(ItemResourceType::Diamond,
                                static_cast<engine::RectTransform*>(diamonds->transform()));
    }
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
