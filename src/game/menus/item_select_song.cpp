/*
 * Fills a song card from the song table and the player's data, and carries out what its three
 * buttons ask for. InitItem has to run first, since it stores the id that the click handlers and
 * later refreshes read. The lock icons and the play button's colour come from ShowLockState, which
 * both InitItem and the UpdateData event go through, so a change of balance reaches an enabled
 * card without refilling it. A preview is tracked by isPlaySong and announced with the ReviewSong
 * event. PlayClick chooses between starting at once, showing an ad and spending a ticket.
 */
#include "game/menus/item_select_song.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/image_resources.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/menus/add_item_effect_manager.h"
#include "game/menus/menu_ads.h"
#include "game/menus/menu_screens.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <fmt/format.h>

namespace {

using Corvantis::Data::eDifficulty;
using Corvantis::Data::InfoSong;
using Varnel::UIManager::eUIName;
using Tracking = TrackingManagerCustom;

// Difficulty label colours, written as 8-bit channel values over 255: 220 of 255 comes to about
// 0.863.
const engine::Color kHardColor(253.0f / 255.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kMediumColor(253.0f / 255.0f, 220.0f / 255.0f, 0.0f, 1.0f);
const engine::Color kEasyColor(74.0f / 255.0f, 1.0f, 252.0f / 255.0f, 1.0f);
// Stars a song needs before it may be recorded.
constexpr int kStarsToRecord = 2;

// Without a remote instance the answer is false, and InitItem then takes names and images from
// GameConfig. PrefetchIcons asks here too, so both choose by the same flag.
bool UseRealSongImages() {
    auto* remote = Varnel::FirebaseService::FirebaseRemote::IsInstanceValid()
                       ? Varnel::FirebaseService::FirebaseRemote::Instance()
                       : nullptr;
    return remote != nullptr && remote->GetGameRemote().UseImageSongReal;
}

// Null means there is no configuration, no song table or no such row, and InitItem treats all
// three alike. The caller only borrows the row.
const InfoSong* FindSong(int id) {
    GameConfig* config = GameConfig::IsInstanceValid() ? GameConfig::Instance() : nullptr;
    if (config == nullptr || !config->dataSong)
        return nullptr;
    return config->dataSong->GetInfoSongByID(id);
}

// The song table's rows; none before the configuration is read.
const std::vector<InfoSong>& Songs() {
    // Static, so the reference handed back when there is no table stays valid after the call.
    static const std::vector<InfoSong> none;
    GameConfig* config = GameConfig::IsInstanceValid() ? GameConfig::Instance() : nullptr;
    return config != nullptr && config->dataSong ? config->dataSong->listInfoSong : none;
}

int StarsOf(GameData& data, int id) {
    return GameData::ElementAt(data.listStarLevel(), id, "listStarLevel");
}

// A reference with no live object is skipped, so a card may leave any of these parts unassigned.
void SetShown(const engine::Ref<engine::GameObject>& object, bool isShown) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(isShown);
}

// An index outside the list gives a default-constructed value, which is a null pointer for
// sprites. With two entries, index 2 or -1 returns that default and never reads past the list.
template <class T> T Entry(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : T{};
}

// After a song is bought from a result popup, the popup gives way to the play.
void CloseResultPopups() {
    if (MenuScreens::IsShowing(eUIName::WinPopup))
        MenuScreens::Pop(eUIName::WinPopup);
    else if (MenuScreens::IsShowing(eUIName::LosePopup))
        MenuScreens::Pop(eUIName::LosePopup);
}

// The level is set before the load is requested, so the id is already in place whenever the play
// reads it.
void StartSong(GameData& data, int id) {
    data.SetCurrentLevel(id);
    MenuScreens::LoadGamePlay();
}

} // namespace

