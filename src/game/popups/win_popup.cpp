/*
 * Fills the result popup each time it is enabled and carries the player from its buttons to the
 * next scene. Enabling counts the play, starts the score count-up and the delayed stars, picks
 * songs for the rows, and works out the next song and its price icon. Home, replay and next raise
 * the cover and then leave through an ad callback or a spent ticket, while record loads its scene
 * directly. The shared value is idSongNext: CheckPlayButton sets it, ApplyNextIcons and
 * NextSongClick judge its price by the same test, and PlayNextSong makes it the current level.
 */
#include "game/popups/win_popup.h"

#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/hud/gameplay_menu.h"
#include "game/hud/ui_kit.h"
#include "game/menus/add_item_effect_manager.h"
#include "game/menus/item_select_song.h"
#include "game/menus/music_tab_bar.h"
#include "game/popups/play_counters.h"
#include "game/popups/popup_scenes.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/general/utility.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using LocationTracking = AnalyticID::LocationTracking;
using T = TrackingManagerCustom;

const std::string kChecktut = "Checktut";
constexpr float kScoreCountSec = 1.0f;
constexpr float kStarsDelaySec = 0.5f;

void SetShown(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(value);
}

// Whatever the interstitial's outcome, the music stops and the scene loads.
void LeaveAfterInterstitial(LocationTracking location, const std::string& scene) {
    // The callback holds its own copy of the scene name and nothing of the popup, so it can still
    // load the scene if the popup is gone when the ad ends.
    API::ShowFull(
        [scene](bool) {
            PopupScenes::StopMusic();
            if (scene == SceneLoadManager::nameSceneHome)
                PopupScenes::LoadHome();
            else
                PopupScenes::LoadGamePlay();
        },
        location, nullptr, true);
}

bool IsLocked(const GameData& data, int id) {
    return !data.CheckLevelUnlock(id);
}

} // namespace

void WinPopup::RegisterInstance() {
    SingletonUI<WinPopup>::RegisterInstance();
    // Writes only when the stored value is 0 or missing; a different value already there is left
    // as it is.
    if (engine::PlayerPrefs::GetInt(kChecktut, 0) == 0)
        engine::PlayerPrefs::SetInt(kChecktut, 1);
    UiKit::OnClick(homeBtn, this, &WinPopup::HomeClick);
    UiKit::OnClick(replayBtn, this, &WinPopup::ReplayClick);
    UiKit::OnClick(nextSongBtn, this, &WinPopup::NextSongClick);
    UiKit::OnClick(recordBtn, this, &WinPopup::RecordClick);
}

void WinPopup::OnEnable() {
    // Home and replay leave the cover up on their way out, so a new showing starts by taking it
    // down.
    SetShown(che, false);
    PlayCounters::CountFinishedSong();
    ShowBannerCollapsible();
    if (Varnel::Audio::AudioManager* audio = PopupScenes::Find<Varnel::Audio::AudioManager>())
        audio->Shot(Varnel::Audio::eSoundName::UI_Win, 1.0f);

    GameData* data = GameData::Instance();
    const int level = data != nullptr ? data->CurrentLevel() : 0;
    // Without game data both the level and the best score fall back to 0, and the popup still
    // opens.
    const int best =
        data != nullptr ? GameData::ElementAt(data->listScoreLevel(), level, "listScoreLevel") : 0;
    if (engine::Text* text = textScore.Get()) {
        text->text = std::to_string(0);
        // The tween's getter and setter are separate lambdas that run after this method has
        // returned, so the running value lives in a shared float that both keep alive. The setter
        // cuts it to a whole number: 41.9 on the way to 100 shows as 41.
        auto value = std::make_shared<float>(0.0f);
        engine::Ref<engine::Text> shown(text);
        engine::TweenFloat(
            text, [value] { return *value; },
            [value, shown](const float& next) {
                *value = next;
                // The text may be destroyed before the count ends, so it is looked up again at
                // each step.
                if (engine::Text* live = shown.Get())
                    live->text = std::to_string(static_cast<int>(next));
            },
            static_cast<float>(best), kScoreCountSec);
    }
    if (data != nullptr)
        data->SetVictoryCount(engine::Mathf::IncrementCapped(data->VictoryCount()));

    if (MusicTabBar* bar = musicTabBar.Get()) {
        // The title stays hidden until the star effect has been started with the song's name.
        if (engine::Text* name = bar->nameSongText.Get())
            name->gameObject()->SetActive(false);
        // The coroutine outlives this call. It keeps a reference it can test after the wait, and
        // the level as it was on enabling, so a later change of the current level does not alter
        // the name shown.
        engine::Ref<MusicTabBar> barRef(bar);
        StartCoroutine([barRef, level]() -> engine::Routine {
            co_await engine::WaitForSecondsRealtime(kStarsDelaySec);
            MusicTabBar* live = barRef.Get();
            if (live == nullptr)
                co_return;
            // Looked up after the wait, not before, so neither pointer is held across it. A
            // missing config gives an empty name and a missing menu gives 0 stars; the effect and
            // the title still run.
            const GameConfig* config = PopupScenes::Find<GameConfig>();
            const std::string name = config != nullptr ? config->GetNameSong(level) : std::string();
            const GameplayMenu* menu = GameplayMenu::Instance();
            live->VFXStar(name, menu != nullptr ? menu->countStar : 0);
            if (engine::Text* title = live->nameSongText.Get())
                title->gameObject()->SetActive(true);
        });
    }

    InitItemSong();
    // Must come before the UpdateData listener is registered: CheckIconButtonNext reuses
    // idSongNext, which starts at -1 and is no song until this call sets it.
    CheckPlayButton();
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::ReviewSong,
                                              Varnel::EventListener(this, &WinPopup::CheckStateItem));
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::UpdateData,
                                              Varnel::EventListener(this, &WinPopup::CheckIconButtonNext));
}

