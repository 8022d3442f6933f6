/*
 * Turns the level's score into the play screen's display and the stored results, and drives the
 * global time scale while a play is paused, slowed or left. UpdateProgress reads the score, saves
 * it, sizes the bar and lights stars at a third, two thirds and the whole of maxScore. PauseGame
 * and ResumeGame are a pair joined by _timeScale, while EndSlowMotion undoes SlowMotion and
 * FadeVolume. The volume and time-scale tweens run in real time, because game time may be standing
 * still. With no level placed the score reads 0 and the song and ball steps are skipped.
 */
#include "game/hud/gameplay_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/hud_services.h"
#include "game/play/ball_body.h"
#include "game/play/level_controller.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/canvas_manager.h"

#include <string>

namespace {

using Varnel::FirebaseService::FirebaseRemote;

const engine::Color kStarColor =
    engine::Color::FromBytes(GameplayMenu::kStarRed, GameplayMenu::kStarGreen, GameplayMenu::kStarBlue, 255);

void SetShown(engine::GameObject* object, bool isShown) {
    if (object != nullptr)
        object->SetActive(isShown);
}
template <class T> void SetShown(const engine::Ref<T>& component, bool isShown) {
    if (T* live = component.Get())
        live->gameObject()->SetActive(isShown);
}

// The level being played, or none (a screen shown without a level, such as
// the recording scene's, has none and that is not an error).
LevelController* LiveLevel() {
    // Instance() is asked only once a level is known to be registered or active in the scene.
    if (!LevelController::IsInstanceValid() && engine::FindFirstActive<LevelController>() == nullptr)
        return nullptr;
    return LevelController::Instance();
}

engine::AudioSource* LevelSong() {
    LevelController* level = LiveLevel();
    return level != nullptr ? level->audioSource.Get() : nullptr;
}

// A volume tween of the song in real time, linear.
engine::Tween TweenSongVolume(engine::AudioSource* song, float endVolume, float durationSec) {
    engine::Ref<engine::AudioSource> songRef(song);
    return engine::TweenFloat(
               song, [songRef] { return songRef ? songRef->volume() : 0.0f; },
               [songRef](const float& volume) {
                   if (engine::AudioSource* live = songRef.Get())
                       live->SetVolume(volume);
               },
               endVolume, durationSec)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
}

// The time scale, from a given start to an end, linear and in real time.
engine::Tween TweenTimeScaleFrom(float startScale, float endScale, float durationSec) {
    // The getter returns the given start, not the current time scale, so a leg of a sequence
    // begins at its own value. The setter keeps the scale from going below 0.
    return engine::Tweens::To<float>(
               [startScale] { return startScale; },
               [](const float& scale) { engine::Time::SetTimeScale(engine::Mathf::Max(0.0f, scale)); },
               endScale, durationSec)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
}

} // namespace

void GameplayMenu::RegisterInstance() {
    // The listeners stay with the buttons, so they hold a Ref and do nothing once the menu is
    // gone.
    engine::Ref<GameplayMenu> self(this);
    if (engine::Button* button = pauseBtn.Get())
        button->onClick.AddListener([self] {
            if (self)
                self->PauseGame(true);
        });
    if (engine::Button* button = continueBtn.Get())
        button->onClick.AddListener([self] {
            if (self)
                self->ResumeGame();
        });
    if (engine::Button* button = homeBtn.Get())
        button->onClick.AddListener([self] {
            if (self)
                self->BackHome();
        });
}

void GameplayMenu::Start() {
    // Fills in the score before the countdown popup goes on top.
    UpdateProgress();
    if (Varnel::UIManager::CanvasManager* manager = Varnel::UIManager::CanvasManager::Instance())
        manager->Push(Varnel::UIManager::eUIName::CountDownPopup);
    CheckUseRevive();
}

int GameplayMenu::score() const {
    return LevelController::IsInstanceValid() ? LevelController::Instance()->judge.score : 0;
}

