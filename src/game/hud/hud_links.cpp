/*
 * Connects a level's callbacks to the play screen, so the level needs no pointer to the menu. The
 * callbacks that touch the menu look it up when they run and do nothing if there is none. Labels
 * and the combo counter go round the menu: they come from the pool and from ComboFx, each with its
 * own null check.
 */
#include "game/hud/hud_links.h"

#include "engine/objects/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/hud/combo_fx.h"
#include "game/hud/gameplay_menu.h"
#include "game/hud/text_status_controller.h"
#include "game/play/play_links.h"
#include "toolkit/pool/pooling_manager.h"

#include <cstddef>

namespace HudLinks {

namespace {

// The display when it shows, or none without a log: a level also runs
// without one (the home demo, the recording scene).
GameplayMenu* Menu() {
    return GameplayMenu::IsInstanceValid() ? GameplayMenu::Instance() : nullptr;
}

void SetShown(engine::Image* image, bool isShown) {
    if (image != nullptr)
        image->gameObject()->SetActive(isShown);
}

} // namespace

void ShowLabel(TapResult result, engine::Vector3 ringPosition) {
    using Varnel::ObjectPool::PoolingManager;
    PoolingManager* pool = PoolingManager::Instance();
    if (pool == nullptr)
        return;
    // The cast gives null both when the pool hands out nothing and when the object is of another
    // type; the tap then simply has no label.
    auto* label = dynamic_cast<TextStatusController*>(pool->GetObject(
        Varnel::ObjectPool::ePoolKey::TextStatus, nullptr, ringPosition + engine::Vector3(0.0f, 1.0f, 0.0f)));
    if (label != nullptr)
        label->SetUp(static_cast<int>(result));
}

void ShowTapResult(TapResult result, engine::Vector3 ringPosition, int combo) {
    ShowLabel(result, ringPosition);
    if (result != TapResult::Perfect)
        return;
    using Corvantis::Scripts::GamePlay::ComboFxScripts::ComboFx;
    if (ComboFx* fx = ComboFx::Instance())
        fx->SetData(combo);
}

// Positions count from 0. A negative one is refused before the cast, which would turn -1 into a
// huge index. Each list is checked against its own size, so a short one skips only its own part.
void LoseLifeIcon(int missOn) {
    GameplayMenu* menu = Menu();
    if (menu == nullptr || missOn < 0)
        return;
    const auto index = static_cast<std::size_t>(missOn);
    if (index < menu->listMissOn.size())
        SetShown(menu->listMissOn[index].Get(), false);
    if (index < menu->listMissOnAnim.size()) {
        if (engine::Image* twin = menu->listMissOnAnim[index].Get()) {
            SetShown(twin, true);
            engine::Transform* t = twin->transform();
            // Ends a tween still running on the twin, so that two do not work on its scale at
            // once.
            engine::Tweens::Kill(t, true);
            engine::TweenPunchScale(t, engine::Vector3::one() * 0.6f, 0.5f, 8, 0.5f);
        }
    }
}

// Walks both lists whole instead of tracking which lives went, so a second call, or one with no
// life lost, ends in the same state.
void ResetLifeIcons() {
    GameplayMenu* menu = Menu();
    if (menu == nullptr)
        return;
    for (const engine::Ref<engine::Image>& on : menu->listMissOn)
        SetShown(on.Get(), true);
    for (const engine::Ref<engine::Image>& twin : menu->listMissOnAnim)
        SetShown(twin.Get(), false);
}

// The lambdas capture nothing, so the links hold no reference to a screen that may be gone when
// they are called.
void ConnectHud(PlayLinks& links) {
    links.onScoreChanged = [] {
        if (GameplayMenu* menu = Menu())
            menu->UpdateProgress();
    };
    links.setMaxScore = [](int maxScore) {
        if (GameplayMenu* menu = Menu())
            menu->maxScore = maxScore;
    };
    links.onStartGame = [] {
        if (GameplayMenu* menu = Menu())
            menu->isStartGame = true;
    };
    links.loseLifeIcon = LoseLifeIcon;
    links.hidePauseButton = [] {
        if (GameplayMenu* menu = Menu(); menu != nullptr && menu->pauseBtn)
            menu->pauseBtn->gameObject()->SetActive(false);
    };
    links.resetLifeIcons = ResetLifeIcons;
    links.pauseGame = [](bool isShowBtn) {
        if (GameplayMenu* menu = Menu())
            menu->PauseGame(isShowBtn);
    };
    links.showTapResult = ShowTapResult;
    // An expired ring has no tap and so no combo count; it goes straight to the label.
    links.showRingMiss = [](engine::Vector3 ringPosition) { ShowLabel(TapResult::Miss, ringPosition); };
}

} // namespace HudLinks