void WinPopup::OnDisable() {
    // Takes back the two registrations made in OnEnable. Keep the lists paired, or a hidden popup
    // goes on receiving events and each new showing adds to them.
    Varnel::EventDispatcher::RemoveListener(Varnel::EventID::ReviewSong,
                                            Varnel::EventListener(this, &WinPopup::CheckStateItem));
    Varnel::EventDispatcher::RemoveListener(Varnel::EventID::UpdateData,
                                            Varnel::EventListener(this, &WinPopup::CheckIconButtonNext));
}

void WinPopup::ShowBannerCollapsible() {
    using Varnel::FirebaseService::FirebaseRemote;
    const FirebaseRemote* remote = PopupScenes::Find<FirebaseRemote>();
    // The banner needs both a remote configuration object and its flag; with no such object none
    // is requested.
    if (remote != nullptr && remote->GetApiInfor().UseCollapsibleBanner)
        API::ShowBanner(true, API::BannerPosition::Bottom, LocationTracking::none);
}

void WinPopup::ShowRow(std::size_t row, int id) {
    // Brings the record up to one entry per row before writing, with -1 for rows not filled yet.
    // The row must be below itemSelectSongs.size(). The id is stored even when the row's item is
    // gone.
    if (shownSongs.size() < itemSelectSongs.size())
        shownSongs.resize(itemSelectSongs.size(), -1);
    shownSongs[row] = id;
    if (ItemSelectSong* item = itemSelectSongs[row].Get())
        item->InitItem(id);
}

// Picks the suggestions by how many songs are locked: several fill the rows from the locked songs,
// one shares the rows with an unlocked song, and none means drawing from the unlocked ones.
// idSongsLock is the working pool, rebuilt on each call, so what it holds afterwards is what the
// draws left.
void WinPopup::InitItemSong() {
    idSongsLock.clear();
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    const std::size_t rows = itemSelectSongs.size();
    if (rows < 2)
        engine::Debug::LogWarning("WinPopup: " + std::to_string(rows) +
                                  " suggested-song rows, 2 expected; the rows there are filled");
    const std::vector<int> locked = data->ListIDLeveLock();
    if (!locked.empty()) {
        idSongsLock = locked;
        if (locked.size() < 2) {
            // One locked song: it leads, an unlocked one follows, the rest stay.
            if (rows > 0)
                ShowRow(0, Varnel::Utility::GetRandom(idSongsLock));
            if (rows > 1)
                ShowRow(1, Varnel::Utility::GetRandom(data->ListIDLeveUnLock()));
            return;
        }
        // Each drawn id leaves the pool, so no song fills two rows. With 4, 7 and 9 locked and two
        // rows, drawing 7 for the first leaves 4 and 9 for the second.
        for (std::size_t row = 0; row < rows; ++row) {
            const int id = Varnel::Utility::GetRandom(idSongsLock);
            ShowRow(row, id);
            idSongsLock.erase(std::remove(idSongsLock.begin(), idSongsLock.end(), id), idSongsLock.end());
        }
        return;
    }
    // With nothing left to unlock, the pool holds unlocked songs despite its name. The current
    // song is taken out first so that the popup does not suggest the one just played.
    idSongsLock = data->ListIDLeveUnLock();
    const int current = data->CurrentLevel();
    idSongsLock.erase(std::remove(idSongsLock.begin(), idSongsLock.end(), current), idSongsLock.end());
    for (std::size_t row = 0; row < rows; ++row) {
        const int id = Varnel::Utility::GetRandom(idSongsLock);
        ShowRow(row, id);
        idSongsLock.erase(std::remove(idSongsLock.begin(), idSongsLock.end(), id), idSongsLock.end());
    }
}

