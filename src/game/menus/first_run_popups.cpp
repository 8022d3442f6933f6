/*
 * Runs the first-run screens for choosing music categories and then a song. A category tile flips
 * its own mark and posts its id as SelectCategory; the popup toggles that id in its list and shows
 * the continue button while the list has entries. Continuing pushes the song screen, which unlocks
 * its songs on opening and passes ReviewSong ids on to its cards. Both screens listen only between
 * OnEnable and OnDisable.
 */
#include "game/menus/first_run_popups.h"

#include "engine/objects/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/config/game_config.h"
#include "game/menus/item_select_song.h"
#include "game/menus/menu_screens.h"
#include "game/state/game_data.h"
#include "toolkit/core/event_dispatcher.h"

#include <algorithm>
#include <any>

namespace {

using Varnel::EventDispatcher;
using Varnel::EventID;
using Varnel::UIManager::eUIName;

void Paint(const engine::Ref<engine::Image>& image, const engine::Color& color) {
    if (engine::Image* live = image.Get())
        live->color = color;
}

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* live = group.Get())
        live->alpha = alpha;
}

// Starts from the group's current alpha and returns at once while the tween runs on. The closures
// hold Refs, so a group destroyed during the fade is no longer touched.
void FadeTo(const engine::Ref<engine::CanvasGroup>& group, float alpha, float durationSec) {
    if (!group)
        return;
    engine::Tweens::To<float>([group] { return group ? group.Get()->alpha : 0.0f; },
                              [group](const float& value) {
                                  if (engine::CanvasGroup* live = group.Get())
                                      live->alpha = value;
                              },
                              alpha, durationSec)
        .SetTarget(group.Get());
}

// The type is tested first because any_cast by value throws on a mismatch. Missing, empty or
// non-int parameters give none, and the handlers then ignore the event.
std::optional<int> FirstInt(const std::optional<Varnel::EventParams>& values) {
    if (!values || values->empty() || values->front().type() != typeid(int))
        return std::nullopt;
    return std::any_cast<int>(values->front());
}

} // namespace

void MusicCategoryItem::Start() {
    if (engine::Button* button = _buttonSelect.Get())
        button->onClick.AddListener([this] { SelectClick(); });
}

void MusicCategoryItem::InitItem(int id) {
    _idCategory = idSelect = id;
    // Without a live config the icon and name stay as they were; the id and the unselected look
    // are set regardless.
    if (GameConfig::IsInstanceValid()) {
        const GameConfig* config = GameConfig::Instance();
        if (engine::Image* icon = _categoryIcon.Get())
            icon->sprite = config->GetMusicCategoryIcon(id);
        if (engine::Text* name = _categoryName.Get())
            name->text = config->GetMusicCategoryName(id);
    }
    _isSelected = false;
    ShowSelected();
}

void MusicCategoryItem::SelectClick() {
    _isSelected = !_isSelected;
    ShowSelected();
    // The event carries the id but not the new state, so a listener has to toggle its own record
    // for each click.
    EventDispatcher::PostEvent(EventID::SelectCategory, this, Varnel::EventParams{_idCategory});
}

void MusicCategoryItem::ShowSelected() {
    // Indexes both the colors and the sprites: 0 is the plain look, 1 the selected one.
    const std::size_t state = _isSelected ? 1 : 0;
    Paint(_frame, _frameColors[state]);
    Paint(_dim, _frameColors[state]);
    if (engine::Image* icon = _iconSelected.Get())
        icon->sprite = _selectSprites[state];
}

void SelectMusicCategoryPopup::Start() {
    if (engine::Button* button = _continueButton.Get())
        button->onClick.AddListener([this] { ContinueClick(); });
}

void SelectMusicCategoryPopup::OnEnable() {
    CheckButton();
    InitItem();
    EventDispatcher::RegisterListener(EventID::SelectCategory,
                                      Varnel::EventListener(this, &SelectMusicCategoryPopup::SelectCategory));
    // Stops the intro of an earlier opening, so two coroutines do not drive the same alphas.
    if (intro)
        StopCoroutine(intro);
    intro = StartCoroutine(ShowLocking());
}