void GameplayMenu::UpdateProgress() {
    const int score = this->score();
    if (engine::Text* label = textScore.Get())
        label->text = std::to_string(score);

    GameData* data = GameData::Instance();
    const int level = data != nullptr ? data->CurrentLevel() : 0;
    // The stored score follows the current one at each call, while stored stars only rise. This
    // comes before the maxScore test, so the score is saved even when no maximum is set.
    if (data != nullptr && level >= 0 && level < static_cast<int>(data->listScoreLevel().size())) {
        data->listScoreLevel()[static_cast<std::size_t>(level)] = score;
        data->SaveScoreToListScore();
    }
    // With no maximum yet there is nothing to measure the score against.
    if (maxScore <= 0)
        return;

    // Writes and saves only when the count beats the stored one: 2 stars after a best of 3 change
    // nothing.
    auto raiseStoredStars = [data, level](int stars) {
        if (data == nullptr || level < 0 || level >= static_cast<int>(data->listStarLevel().size()))
            return;
        int& stored = data->listStarLevel()[static_cast<std::size_t>(level)];
        if (stored < stars) {
            stored = stars;
            data->SaveStarToListStar();
        }
    };

    engine::Image* bar = progress.Get();
    engine::RectTransform* barRect = bar != nullptr ? bar->rectTransform() : nullptr;
    auto tweenBar = [barRect](float width) {
        if (barRect == nullptr)
            return;
        // The score can change again within the half second of a running tween; the new one takes
        // over from the width reached so far.
        engine::Tweens::Kill(barRect);
        engine::Ref<engine::RectTransform> rectRef(barRect);
        const engine::Vector2 end(width, barRect->sizeDelta().y);
        engine::TweenVector2(
            barRect, [rectRef] { return rectRef ? rectRef->sizeDelta() : engine::Vector2(); },
            [rectRef](const engine::Vector2& size) {
                if (engine::RectTransform* live = rectRef.Get())
                    live->SetSizeDelta(size);
            },
            end, kProgressSec);
    };

    if (score < maxScore) {
        // With maxScore 300, a score of 150 makes the bar 267.5 wide and wins one star; the second
        // comes at 200. The thresholds use whole-number division, so a maximum of 100 gives 33 and
        // 66.
        tweenBar(static_cast<float>(score) * kProgressWidth / static_cast<float>(maxScore));
        if (score >= maxScore / 3) {
            countStar = 1;
            raiseStoredStars(1);
            WinStar(0);
        }
        // Not an else: at two thirds both blocks run, so a score that jumps past the first
        // threshold still lights star 0.
        if (score >= (2 * maxScore) / 3) {
            countStar = 2;
            raiseStoredStars(2);
            WinStar(1);
        }
        return;
    }
    // Reached at or above the maximum, where the width is fixed at kProgressWidth and a score
    // beyond it cannot stretch the bar.
    countStar = 3;
    raiseStoredStars(3);
    for (int i = 0; i < 3; ++i)
        WinStar(i);
    // Skipped once the bar is full, so later calls do not start the tween again.
    if (barRect != nullptr && barRect->sizeDelta().x < kProgressWidth)
        tweenBar(kProgressWidth);
}

void GameplayMenu::WinStar(int index) {
    // A screen with fewer star images than three just shows those it has.
    if (index >= static_cast<int>(listStar.size()))
        return;
    if (engine::Image* star = listStar[static_cast<std::size_t>(index)].Get()) {
        // UpdateProgress calls this again for stars already won; comparing sprites limits the
        // punch to the first time.
        const bool isNew = star->sprite != starSpr;
        star->sprite = starSpr;
        star->color = kStarColor;
        if (isNew) {
            // A star lands with a punch.
            engine::Transform* t = star->transform();
            engine::Tweens::Kill(t, true);
            engine::TweenPunchScale(t, engine::Vector3::one() * 0.45f, 0.45f, 6, 0.6f);
        }
    }
}

void GameplayMenu::CheckUseRevive() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    // Without the remote settings the lives row stays hidden.
    const bool useRevive = remote != nullptr && remote->GetGameRemote().UseRevive;
    SetShown(missResult.Get(), useRevive);
}

