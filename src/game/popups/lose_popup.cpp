/*
 * Fills the lose screen and handles its three ways out. OnEnable plays the lose sound, shows the
 * score and stars, draws a random song for each row and listens for ReviewSong until OnDisable.
 * Home leaves at once, next needs an earned reward before it picks a song, and replay loads the
 * play scene again from the callback of a full ad.
 */
#include "game/popups/lose_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/hud/gameplay_menu.h"
#include "game/hud/ui_kit.h"
#include "game/menus/item_select_song.h"
#include "game/menus/music_tab_bar.h"
#include "game/popups/popup_scenes.h"
#include "game/state/game_data.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/general/utility.h"

#include <algorithm>
#include <numeric>

void LosePopup::RegisterInstance() {
    SingletonUI<LosePopup>::RegisterInstance();
    UiKit::OnClick(homeBtn, this, &LosePopup::HomeClick);
    UiKit::OnClick(nextSongBtn, this, &LosePopup::NextClick);
    UiKit::OnClick(replayBtn, this, &LosePopup::ReplayClick);
}

void LosePopup::OnEnable() {
    if (Varnel::Audio::AudioManager* audio = PopupScenes::Find<Varnel::Audio::AudioManager>())
        audio->Shot(Varnel::Audio::eSoundName::UI_Lose, 1.0f);
    GameData* data = GameData::Instance();
    // Without GameData the screen falls back to level 0 and a score of 0.
    const int level = data != nullptr ? data->CurrentLevel() : 0;
    if (engine::Text* text = textScore.Get())
        text->text = std::to_string(
            data != nullptr ? GameData::ElementAt(data->listScoreLevel(), level, "listScoreLevel") : 0);
    if (MusicTabBar* bar = musicTabBar.Get()) {
        const GameConfig* config = PopupScenes::Find<GameConfig>();
        // The current level number serves as the song ID. If the config, its song data or the song
        // itself is missing, the bar gets an empty name.
        const Corvantis::Data::InfoSong* song =
            config != nullptr && config->dataSong ? config->dataSong->GetInfoSongByID(level) : nullptr;
        const GameplayMenu* menu = GameplayMenu::Instance();
        bar->SetUp(song != nullptr ? song->nameSongReal : std::string(),
                   menu != nullptr ? menu->countStar : 0);
    }
    InitItemSong();
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::ReviewSong,
                                              Varnel::EventListener(this, &LosePopup::CheckStateItem));
}

void LosePopup::OnDisable() {
    // Built from the same object and method as in OnEnable, so that it names the listener
    // registered there; each show needs this matching removal.
    Varnel::EventDispatcher::RemoveListener(Varnel::EventID::ReviewSong,
                                            Varnel::EventListener(this, &LosePopup::CheckStateItem));
}

void LosePopup::InitItemSong() {
    // The list is rebuilt on each call because the loop below uses it up: with a total of 4 it
    // starts as 0, 1, 2, 3.
    idSongs.resize(GameConfig::TotalLevel);
    std::iota(idSongs.begin(), idSongs.end(), 0);
    // One slot per row, with -1 standing for a row that has no song yet.
    shownSongs.assign(itemSelectSongs.size(), -1);
    for (std::size_t row = 0; row < itemSelectSongs.size(); ++row) {
        const int id = Varnel::Utility::GetRandom(idSongs);
        shownSongs[row] = id;
        if (ItemSelectSong* item = itemSelectSongs[row].Get())
            item->InitItem(id);
        // Taking out the drawn ID keeps the rows distinct: a draw of 2 from 0, 1, 2, 3 leaves 0,
        // 1, 3 for the next row. This relies on there being at least as many songs as rows.
        idSongs.erase(std::remove(idSongs.begin(), idSongs.end(), id), idSongs.end());
    }
}

void LosePopup::CheckStateItem(engine::Component* sender, const std::optional<Varnel::EventParams>& values) {
    (void)sender;
    PopupScenes::CheckStateRows(itemSelectSongs, values);
}

void LosePopup::HomeClick() {
    PopupScenes::StopMusic();
    PopupScenes::LoadHome();
}

void LosePopup::NextClick() {
    PopupScenes::StopMusic();
    API::ShowReward(
        [](bool isEarned) {
            GameData* data = GameData::Instance();
            // Without an earned reward the current level is kept and no scene is loaded.
            if (!isEarned || data == nullptr)
                return;
            const std::vector<int> locked = data->ListIDLeveLock();
            // Locked songs come first: with 4 and 7 locked, one of the two is drawn, unlocked and
            // played. Only when none is locked does the pick come from the unlocked ones.
            if (locked.empty()) {
                data->SetCurrentLevel(Varnel::Utility::GetRandom(data->ListIDLeveUnLock()));
            } else {
                const int id = Varnel::Utility::GetRandom(locked);
                data->UnlockLevel(id);
                data->SetCurrentLevel(id);
            }
            PopupScenes::LoadGamePlay();
        },
        TrackingManagerCustom::ButtonName::BtnNextSong);
}

void LosePopup::ReplayClick() {
    // The callback ignores its argument, so the replay goes ahead whatever the ad reports. Music
    // is stopped inside it, not before the ad as in NextClick.
    API::ShowFull(
        [](bool) {
            PopupScenes::StopMusic();
            PopupScenes::LoadGamePlay();
        },
        AnalyticID::LocationTracking::none, nullptr, true);
}
