/*
 * Runs the countdown as a coroutine started whenever the popup is enabled: it shows a number,
 * waits a second, lowers maxSecond, and at the end starts the level and closes itself. With
 * maxSecond at 3 it shows 3, 2, 1 and 0, and the song starts as 0 appears.
 */
#include "game/hud/cout_down_popup.h"

#include "engine/core/log.h"
#include "engine/loop/frame_timeline.h"
#include "engine/objects/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/config/game_config.h"
#include "game/play/level_controller.h"
#include "game/state/game_data.h"

#include <string>

namespace {

// Gives an empty title when the game data, the song list or the song itself is not there.
std::string CurrentSongName() {
    GameData* data = GameData::Instance();
    GameConfig* config = GameConfig::Instance();
    if (data == nullptr || config == nullptr || config->dataSong == nullptr)
        return {};
    const Corvantis::Data::InfoSong* song = config->dataSong->GetInfoSongByID(data->CurrentLevel());
    return song != nullptr ? song->nameSong : std::string();
}

} // namespace

void CoutDownPopup::OnEnable() {
    // How soon a play shows its countdown is the start-up figure players feel.
    engine::FrameTimeline::MarkFirst("the countdown");
    if (engine::Text* title = nameSong.Get())
        title->text = CurrentSongName();
    StartCoroutine(CountDown());
}

engine::Routine CoutDownPopup::CountDown() {
    // The popup may be destroyed during a wait, so self is tested after each one before any member
    // is touched.
    engine::Ref<CoutDownPopup> self(this);
    // Copied because maxSecond falls inside the loop; comparing i with the member would end a
    // count of 3 after two steps.
    const int count = maxSecond;
    ShowNumber(maxSecond);
    for (int i = 0; i < count; ++i) {
        co_await engine::WaitForSeconds(1.0f);
        if (!self)
            co_return;
        --self->maxSecond;
        self->ShowNumber(self->maxSecond);
    }
    if (!self)
        co_return;
    if (LevelController* level = LevelController::Instance())
        level->StartGame();
    self->Pop();
}

void CoutDownPopup::ShowNumber(int number) {
    engine::Image* image = textSprite.Get();
    if (image == nullptr)
        return;
    // The number is the index, so a count from 3 needs four pictures, 0 to 3. A missing one is
    // logged and the countdown goes on.
    if (number < 0 || number >= static_cast<int>(listSpriteText.size())) {
        engine::Debug::LogError("CoutDownPopup: no picture for " + std::to_string(number) + " (of " +
                                std::to_string(listSpriteText.size()) + "); number not shown");
        return;
    }
    image->sprite = listSpriteText[static_cast<std::size_t>(number)];
    // Each number lands with a little pop.
    engine::Transform* t = image->transform();
    // Stops the previous number's pop so that it cannot pull against the new one.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::one() * 1.35f);
    engine::TweenScale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
}
