/*
 * Runs a timed press. OnEnable starts two coroutines side by side, one shrinking the image and one
 * changing its colour, and CheckAttack judges a press by the colour the image has at that moment.
 * The press and the end of the shrink share isJudged, so one outcome is taken per show. Either
 * outcome goes through MarkSegment, which colours a tube segment and advances the level's
 * indexLine, and then closes the popup.
 */
#include "game/popups/demo_game_play2.h"

#include "engine/objects/game_object.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/hud/gameplay_menu.h"
#include "game/hud/hud_links.h"
#include "game/hud/ui_kit.h"
#include "game/play/level_controller.h"
#include "game/play/line_controller.h"
#include "game/play/play_rules.h"
#include "toolkit/general/utility.h"
#include "toolkit/helper/list_extensions.h"

#include <algorithm>
#include <optional>
#include <random>

namespace {

constexpr float kColourStepSec = 0.4f;

// Both ends are included, so Great gives 50 to 219 points and Perfect 220 to 419, with no overlap.
int RandomPoints(int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest,
                                              highest)(Kitforge::ExtensionMethods::CollectionRandom());
}

void SetSize(engine::Image* image, float size) {
    static_cast<engine::RectTransform*>(image->transform())->SetSizeDelta({size, size});
}

} // namespace

void DemoGamePlay2::Awake() {
    UiKit::OnClick(btnAttack, this, &DemoGamePlay2::CheckAttack);
}

void DemoGamePlay2::OnEnable() {
    isJudged = false;
    // Routines left from an earlier show would otherwise go on driving the same image beside the
    // new ones.
    if (shrink)
        StopCoroutine(shrink);
    if (colour)
        StopCoroutine(colour);
    if (engine::Image* image = range.Get())
        SetSize(image, kStartSize);
    // Replaces whatever timeRange held. Over these 1.3 s the image is red until about 0.4 s,
    // yellow until about 0.8 s and green for the rest.
    timeRange = 1.3f;
    colour = StartCoroutine(ChangeColor());
    shrink = StartCoroutine(Shrink());
}

engine::Routine DemoGamePlay2::ChangeColor() {
    if (engine::Image* image = range.Get())
        image->color = kRed;
    co_await engine::WaitForSeconds(kColourStepSec);
    if (engine::Image* image = range.Get())
        image->color = kYellow;
    co_await engine::WaitForSeconds(kColourStepSec);
    if (engine::Image* image = range.Get())
        image->color = kGreen;
}

engine::Routine DemoGamePlay2::Shrink() {
    float elapsed = 0.0f;
    while (elapsed < timeRange) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // Capped at 1 so that a long last frame cannot shrink the square past kEndSize. At 0.65 s
        // t is 0.5 and the size is 1000 - 735 * 0.5 = 632.5.
        const float t = std::min(elapsed / timeRange, 1.0f);
        if (engine::Image* image = range.Get())
            SetSize(image, kStartSize + (kEndSize - kStartSize) * t);
    }
    // A judged press has already marked its segment; going on would advance indexLine a second
    // time.
    if (isJudged)
        co_return;
    // Too late: the segment fails with no label and no points.
    isJudged = true;
    MarkSegment(false);
    Pop();
}

void DemoGamePlay2::CheckAttack() {
    if (isJudged)
        return;
    isJudged = true;
    const engine::Color shown = range ? range->color : engine::Color();
    std::optional<TapResult> label;
    int points = 0;
    // Exact comparison works because ChangeColor assigns these same constants to the image.
    if (shown == kRed) {
        label = TapResult::Miss;
    } else if (shown == kYellow) {
        label = TapResult::Great;
        points = RandomPoints(50, 219);
    } else if (shown == kGreen) {
        label = TapResult::Perfect;
        points = RandomPoints(220, 419);
    }
    LevelController* level = LevelController::IsInstanceValid() ? LevelController::Instance() : nullptr;
    if (label) {
        engine::Transform* ball = level != nullptr ? level->ball.Get() : nullptr;
        HudLinks::ShowLabel(*label, ball != nullptr ? ball->position() : engine::Vector3());
    }
    if (label != TapResult::Miss && level != nullptr) {
        // The judgement owns the play's score; the display only redraws it.
        level->judge.score += points;
        if (GameplayMenu* menu = GameplayMenu::Instance())
            menu->UpdateProgress();
    }
    MarkSegment(label != TapResult::Miss);
    Pop();
}

void DemoGamePlay2::MarkSegment(bool isSuccess) {
    if (!LevelController::IsInstanceValid())
        return;
    LevelController* level = LevelController::Instance();
    const int index = level->indexLine;
    // Moved on before the range check, so the index advances even when the level has no segment
    // for it. From 3, segment 3 is coloured and 4 is left for the next call.
    level->indexLine += 1;
    if (index < 0 || index >= static_cast<int>(level->listLineController.size())) {
        engine::Debug::LogWarning("Timing demo: the level has no tube segment " + std::to_string(index) +
                                  "; nothing coloured");
        return;
    }
    LineController* line = level->listLineController[static_cast<std::size_t>(index)].Get();
    engine::Transform* first =
        line != nullptr && line->transform()->childCount() > 0 ? line->transform()->GetChild(0) : nullptr;
    engine::Renderer* renderer =
        first != nullptr ? first->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (renderer == nullptr)
        return;
    if (isSuccess) {
        // With an empty list the segment keeps the material it has.
        if (!level->listMatPerfect.empty())
            renderer->SetSharedMaterial(Varnel::Utility::GetRandom(level->listMatPerfect));
    } else {
        renderer->SetSharedMaterial(level->matFail);
    }
}