void ItemSelectSong::Awake() {
    // Bound once per card: a card shown again keeps exactly these handlers.
    if (engine::Button* button = playButton.Get())
        button->onClick.AddListener([this] { PlayClick(); });
    if (engine::Button* button = playSoundButton.Get())
        button->onClick.AddListener([this] { PlaySoundClick(); });
    if (engine::Button* button = recordButton.Get())
        button->onClick.AddListener([this] { RecordClick(); });
}

void ItemSelectSong::OnEnable() {
    // Only an enabled card listens. Enabling does not refresh it by itself: changes made while it
    // was disabled show at the next UpdateData or InitItem. OnDisable must name the same object
    // and method as this call.
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::UpdateData,
                                              Varnel::EventListener(this, &ItemSelectSong::CheckPlayButton));
}

void ItemSelectSong::OnDisable() {
    Varnel::EventDispatcher::RemoveListener(Varnel::EventID::UpdateData,
                                            Varnel::EventListener(this, &ItemSelectSong::CheckPlayButton));
}

void ItemSelectSong::PrefetchIcons() {
    // Read once, so one batch never mixes the two image sets.
    const bool isReal = UseRealSongImages();
    std::vector<std::string> paths;
    for (const InfoSong& song : Songs())
        paths.push_back(isReal ? song.songIconReal.path() : song.songIcon.path());
    engine::PrefetchImages(paths);
}

void ItemSelectSong::ReleaseIcons() {
    std::vector<std::string> paths;
    // Both image sets are let go, whatever the remote flag says now, so a flag that changed since
    // the prefetch leaves neither behind.
    for (const InfoSong& song : Songs()) {
        song.songIcon.Release();
        song.songIconReal.Release();
        paths.push_back(song.songIcon.path());
        paths.push_back(song.songIconReal.path());
    }
    engine::ReleaseImages(paths);
}

void ItemSelectSong::InitItem(int id) {
    // Stored before the lookup, so even a card hidden for an unknown id holds the id last asked
    // for.
    idSong = id;
    const InfoSong* song = FindSong(id);
    GameData* data = GameData::Instance();
    if (song == nullptr || data == nullptr) {
        engine::Debug::LogError(
            fmt::format("ItemSelectSong: song {} is not in the song table; card hidden", id));
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);

    const bool isReal = UseRealSongImages();
    // Not checked for null: FindSong can return a row only while a GameConfig exists.
    GameConfig* config = GameConfig::Instance();
    if (engine::Text* title = nameSong.Get())
        title->text = isReal ? song->nameSongReal : config->GetNameSong(id);
    if (engine::Text* singer = nameSinger.Get())
        singer->text = isReal ? song->nameVocalistReal : config->GetNameVocalist(id);
    if (engine::Image* icon = iconSong.Get())
        icon->sprite = isReal ? song->songIconReal.Get() : config->GetImageSong(id);

    SetPlaySoundState(0);
    // A reused card may still show another song's stars, so they are emptied first. Star 0 is left
    // out because the group shows only from one star up, and an unlocked song then fills it below.
    // With 2 stars on three images, 1 and 2 are emptied, then 0 and 1 filled, leaving 2 empty.
    for (int i = 1; i < static_cast<int>(stars.size()); ++i)
        SetStar(i, 0);

    const int starCount = StarsOf(*data, id);
    // A song with no stars yet shows its difficulty in place of the star group.
    SetShown(starGroup, starCount != 0);
    SetShown(difficulty, starCount == 0);
    if (starCount == 0) {
        if (engine::Text* text = difficultyTxt.Get()) {
            switch (song->enumDifficulty) {
            case eDifficulty::Hard:
                text->text = "Hard";
                text->color = kHardColor;
                break;
            case eDifficulty::Medium:
                text->text = "Medium";
                text->color = kMediumColor;
                break;
            case eDifficulty::Easy:
                text->text = "Easy";
                text->color = kEasyColor;
                break;
            }
        }
    }

    ShowLockState();
    // Stars are filled only for an unlocked song, and no further than there are images: a count of
    // 5 on three images fills three.
    if (data->CheckLevelUnlock(id))
        for (int i = 0; i < starCount && i < static_cast<int>(stars.size()); ++i)
            SetStar(i, 1);
    if (engine::Button* record = recordButton.Get())
        record->gameObject()->SetActive(data->CheckLevelUnlock(id));
}

