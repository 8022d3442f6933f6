/*
 * Runs the home screen. Start wires the buttons and schedules the delayed work, while each
 * OnEnable refreshes the badge, the new-song shortcut and the mode switch, requests the banner ad,
 * and may open the category picker or, a moment later, the event popup. Player state comes from
 * GameData and song details from GameConfig, both looked up at the time of use and checked before
 * they are read. JumpToTab applies one index to the pages, highlights and labels, so those three
 * lists must keep the same order.
 */
#include "game/menus/home_menu_base.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/menus/item_select_song.h"
#include "game/menus/menu_ads.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menu_templates.h"
#include "game/menus/music_tab_bar.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"

#include <fmt/format.h>

namespace {

// How long after the home's start its song icons start decoding, so that the
// worker leaves the home's first frames alone.
constexpr float kPrefetchIconsDelaySec = 0.1f;

using Varnel::UIManager::eUIName;
using Tracking = TrackingManagerCustom;
using Varnel::FirebaseService::FirebaseRemote;

// Null while there is no live remote configuration. Callers then take their fallback: a banner
// that does not collapse, no event popup, and the song icon from GameConfig.
const FirebaseRemote* Remote() {
    return FirebaseRemote::IsInstanceValid() ? FirebaseRemote::Instance() : nullptr;
}

bool ClaimedQuest(GameData& data, int index) {
    return GameData::ElementAt(data.ListClaimedQuestNoel(), index, "ListClaimedQuestNoel");
}

// An unset or dead reference is passed over, so a layout may leave a button out. The handler is
// added to those already there, so binding the same button twice would run it twice per click;
// that is why the binding is done in Start and not in OnEnable.
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (engine::Button* live = button.Get())
        live->onClick.AddListener(std::move(handler));
}

void SetShown(engine::GameObject* object, bool isShown) {
    if (object != nullptr)
        object->SetActive(isShown);
}

} // namespace

const int HomeMenuBase::EmissionColor = engine::Shader::PropertyToID("_Emission_Color");

void HomeMenuBase::RegisterInstance() {
    // Deliberately not the base step: the home screen is found by search.
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    // Each pass appends one zero to both lists and saves both. With 18 entries and a TotalLevel of
    // 20 there are two passes. The star list's length decides for the score list too, so the two
    // must stay equally long.
    while (static_cast<int>(data->listStarLevel().size()) < GameConfig::TotalLevel) {
        data->listStarLevel().push_back(0);
        data->listScoreLevel().push_back(0);
        data->SaveStarToListStar();
        data->SaveScoreToListScore();
    }
}

void HomeMenuBase::Start() {
    // Sets a known state before any click: page 0 shown, its highlight lit, _isInHome true and the
    // settings button visible.
    JumpToTab(0);
    Bind(_playBtn, [this] { PlayBtnClick(); });
    Bind(noelBtn, [this] { NoelClick(); });
    // The numbers passed to JumpToTab are positions in listTab: 0 is home, 2 the skins and 3 the
    // spin wheel. No button here leads to page 1.
    Bind(_spinBtn, [this] { JumpToTab(3); });
    Bind(_settingBtn, [this] { SettingsBtnClick(); });
    Bind(_skinShopBtn, [this] { JumpToTab(2); });
    Bind(_selectSongBtn, [this] { JumpToTab(0); });
    Bind(_btnSelectMode, [this] { SelectModeClick(); });
    // The banner is filled half a second after Start; until then it shows what its builder put
    // there.
    Invoke(
        "setupMusic", [this] { setupMusic(); }, kSetupMusicDelaySec);
    // The song list is a tap away and shows its backdrop and every song's icon at once: decode
    // them while home runs, after its own first frames.
    Invoke(
        "PrefetchSongIcons",
        [] {
            MenuTemplates::PrefetchSongListArt();
            ItemSelectSong::PrefetchIcons();
        },
        kPrefetchIconsDelaySec);
}

