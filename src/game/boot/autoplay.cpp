#include "game/boot/autoplay.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"

#include "game/hud/gameplay_menu.h"
#include "game/play/level_controller.h"
#include "game/state/game_data.h"

#include <algorithm>

namespace {

// Taps are read on the frame after they are pressed; press them this much
// song time early so that they land on their target.
constexpr float kInputLeadSec = 1.0f / 60.0f;
// A tap earlier than this past the midpoint from the previous node is ignored.
constexpr float kMidpointMarginSec = 0.03f;

LevelController* LiveLevel() {
    if (LevelController::IsInstanceValid()) {
        return LevelController::Instance();
    }
    return engine::FindFirstActive<LevelController>();
}

} // namespace

std::optional<Autoplay::Mode> Autoplay::ParseMode(std::string_view text) {
    if (text == "perfect") {
        return Mode::Perfect;
    }
    if (text == "great") {
        return Mode::Great;
    }
    if (text == "miss") {
        return Mode::Miss;
    }
    if (text == "random") {
        return Mode::Random;
    }
    return std::nullopt;
}

void Autoplay::Start() {
    random.seed(seed);
}

void Autoplay::PressTap() {
    engine::Input::InjectKeyDown(engine::KeyCode::Z);
    isKeyDown = true;
}

std::optional<float> Autoplay::TapTime(const LevelController& level, int node) {
    const float nodeSec = level.judge.NodeTime(node);
    float offset = 0.0f;
    switch (mode) {
    case Mode::Perfect:
        offset = 0.0f;
        break;
    case Mode::Great:
        offset = kGreatOffsetSec;
        break;
    case Mode::Random:
        offset = std::uniform_real_distribution<float>(kRandomEarliestSec, kRandomLatestSec)(random);
        break;
    case Mode::Miss:
        return std::nullopt;
    }
    float at = nodeSec + offset;
    if (node > 0) {
        const float previousSec = level.judge.NodeTime(node - 1);
        at = std::max(at, (previousSec + nodeSec) * 0.5f + kMidpointMarginSec);
    }
    return at;
}

void Autoplay::Update() {
    if (isKeyDown) {
        engine::Input::InjectKeyUp(engine::KeyCode::Z);
        isKeyDown = false;
        return;
    }
    // A revive leaves the play paused until continue is pressed, as a player would.
    if (GameplayMenu* menu = GameplayMenu::Instance();
        menu != nullptr && menu->continueBtn && menu->continueBtn->gameObject()->activeInHierarchy()) {
        menu->continueBtn->Press();
        return;
    }
    LevelController* level = LiveLevel();
    if (levelSeen.Get() != level) {
        levelSeen = level;
        lastTappedNode = -1;
        plannedNode = -1;
    }
    if (level == nullptr || !level->startGame || !level->canTap) {
        return;
    }
    const std::vector<int>& pending = level->judge.listTempNodeId;
    const bool hasTapped = !GameData::IsInstanceValid() || GameData::Instance()->isShowTut();
    if (!hasTapped) {
        // The tutorial has stopped the game on the first ring: tap to go on.
        if (!pending.empty()) {
            lastTappedNode = pending.front() - 1;
            PressTap();
        }
        return;
    }
    if (mode == Mode::Miss) {
        return;
    }
    for (int entry : pending) {
        const int node = entry - 1;
        if (node <= lastTappedNode) {
            continue;
        }
        if (node != plannedNode) {
            plannedNode = node;
            plannedAt = TapTime(*level, node);
        }
        const std::optional<float> at = plannedAt;
        if (!at) {
            return;
        }
        const float leadSec = kInputLeadSec * engine::Time::timeScale();
        if (level->TimeOnSet() + leadSec >= *at) {
            lastTappedNode = node;
            PressTap();
        }
        return;
    }
}