void SelectMusicCategoryPopup::OnDisable() {
    // Has to name the same object and method as the registration in OnEnable.
    EventDispatcher::RemoveListener(EventID::SelectCategory,
                                    Varnel::EventListener(this, &SelectMusicCategoryPopup::SelectCategory));
}

void SelectMusicCategoryPopup::CheckButton() {
    const bool isAnyChosen = !_listCategorySelect.empty();
    if (engine::Button* button = _continueButton.Get())
        button->gameObject()->SetActive(isAnyChosen);
    if (engine::GameObject* hint = _textRequest.Get())
        hint->SetActive(!isAnyChosen);
}

void SelectMusicCategoryPopup::InitItem() {
    // A tile's place in the list is its category id, so reordering the tiles changes which
    // category each one shows and posts.
    for (std::size_t i = 0; i < musicCategoryItems.size(); ++i)
        if (MusicCategoryItem* tile = musicCategoryItems[i].Get())
            tile->InitItem(static_cast<int>(i));
}

void SelectMusicCategoryPopup::SelectCategory(engine::Component*,
                                              const std::optional<Varnel::EventParams>& values) {
    const std::optional<int> id = FirstInt(values);
    if (!id)
        return;
    // Clicks on 2, 5 and 2 again leave only 5 in the list.
    const auto found = std::find(_listCategorySelect.begin(), _listCategorySelect.end(), *id);
    if (found != _listCategorySelect.end())
        _listCategorySelect.erase(found);
    else
        _listCategorySelect.push_back(*id);
    CheckButton();
}

void SelectMusicCategoryPopup::ContinueClick() {
    Pop();
    MenuScreens::Push(eUIName::SelectSongFirstPlay);
}

engine::Routine SelectMusicCategoryPopup::ShowLocking() {
    SetAlpha(_lockingCanvas, 0.0f);
    SetAlpha(_selectCanvas, 0.0f);
    co_await engine::WaitForSeconds(kIntroDelaySec);
    FadeTo(_lockingCanvas, 1.0f, kFadeSec);
    // Counted from the start of the fade-in, since FadeTo does not wait; the time at full alpha is
    // kIntroHoldSec less kFadeSec.
    co_await engine::WaitForSeconds(kIntroHoldSec);
    // These two fades start together, so the locking picture gives way to the selection in one
    // cross-fade.
    FadeTo(_lockingCanvas, 0.0f, kFadeSec);
    FadeTo(_selectCanvas, 1.0f, kFadeSec);
}

void SelectSongFirstPlay::OnEnable() {
    GameData* data = GameData::Instance();
    // Goes by the song list, not the cards, so a song without a card is still unlocked. UpdateData
    // follows each unlock, so listeners read the new state.
    for (std::size_t k = 0; k < arrayFirstPlaySong.size(); ++k) {
        const int song = arrayFirstPlaySong[k];
        if (k < itemSelectSongs.size())
            if (ItemSelectSong* card = itemSelectSongs[k].Get())
                card->InitItem(song);
        if (data != nullptr)
            data->UnlockLevel(song);
        EventDispatcher::PostEvent(EventID::UpdateData, this);
    }
    EventDispatcher::RegisterListener(EventID::ReviewSong,
                                      Varnel::EventListener(this, &SelectSongFirstPlay::ReviewSong));
}

void SelectSongFirstPlay::OnDisable() {
    EventDispatcher::RemoveListener(EventID::ReviewSong,
                                    Varnel::EventListener(this, &SelectSongFirstPlay::ReviewSong));
}

void SelectSongFirstPlay::ReviewSong(engine::Component*, const std::optional<Varnel::EventParams>& values) {
    const std::optional<int> id = FirstInt(values);
    if (!id)
        return;
    // The id goes to every live card, not just the one showing that song.
    for (const engine::Ref<ItemSelectSong>& card : itemSelectSongs)
        if (ItemSelectSong* live = card.Get())
            live->CheckStatePlaySong(*id);
}