// Runs on each activation, so its steps have to bear repeating: UpdateNewSong replaces its
// listener instead of adding another, and the picker is held back by a stored flag.
void HomeMenuBase::OnEnable() {
    ShowQuestBadge();
    StartCoroutine(OpenEventOnce());
    UpdateNewSong();
    // Does nothing in this class; it is a hook for a derived home screen.
    StartChecking();
    const FirebaseRemote* remote = Remote();
    API::ShowBanner(remote != nullptr && remote->GetApiInfor().UseCollapsibleBanner,
                    API::BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    GameData* data = GameData::Instance();
    // The picker opens once per install; until it is built the flag stays clear, so it still will.
    if (data != nullptr && !data->ShowSelectCategory() &&
        MenuScreens::IsBuilt(eUIName::SelectMusicCategoryPopup)) {
        // Set before the push, so that an OnEnable running again because of it would find the flag
        // and not open the picker twice.
        data->SetShowSelectCategory(true);
        MenuScreens::Push(eUIName::SelectMusicCategoryPopup);
    }
    // Reported only when the tracker's current location is another screen, so an activation while
    // it already stands at the home adds no second report.
    if (Tracking::GetLocation() != Tracking::ScreenName::MenuHome)
        Tracking::TrackingGameScreenAutoOpen(Tracking::ScreenName::MenuHome, Tracking::ScreenName::None, 0,
                                             "None", 0);
    ShowMode();
}

void HomeMenuBase::ShowQuestBadge() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    const bool anySong = data->countAnySong() > 0;
    const bool noMiss = data->countAnySongNoMiss() > 0;
    const bool perfects = data->countPerfect() >= kQuestPerfects;
    if (anySong || noMiss || perfects)
        engine::Debug::Log("done quest");
    // Claim slots are 0 for any song, 1 for perfects and 2 for no miss, which is not the order of
    // the flags above. With 400 perfects and slot 1 unclaimed the badge lights; once slot 1 is
    // claimed, another finished quest has to light it. The claim list is read only for quests that
    // are done.
    const bool isClaimable = (anySong && !ClaimedQuest(*data, 0)) || (perfects && !ClaimedQuest(*data, 1)) ||
                             (noMiss && !ClaimedQuest(*data, 2));
    if (isClaimable)
        SetShown(notiEventNoel.Get(), true);
}

// Started as a coroutine, so OnEnable goes on without waiting for the delay.
engine::Routine HomeMenuBase::OpenEventOnce() {
    co_await engine::WaitForSeconds(kEventOpenDelaySec);
    // Looked up after the wait and not before it, so the pointers are current when they are used.
    GameData* data = GameData::Instance();
    const FirebaseRemote* remote = Remote();
    // Despite its name, isFirstBackHome works as the mark that the event was already shown: it is
    // set to true below, and from then on this test ends the routine. The event also needs
    // isShowTut to be true and the remote EventNoel switch to be on.
    if (data == nullptr || remote == nullptr || data->isFirstBackHome() || !data->isShowTut() ||
        !remote->GetGameRemote().EventNoel)
        co_return;
    // Like the picker, the event waits for its screen before it counts as shown.
    if (!MenuScreens::IsBuilt(eUIName::NoelPopup)) {
        // This path leaves the flag and the tracking alone, so the next activation tries again.
        MenuScreens::Push(eUIName::NoelPopup);
        co_return;
    }
    data->SetIsFirstBackHome(true);
    Tracking::TrackingGameScreenAutoOpen(Tracking::ScreenName::PopupNoelEvent,
                                         Tracking::ScreenName::MenuHome);
    MenuScreens::Push(eUIName::NoelPopup);
}

// Shows page idTab and hides the rest; an index outside the list hides them all and clears
// _isInHome. The image and label lists may be shorter than listTab or have empty slots, as for a
// page without a tab button, and such slots are passed over.
void HomeMenuBase::JumpToTab(int idTab) {
    for (int i = 0; i < static_cast<int>(listTab.size()); ++i) {
        const bool isSelected = i == idTab;
        SetShown(listTab[static_cast<std::size_t>(i)].Get(), isSelected);
        if (i < static_cast<int>(listImages.size()))
            if (engine::Image* highlight = listImages[static_cast<std::size_t>(i)].Get()) {
                // The highlight is hidden through its alpha and its object stays active. An
                // image's colour does not reach its children, so the first child has to be
                // switched separately.
                highlight->color = engine::Color(1.0f, 1.0f, 1.0f, isSelected ? 1.0f : 0.0f);
                if (highlight->transform()->childCount() > 0)
                    highlight->transform()->GetChild(0)->gameObject()->SetActive(isSelected);
            }
        if (i < static_cast<int>(listTextBtn.size()))
            if (engine::Text* label = listTextBtn[static_cast<std::size_t>(i)].Get())
                label->color = isSelected ? engine::Color(0.0f, 0.0f, 0.0f, 1.0f) : engine::Color::white();
    }
    // The settings button belongs to page 0 alone and goes away on the other tabs.
    _isInHome = idTab == 0;
    if (engine::Button* settings = _settingBtn.Get())
        settings->gameObject()->SetActive(_isInHome);
}

// Without the save, the banner or the song table the call ends and leaves the banner as it was. A
// current song id that the table does not know is logged and hides the banner, since there is no
// name to show.
void HomeMenuBase::setupMusic() {
    GameData* data = GameData::Instance();
    MusicTabBar* bar = _musicTabbar.Get();
    if (data == nullptr || bar == nullptr || !GameConfig::IsInstanceValid() ||
        !GameConfig::Instance()->dataSong)
        return;
    const int level = data->CurrentLevel();
    const Corvantis::Data::InfoSong* song = GameConfig::Instance()->dataSong->GetInfoSongByID(level);
    if (song == nullptr) {
        engine::Debug::LogError(
            fmt::format("HomeMenu: song {} is not in the song table; banner hidden", level));
        bar->gameObject()->SetActive(false);
        return;
    }
    bar->SetUp(song->nameSongReal, GameData::ElementAt(data->listStarLevel(), level, "listStarLevel"));
}

