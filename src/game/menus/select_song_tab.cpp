/*
 * Runs one song row: playing the song, unlocking it through a rewarded ad, and previewing its
 * music for a limited time. Awake wires the two play buttons, while SetUp gives the row its song
 * and binds the preview button. Review starts a preview; OffIcon ends it, called by a second tap,
 * by another row starting its own, or by the timer routine. The isShot flag marks the row whose
 * preview is on and decides whether OffIcon may stop the music.
 */
#include "game/menus/select_song_tab.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/sprite.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/config/game_config.h"
#include "game/menus/home_menu_base.h"
#include "game/menus/menu_ads.h"
#include "game/menus/menu_screens.h"
#include "game/menus/music_tab_bar.h"
#include "game/state/game_data.h"
#include "toolkit/audio/audio_manager.h"

#include <fmt/format.h>

namespace {

Varnel::Audio::AudioManager* Audio() {
    return Varnel::Audio::AudioManager::IsInstanceValid() ? Varnel::Audio::AudioManager::Instance() : nullptr;
}

} // namespace

void SelectSongTab::Awake() {
    // The ad-play button opens the song only for an earned rewarded ad.
    if (engine::Button* button = btnAdsPlay.Get())
        button->onClick.AddListener([this] {
            // Copied at the click, because the ad answers later and the row may have been given
            // another song or destroyed by then. The callback uses nothing else from the row.
            const int song = id;
            MenuAds::ShowReward(
                [song](bool isEarned) {
                    GameData* data = GameData::Instance();
                    if (!isEarned || data == nullptr)
                        return;
                    data->UnlockLevel(song);
                    // Must come before the load, which is not told which song to play.
                    data->SetCurrentLevel(song);
                    MenuScreens::LoadGamePlay();
                    if (HomeMenuBase* home = HomeMenuBase::Instance())
                        home->UpdateNewSong();
                },
                TrackingManagerCustom::ButtonName::BtnPlayWithAd);
        });
    if (engine::Button* button = btnPlay.Get())
        button->onClick.AddListener([this] {
            // Reads id at the click, so a row that has been set up again plays its new song.
            if (GameData* data = GameData::Instance())
                data->SetCurrentLevel(id);
            MenuScreens::LoadGamePlay();
        });
}

void SelectSongTab::OnEnable() {
    if (engine::GameObject* icon = iconSpine.Get())
        icon->SetActive(false);
    if (engine::Image* icon = iconReviewSong.Get())
        icon->sprite = iconOffReview;
}

void SelectSongTab::SetUp(int songId) {
    id = songId;
    GameData* data = GameData::Instance();
    // Null when the config, its table or the song's entry is missing; all three hide the row
    // below.
    const Corvantis::Data::InfoSong* song = GameConfig::IsInstanceValid() && GameConfig::Instance()->dataSong
                                                ? GameConfig::Instance()->dataSong->GetInfoSongByID(songId)
                                                : nullptr;
    if (song == nullptr || data == nullptr) {
        engine::Debug::LogError(
            fmt::format("SelectSongTab: song {} is not in the song table; row hidden", songId));
        // Not final: a later SetUp with a known song shows the row again.
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // Bound once: a row set up again keeps one preview handler.
    if (!isReviewBound)
        if (engine::Button* review = btnReviewSong.Get()) {
            review->onClick.AddListener([this] { Review(); });
            // Set only once a button was found, so a row without one tries again at the next
            // SetUp.
            isReviewBound = true;
        }
    if (MusicTabBar* bar = musicTabBar.Get())
        bar->SetUp(song->nameSongReal, GameData::ElementAt(data->listStarLevel(), songId, "listStarLevel"));
    // Decides which of the two play buttons shows; they are never both on after this.
    const bool isUnlocked = data->CheckLevelUnlock(songId);
    if (engine::Button* play = btnPlay.Get())
        play->gameObject()->SetActive(isUnlocked);
    if (engine::Button* ads = btnAdsPlay.Get())
        ads->gameObject()->SetActive(!isUnlocked);
}

void SelectSongTab::Review() {
    // A tap during the row's own preview ends it.
    if (isShot) {
        OffIcon();
        return;
    }
    // One preview at a time among the rows beside this one.
    if (engine::Transform* group = transform()->parent())
        for (int i = 0; i < group->childCount(); ++i)
            if (auto* row = group->GetChild(i)->GetComponent<SelectSongTab>(); row != nullptr && row != this)
                row->OffIcon();
    // The other rows are switched off before PlayMusic below, because their OffIcon may stop the
    // music and would otherwise cut off this preview.
    isShot = true;
    if (engine::Image* icon = iconReviewSong.Get())
        icon->sprite = iconOnReview;
    if (engine::Image* ring = slider.Get()) {
        engine::Ref<engine::Image> handle(ring);
        // Drains the ring to empty over the preview's length. SetTarget ties the tween to the
        // ring, which is how OffIcon finds it to kill it.
        engine::TweenFloat(
            ring, [handle] { return handle ? handle->fillAmount() : 0.0f; },
            [handle](const float& value) {
                if (engine::Image* live = handle.Get())
                    live->SetFillAmount(value);
            },
            0.0f, kPreviewSec)
            .SetEase(engine::Ease::Linear)
            .SetTarget(ring);
    }
    if (engine::GameObject* icon = iconSpine.Get())
        icon->SetActive(true);
    if (auto* audio = Audio(); audio != nullptr && GameConfig::IsInstanceValid())
        audio->PlayMusic(GameConfig::Instance()->GetEnumMusicName(id), true, -1);
    // OffIcon leaves the timer running, so an old one may still be waiting. Without this, a
    // preview restarted 3 s after the first began would be ended 3 s early.
    if (previewRoutine)
        StopCoroutine(previewRoutine);
    previewRoutine = StartCoroutine(StopPreviewLater());
}

engine::Routine SelectSongTab::StopPreviewLater() {
    co_await engine::WaitForSeconds(kPreviewSec);
    auto* audio = Audio();
    // Compares the music now playing with this row's clip, so that the timer does not stop music
    // something else has started since.
    const bool isStillThisSong =
        audio != nullptr && GameConfig::IsInstanceValid() &&
        audio->IsSameMusicClip(audio->GetAudioClip(GameConfig::Instance()->GetEnumMusicName(id), 0));
    // With no audio manager there is nothing to compare, and the row is still reset.
    if (isStillThisSong || audio == nullptr)
        OffIcon();
}

void SelectSongTab::OffIcon() {
    if (engine::Image* ring = slider.Get()) {
        // Killed before the refill, or the running tween would overwrite the full ring on its next
        // step.
        engine::Tweens::Kill(ring);
        ring->SetFillAmount(1.0f);
    }
    if (engine::Image* icon = iconReviewSong.Get())
        icon->sprite = iconOffReview;
    if (engine::GameObject* icon = iconSpine.Get())
        icon->SetActive(false);
    // Review calls this on every neighbouring row, so only the row that was previewing may stop
    // the music. The flag is cleared first, which makes a repeated call harmless to whatever is
    // playing.
    const bool wasShot = isShot;
    isShot = false;
    if (wasShot)
        if (auto* audio = Audio())
            audio->StopMusic();
}