void WinPopup::CheckPlayButton() {
    const int current = GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
    // Wraps from the last song to the first: with 30 levels, current 28 gives 29, and current 29
    // gives 0 because 30 is out of range.
    idSongNext = current + 1 >= GameConfig::TotalLevel ? 0 : current + 1;
    ApplyNextIcons();
}

void WinPopup::CheckIconButtonNext(engine::Component* sender,
                                   const std::optional<Varnel::EventParams>& values) {
    (void)sender;
    (void)values;
    ApplyNextIcons();
}

void WinPopup::ApplyNextIcons() {
    GameData* data = GameData::Instance();
    // The lock test runs only when some song is still locked. A free next song hides both icons; a
    // priced one shows exactly one, the ticket with 3 tickets in hand, the ad with 0.
    const bool isPriced = data != nullptr && !data->ListIDLeveLock().empty() && IsLocked(*data, idSongNext);
    SetShown(iconTicket, isPriced && data->Ticket() > 0);
    SetShown(iconAds, isPriced && data->Ticket() <= 0);
}

void WinPopup::CheckStateItem(engine::Component* sender, const std::optional<Varnel::EventParams>& values) {
    (void)sender;
    PopupScenes::CheckStateRows(itemSelectSongs, values);
}

void WinPopup::HomeClick() {
    SetShown(che, true);
    LeaveAfterInterstitial(LocationTracking::home_win_popup, SceneLoadManager::nameSceneHome);
}

void WinPopup::ReplayClick() {
    SetShown(che, true);
    // Set before the ad is requested, so the value is in place by the time the gameplay scene
    // loads.
    T::SetLocationStart(T::LocationStartType::Replay);
    LeaveAfterInterstitial(LocationTracking::replay_win_popup, SceneLoadManager::nameSceneGamePlay);
}

void WinPopup::NextSongClick() {
    SetShown(che, true);
    T::SetLocationStart(T::LocationStartType::NextSong);
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    // The ad callbacks run later, when the popup may already be destroyed, so they hold a
    // reference and test it instead of using this.
    engine::Ref<WinPopup> self(this);
    // The same test as in ApplyNextIcons, so that a press costs what the icon showed. Change both
    // together.
    if (!data->ListIDLeveLock().empty() && IsLocked(*data, idSongNext)) {
        if (data->Ticket() <= 0) {
            // No tickets left: the song must be earned with a rewarded ad.
            API::ShowReward(
                [self](bool isEarned) {
                    WinPopup* popup = self.Get();
                    if (popup == nullptr)
                        return;
                    if (isEarned)
                        popup->PlayNextSong();
                    else
                        SetShown(popup->che, false); // the popup stays usable
                },
                TrackingManagerCustom::ButtonName::BtnNextSong);
            return;
        }
        // The ticket is taken before the song is unlocked. If the change is refused, the cover
        // comes down and nothing else happens.
        if (!AddItemEffectManager::SetData(ItemResourceType::ticket, -1)) {
            SetShown(che, false);
            return;
        }
        PlayNextSong();
        return;
    }
    // A free song goes through an interstitial, and its outcome is ignored: the song plays either
    // way.
    API::ShowFull(
        [self](bool) {
            if (WinPopup* popup = self.Get())
                popup->PlayNextSong();
        },
        LocationTracking::gameplay, nullptr, true);
}

void WinPopup::PlayNextSong() {
    PopupScenes::StopMusic();
    if (GameData* data = GameData::Instance()) {
        // The order matters: UnlockLevel is given CurrentLevel(), so the new level must be set
        // first, and both must be done before the gameplay scene loads.
        data->SetCurrentLevel(idSongNext);
        data->UnlockLevel(data->CurrentLevel());
    }
    PopupScenes::LoadGamePlay();
}

void WinPopup::RecordClick() {
    PopupScenes::LoadScene(SceneLoadManager::nameSceneRecord);
}