void ItemSelectSong::ShowLockState() {
    GameData* data = GameData::IsInstanceValid() ? GameData::Instance() : nullptr;
    if (data == nullptr)
        return;
    // A locked song shows exactly one of the two icons, an unlocked one neither. Locked with 3
    // tickets gives the ticket icon and colour entry 0; locked with none gives the ad icon and
    // entry 1.
    const bool isUnlocked = data->CheckLevelUnlock(idSong);
    const bool hasTicket = data->Ticket() > 0;
    SetShown(ticketIcon, !isUnlocked && hasTicket);
    SetShown(adsIcon, !isUnlocked && !hasTicket);
    if (engine::Button* button = playButton.Get())
        if (auto* face = button->GetComponent<engine::Image>())
            face->color = Entry(buttonColors, isUnlocked || !hasTicket ? 1 : 0);
}

// Both arguments are ignored: the state is read afresh from GameData, so it does not matter who
// posted the event or with what values.
void ItemSelectSong::CheckPlayButton(engine::Component*, const std::optional<Varnel::EventParams>&) {
    ShowLockState();
}

// The index must lie within stars, which both loops in InitItem ensure. The state picks from the
// sprite and colour lists alike, so the two must keep the same order.
void ItemSelectSong::SetStar(int index, int state) {
    engine::Image* star = stars[static_cast<std::size_t>(index)].Get();
    if (star == nullptr)
        return;
    star->sprite = Entry(starSprites, state);
    star->color = Entry(starColors, state);
}

void ItemSelectSong::SetPlaySoundState(int state) {
    if (engine::Image* icon = iconState.Get())
        icon->sprite = Entry(playSoundStates, state);
}

// When id 7 is previewed, card 7 takes the playing icon, and a different card whose own preview
// was running is reset through StopSong.
void ItemSelectSong::CheckStatePlaySong(int id) {
    SetPlaySoundState(id == idSong ? 1 : 0);
    if (id != idSong && isPlaySong)
        StopSong();
}

// Resets the card only and leaves the audio alone. PlaySoundClick stops the music itself, and a
// card that gives way to another song's preview must not silence that song.
void ItemSelectSong::StopSong() {
    SetShown(groupSelectPlay, false);
    SetPlaySoundState(0);
    isPlaySong = false;
}

void ItemSelectSong::AnimPlaySong() {
    SetShown(groupSelectPlay, true);
}

void ItemSelectSong::PlaySoundClick() {
    engine::Debug::Log("<color=green>chọn màu</color>");
    auto* audio =
        Varnel::Audio::AudioManager::IsInstanceValid() ? Varnel::Audio::AudioManager::Instance() : nullptr;
    // A second click on a previewing card ends the preview and brings the BGUI music back.
    if (isPlaySong) {
        if (audio != nullptr) {
            audio->StopMusic();
        }
        StopSong();
        if (audio != nullptr)
            audio->PlayMusic(Varnel::Audio::eMusicName::BGUI, true, -1);
        return;
    }
    // Set before ReviewSong goes out, so a listener that checks the flag already finds this card
    // previewing.
    isPlaySong = true;
    if (audio != nullptr && GameConfig::IsInstanceValid())
        audio->PlayMusic(GameConfig::Instance()->GetEnumMusicName(idSong), false, 0);
    // The icon is not changed in this method: state 1 is set only by CheckStatePlaySong, which
    // takes a song id like the one posted here.
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::ReviewSong, this, Varnel::EventParams{idSong});
    SetShown(groupSelectPlay, true);
}