void HomeMenuBase::UpdateNewSong() {
    GameData* data = GameData::Instance();
    engine::Button* button = _newSongBtn.Get();
    if (data == nullptr || button == nullptr)
        return;
    int lowest = -1;
    // The second condition stops the search at the first locked id: with songs 0 to 4 open and 5
    // locked, lowest becomes 5. If it is still -1 afterwards, every song is open and the button
    // has nothing to offer.
    for (int id = 0; id < GameConfig::TotalLevel && lowest < 0; ++id)
        if (!data->CheckLevelUnlock(id))
            lowest = id;
    if (lowest < 0) {
        button->gameObject()->SetActive(false);
        return;
    }
    const Corvantis::Data::InfoSong* song = GameConfig::IsInstanceValid() && GameConfig::Instance()->dataSong
                                                ? GameConfig::Instance()->dataSong->GetInfoSongByID(lowest)
                                                : nullptr;
    if (song == nullptr) {
        engine::Debug::LogError(
            fmt::format("HomeMenu: song {} is not in the song table; new-song button hidden", lowest));
        button->gameObject()->SetActive(false);
        return;
    }
    // The method runs on each activation. Without this, listeners from earlier visits would stay,
    // and one click would start an ad for each of them, possibly for a song that is open by now.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([lowest] {
        MenuAds::ShowReward(
            [lowest](bool isEarned) {
                // The ad reports back through a callback, so only the song id is captured, by
                // value, and the save is looked up again when the result arrives.
                GameData* live = GameData::Instance();
                if (!isEarned || live == nullptr)
                    return;
                // Reached only for an earned reward. The song is unlocked and made current before
                // play is loaded, so the load finds the right one selected.
                live->UnlockLevel(lowest);
                live->SetCurrentLevel(lowest);
                MenuScreens::LoadGamePlay();
            },
            Tracking::ButtonName::BtnNewSong);
    });
    if (engine::Text* text = _newSongText.Get())
        text->text = song->nameSong;
    // Child 0 of the button has to be the song's round icon, which is why the builder creates it
    // ahead of the texts.
    if (button->transform()->childCount() > 0)
        if (auto* icon = button->transform()->GetChild(0)->GetComponent<engine::Image>()) {
            const FirebaseRemote* remote = Remote();
            // GameConfig needs no new check here, because song was found through it.
            icon->sprite = remote != nullptr && remote->GetGameRemote().UseImageSongReal
                               ? song->songCircleIconReal.Get()
                               : GameConfig::Instance()->GetEnumIconCircleImage(lowest);
        }
}

void HomeMenuBase::PlayBtnClick() {
    MenuScreens::Push(eUIName::SelectSongPopup);
}

void HomeMenuBase::SelectSongClick() {
    MenuScreens::Push(eUIName::SelectSongPopup);
}

void HomeMenuBase::SpinBtnClick() {
    MenuScreens::Push(eUIName::SpinPopup);
}

void HomeMenuBase::SettingsBtnClick() {
    MenuScreens::Push(eUIName::SettingPopup);
}

// Pops this screen before the push, where the other handlers push and leave the home in place.
void HomeMenuBase::SkinShopBtnClick() {
    Pop();
    MenuScreens::Push(eUIName::SkinPopup);
}

void HomeMenuBase::DailyRewardBtnClick() {
    engine::Debug::LogError("CanvasManager.Instance.Push(eUIName.DailyRewardPopup);");
}

void HomeMenuBase::NoelClick() {
    Tracking::TrackingGameScreenButtonClick(Tracking::ButtonName::BtnNoelEvent,
                                            Tracking::ScreenName::PopupNoelEvent, Tracking::ScreenName::None,
                                            0, "None", 0);
    MenuScreens::Push(eUIName::NoelPopup);
}

// The switch is redrawn from the stored mode and not from a value kept here, so the picture
// follows what was saved.
void HomeMenuBase::SelectModeClick() {
    if (GameData* data = GameData::Instance())
        data->SetIsHardMode(!data->isHardMode());
    ShowMode();
}

void HomeMenuBase::ShowMode() {
    engine::Image* face = _modeSwitchImg.Get();
    GameData* data = GameData::IsInstanceValid() ? GameData::Instance() : nullptr;
    if (face == nullptr || data == nullptr || _modeSwitchSprites.size() < 2)
        return;
    // Sprite 0 is the off face and sprite 1 the on face; the size check above keeps index 1 within
    // the list.
    face->sprite = _modeSwitchSprites[data->isHardMode() ? 1 : 0];
}

void HomeMenuBase::ActiveBlockClick(bool value) {
    SetShown(_blockClickObj.Get(), value);
}

void HomeMenuBase::ShowNativeAd(bool isShow) {
    SetShown(nativeAdPubScale.Get(), isShow);
}
