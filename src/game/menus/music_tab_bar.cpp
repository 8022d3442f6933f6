/*
 * Fills a song banner either at once, through SetUp, or as an animated reveal, through VFXStar.
 * The reveal has two stages: a sequence of star pops, whose completion builds a second sequence
 * that pops in and counts up the numbers. The numbers are read when the reveal starts and carried
 * by value into the second stage. Tween callbacks hold Ref handles instead of raw pointers, so a
 * banner or text destroyed midway is skipped.
 */
#include "game/menus/music_tab_bar.h"

#include "engine/objects/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/play/level_controller.h"
#include "game/state/game_data.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using engine::Ref;

constexpr float kTallyPopSec = 0.25f;
constexpr float kScoreCountSec = 1.0f;
constexpr float kTallyCountSec = 0.75f;

void Hide(const Ref<engine::GameObject>& object) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(false);
}

// Shown at scale zero, ready to pop in.
void ShowFlat(engine::GameObject* object) {
    // Accepts null so that VFXStar can pass on references that are unset or whose object has gone.
    if (object == nullptr)
        return;
    object->SetActive(true);
    object->transform()->SetLocalScale(engine::Vector3::zero());
}

// The object must not be null; the callers test the reference first.
engine::Tween PopIn(engine::GameObject* object) {
    return engine::TweenScale(object->transform(), 1.0f, kTallyPopSec).SetEase(engine::Ease::OutQuint);
}

// Counts a text from 0 to target over durationSec, each value through format.
engine::Tween CountUp(const Ref<engine::Text>& text, int target, float durationSec, const char* format) {
    // The text holds a string, not a number, so the running value lives here. It is shared because
    // the getter and the setter both outlive this function.
    auto value = std::make_shared<float>(0.0f);
    engine::Text* live = text.Get();
    return engine::TweenFloat(
        live, [value] { return *value; },
        [value, text, format](const float& next) {
            *value = next;
            // The format is only checked when it runs, so it must suit a single int: "x{}" with
            // 6.6 rounds to 7 and shows "x7".
            if (engine::Text* shown = text.Get())
                shown->text = fmt::format(fmt::runtime(format), static_cast<int>(std::lround(next)));
        },
        static_cast<float>(target), durationSec);
}

} // namespace

void MusicTabBar::SetUp(const std::string& nameSong, int countStar) {
    if (engine::Text* title = nameSongText.Get()) {
        title->text = nameSong;
        title->gameObject()->SetActive(true);
    }
    Hide(perfect);
    Hide(great);
    Hide(miss);
    if (engine::Text* score = textScore.Get()) {
        score->gameObject()->SetActive(false);
        // Undoes the zero scale that VFXStar gives the score before its pop.
        score->transform()->SetLocalScale(engine::Vector3::one());
    }
    // A count above the number of star images stops at the last image, and zero or less fills
    // none.
    for (int i = 0; i < countStar && i < static_cast<int>(listStar.size()); ++i) {
        if (engine::Image* star = listStar[static_cast<std::size_t>(i)].Get()) {
            star->sprite = starSpr;
            star->color = engine::Color::white();
        }
    }
}

void MusicTabBar::VFXStar(const std::string& nameSong, int countStar) {
    if (engine::Text* title = nameSongText.Get()) {
        title->text = nameSong;
        title->gameObject()->SetActive(true);
    }
    // Holds only the scale pops; its completion starts the counting.
    engine::Sequence stars = engine::Tweens::NewSequence();
    for (int i = 0; i < countStar && i < static_cast<int>(listStar.size()); ++i) {
        engine::Image* star = listStar[static_cast<std::size_t>(i)].Get();
        if (star == nullptr)
            continue;
        star->sprite = starSpr;
        star->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
        // Gives 0, 1/2 and 2/3 for the first three stars, and scales the delays of both tweens
        // below.
        const float share = static_cast<float>(i) / static_cast<float>(i + 1);
        Ref<engine::Image> handle(star);
        // Runs on its own, outside the sequence. Delay and duration add up to 0.4 s for every star
        // (0 + 0.4, 0.2 + 0.2, about 0.267 + 0.133), so all the fades end together while the pops
        // follow one another.
        engine::TweenAlpha(
            star, [handle] { return handle ? handle->color : engine::Color(); },
            [handle](const engine::Color& c) {
                if (engine::Image* live = handle.Get())
                    live->color = c;
            },
            1.0f, 0.4f / static_cast<float>(i + 1))
            .SetDelay(0.4f * share)
            .SetEase(engine::Ease::InQuad);
        star->transform()->SetLocalScale(engine::Vector3::zero());
        stars.Append(engine::TweenScale(star->transform(), 1.0f, 0.3f)
                         .SetDelay(0.3f * share)
                         .SetEase(engine::Ease::OutQuint));
    }
    ShowFlat(perfect.Get());
    ShowFlat(great.Get());
    ShowFlat(miss.Get());
    engine::Text* score = textScore.Get();
    ShowFlat(score != nullptr ? score->gameObject() : nullptr);

    GameData* data = GameData::IsInstanceValid() ? GameData::Instance() : nullptr;
    // Looked up by the current level, not by nameSong, so the current level must still be the song
    // being shown. Without game data the score counts to 0.
    const int best = data != nullptr
                         ? GameData::ElementAt(data->listScoreLevel(), data->CurrentLevel(), "listScoreLevel")
                         : 0;
    // The counts are copied now because the level controller may be gone by the time the stars
    // have finished.
    LevelController* level = LevelController::IsInstanceValid() ? LevelController::Instance() : nullptr;
    const int perfects = level != nullptr ? level->perfectCount() : 0;
    const int greats = level != nullptr ? level->greatCount() : 0;
    const int misses = level != nullptr ? level->missCount() : 0;

    Ref<MusicTabBar> self(this);
    stars.OnComplete([self, best, perfects, greats, misses] {
        MusicTabBar* bar = self.Get();
        if (bar == nullptr)
            return;
        engine::Sequence tallies = engine::Tweens::NewSequence();
        if (engine::Text* scoreText = bar->textScore.Get())
            tallies.Append(PopIn(scoreText->gameObject()));
        // The pop of the next tally is joined to the count before it, so Perfect appears while the
        // score is counting and is in place when its own count begins. Great and Miss follow the
        // same pattern, which is why the order of Append and Join matters here.
        tallies.Append(CountUp(bar->textScore, best, kScoreCountSec, "{}"));
        if (engine::GameObject* object = bar->perfect.Get())
            tallies.Join(PopIn(object));
        tallies.Append(CountUp(bar->perfectText, perfects, kTallyCountSec, "x{}"));
        if (engine::GameObject* object = bar->great.Get())
            tallies.Join(PopIn(object));
        tallies.Append(CountUp(bar->greatText, greats, kTallyCountSec, "x{}"));
        if (engine::GameObject* object = bar->miss.Get())
            tallies.Join(PopIn(object));
        tallies.Append(CountUp(bar->missText, misses, kTallyCountSec, "x{}"));
    });
}