void ItemSelectSong::RecordClick() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    // Two stars are enough, as the limit itself passes; with one star the player gets the notice
    // popup and the current level stays unchanged.
    if (StarsOf(*data, idSong) >= kStarsToRecord) {
        data->SetCurrentLevel(idSong);
        Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnRecordSong,
                                                Tracking::ScreenName::MenuGamePlayRecord);
        MenuScreens::LoadScene(SceneLoadManager::nameSceneRecord);
        return;
    }
    Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnRecordSong,
                                            Tracking::ScreenName::PopupNotiRecord);
    MenuScreens::Push(eUIName::NotiRecordPopup, {MenuScreens::IsShowing(eUIName::WinPopup)});
}

void ItemSelectSong::PlayClick() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    // Stopped ahead of every branch, so neither a preview nor the menu music runs on under an ad
    // or into the play.
    if (Varnel::Audio::AudioManager::IsInstanceValid())
        Varnel::Audio::AudioManager::Instance()->StopMusic();
    const bool isFirstRunPick = MenuScreens::IsShowing(eUIName::SelectSongFirstPlay);
    if (isFirstRunPick)
        Tracking::SetLocationStart(Tracking::LocationStartType::Tutorial);
    else if (MenuScreens::IsShowing(eUIName::WinPopup))
        Tracking::SetLocationStart(Tracking::LocationStartType::RecommendSong);
    else
        Tracking::SetLocationStart(Tracking::LocationStartType::Home);

    // Copied so that the ad callbacks hold the number and not the card, which may be destroyed or
    // given another song before the ad ends.
    const int id = idSong;
    if (data->CheckLevelUnlock(id)) {
        Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnPlaySong,
                                                Tracking::ScreenName::MenuGamePlay);
        if (isFirstRunPick) {
            auto* remote = Varnel::FirebaseService::FirebaseRemote::IsInstanceValid()
                               ? Varnel::FirebaseService::FirebaseRemote::Instance()
                               : nullptr;
            const bool isAdmob = remote != nullptr && remote->GetGameRemote().Inter2Admob;
            // Whatever the ad does, the chosen song starts when it is over.
            MenuAds::ShowFull(
                [id](bool) {
                    // Fetched again when the ad is over, because the pointer checked before it may
                    // no longer be valid.
                    if (GameData* live = GameData::Instance())
                        StartSong(*live, id);
                },
                AnalyticID::LocationTracking::select_song_first_time, isAdmob);
            // The first pick keeps only the chosen song open.
            for (int unlocked : data->ListIDLeveUnLock())
                if (unlocked != id)
                    data->LockLevel(unlocked);
            return;
        }
        StartSong(*data, id);
        CloseResultPopups();
        return;
    }

    // Only a locked song gets this far. Nothing is unlocked before the ad reports back, so an ad
    // that earns no reward leaves the song locked.
    if (data->Ticket() <= 0) {
        Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnPlaySongWithAd,
                                                Tracking::ScreenName::MenuGamePlay);
        MenuAds::ShowReward(
            [id](bool isEarned) {
                GameData* live = GameData::Instance();
                if (!isEarned || live == nullptr)
                    return;
                live->UnlockLevel(id);
                StartSong(*live, id);
                CloseResultPopups();
            },
            Tracking::ButtonName::BtnPlayWithAd);
        return;
    }
    Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnPlaySongWithTicket,
                                            Tracking::ScreenName::MenuGamePlay);
    // The ticket is spent here, as an amount of -1. This has to succeed before the spend is
    // tracked and the song unlocked; on false the click ends with the song still locked.
    if (!AddItemEffectManager::SetData(ItemResourceType::ticket, -1))
        return;
    Tracking::TrackingResource(Tracking::ResourceState::Spend, ItemResourceType::ticket, 1, data->Ticket(),
                               Tracking::TypeGetResource::BuySong, Tracking::TypeItem::Reward,
                               Tracking::Booster::None);
    data->SetCurrentLevel(id);
    data->UnlockLevel(id);
    MenuScreens::LoadGamePlay();
    CloseResultPopups();
}