void GameplayMenu::PauseGame(bool isShowBtn) {
    SetShown(pauseBtn, false);
    if (FirebaseRemote* remote = FirebaseRemote::Instance();
        remote != nullptr && remote->GetApiInfor().UseCollapsibleBanner)
        HudServices::ShowCollapsibleBanner();
    // Saved before the next line sets 0, so that ResumeGame can return to the speed the play had,
    // which need not be 1.
    _timeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    GameData* data = GameData::Instance();
    // The home button depends on isShowTut alone and not on isShowBtn, unlike the continue button
    // and the dim.
    SetShown(homeBtn, data != nullptr && data->isShowTut());
    if (engine::AudioSource* song = LevelSong(); song != nullptr && song->isPlaying())
        song->Pause();
    SetShown(continueBtn, isShowBtn);
    SetShown(dim.Get(), isShowBtn);
}

void GameplayMenu::ResumeGame() {
    // The time scale first: the clock the song is set to includes the scaled
    // time its next fixed step has gathered, which counts for nothing at 0.
    engine::Time::SetTimeScale(_timeScale);
    // The song is put back on the clock only when isStartGame is set and the restored speed is
    // normal. After a pause taken at 0.3, for example, SetTimeAudio is not called here.
    if (isStartGame && engine::Mathf::Abs(_timeScale - 1.0f) < 0.01f) {
        if (LevelController* level = LiveLevel())
            level->SetTimeAudio();
    }
    SetShown(continueBtn, false);
    SetShown(homeBtn, false);
    SetShown(dim.Get(), false);
    SetShown(pauseBtn, true);
}

void GameplayMenu::SlowMotion(bool isShowBtn) {
    engine::Ref<GameplayMenu> self(this);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    // Real time is needed here: a tween running on game time would slow itself down as the scale
    // nears 0.
    sequence.SetTarget(this).SetUpdate(true);
    sequence.Append(TweenTimeScaleFrom(1.0f, kSlowMotionScale, kSlowDownSec));
    // The first leg goes from 1 to 0.3 in 0.15 seconds and this one from 0.3 to 0 in 1 second, so
    // taps open about 1.15 seconds after the call.
    sequence.Append(TweenTimeScaleFrom(kSlowMotionScale, 0.0f, kStopSec));
    sequence.AppendCallback([self, isShowBtn] {
        // Done before the menu is checked, so the level accepts taps even if the display has gone
        // in the meantime.
        if (LevelController* level = LiveLevel())
            level->canTap = true;
        if (!self)
            return;
        SetShown(self->continueBtn, isShowBtn);
        SetShown(self->dim.Get(), isShowBtn);
    });
}

void GameplayMenu::EndSlowMotion() {
    // Set first, and even without a level, since the scale is global; SetTimeAudio below then
    // works from a running clock, as in ResumeGame.
    engine::Time::SetTimeScale(1.0f);
    LevelController* level = LiveLevel();
    if (level == nullptr)
        return;
    level->SetTimeAudio();
    if (engine::AudioSource* song = level->audioSource.Get())
        TweenSongVolume(song, level->volume1, kVolumeBackSec);
}

void GameplayMenu::FadeVolume() {
    LevelController* level = LiveLevel();
    engine::AudioSource* song = level != nullptr ? level->audioSource.Get() : nullptr;
    if (song == nullptr)
        return;
    engine::Ref<engine::AudioSource> songRef(song);
    // With volume1 at 0.8 the song sinks to 0.2 over 1.35 seconds and is paused there. The volume
    // stays low until EndSlowMotion raises it to volume1 again.
    TweenSongVolume(song, level->volume1 * kFadeOutShare, kFadeOutSec).OnComplete([songRef] {
        if (engine::AudioSource* live = songRef.Get())
            live->Pause();
    });
}

void GameplayMenu::BackHome() {
    if (LevelController* level = LiveLevel()) {
        HudServices::TrackingBackHome();
        // Ends the play before leaving: startGame is cleared and a kinematic ball is no longer
        // moved by forces or gravity while the ad and the loading go on.
        level->startGame = false;
        if (BallBody* body = level->rgb.Get())
            body->isKinematic = true;
    }
    // The home button appears during a pause, when the scale is 0; left there, it would carry over
    // into the home scene.
    engine::Time::SetTimeScale(1.0f);
    // Leaving is worth an interstitial even inside the usual interval.
    HudServices::ShowFull(
        [](bool) {
            // Home is loaded from the ad's callback, whose argument is ignored, so either result
            // leads there.
            if (SceneLoadManager* loader = SceneLoadManager::Instance())
                loader->LoadSceneHome(true, engine::LoadSceneMode::Single, true);
        },
        true);
}
