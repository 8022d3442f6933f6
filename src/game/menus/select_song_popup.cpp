/*
 * Builds the scrolling song list and keeps it current while it is open. OnEnable runs InitItem,
 * which creates the cards on the first open and refills them on later ones, then listens for
 * ReviewSong until OnDisable. The order array maps a place in the list to a song id and is read
 * both when filling cards and when scrolling to a song. InitItem also records how many rows the
 * song table has, and LateUpdate uses that with the scroll position to set each card's alpha.
 */
#include "game/menus/select_song_popup.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

#include "ads/api/api.h"
#include "game/menus/home_menu_base.h"
#include "game/menus/item_select_song.h"
#include "game/remote/firebase_remote.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/ui/popup_animator_controller.h"

#include <algorithm>
#include <string>

namespace {

using Varnel::FirebaseService::FirebaseRemote;

// Null when there is no remote service; OnEnable then treats both of its flags as off.
const FirebaseRemote* Remote() {
    return FirebaseRemote::IsInstanceValid() ? FirebaseRemote::Instance() : nullptr;
}

// The button belongs to the home screen, so it is reached through that singleton and left alone
// when the home screen or the button is missing.
void ShowHomeEventButton(bool isShown) {
    HomeMenuBase* home = HomeMenuBase::Instance();
    if (home == nullptr)
        return;
    if (engine::Button* button = home->noelBtn.Get())
        button->gameObject()->SetActive(isShown);
}

void SetScrollTop(engine::ScrollRect* scroll) {
    if (scroll == nullptr)
        return;
    auto* area = static_cast<engine::RectTransform*>(scroll->transform());
    // Moves only the top edge; the right edge keeps its current offset.
    area->SetOffsetMax({area->offsetMax().x, SelectSongPopup::kScrollTop});
}

// Gives 0 when the config or its song table is missing, which leaves every card hidden and
// unfilled.
int SongRows() {
    if (!GameConfig::IsInstanceValid() || !GameConfig::Instance()->dataSong)
        return 0;
    return static_cast<int>(GameConfig::Instance()->dataSong->listInfoSong.size());
}

} // namespace

// Place 0 takes the last id and place k + 1 takes id k, so every id appears exactly once.
SelectSongPopup::SelectSongPopup() {
    // Song 32 leads the list; the others follow in their order.
    _arrayNewOderSong[0] = GameConfig::TotalLevel - 1;
    for (int k = 0; k + 1 < GameConfig::TotalLevel; ++k)
        _arrayNewOderSong[static_cast<std::size_t>(k + 1)] = k;
}

void SelectSongPopup::RegisterInstance() {
    SingletonUI<SelectSongPopup>::RegisterInstance();
    // The base call can leave this object scheduled for destruction; its buttons are then not
    // wired.
    if (gameObject()->IsDestroyScheduled())
        return;
    if (engine::Button* button = settingBtn.Get())
        button->onClick.AddListener([] {});
    // With an open and close animation the close clip ends in Pop; without one, Pop at once.
    if (engine::Button* button = backBtn.Get())
        button->onClick.AddListener([this] {
            if (auto* animation = GetComponent<PopupAnimatorController>())
                animation->CloseAnimator();
            else
                Pop();
        });
}

void SelectSongPopup::OnEnable() {
    const FirebaseRemote* remote = Remote();
    if (remote != nullptr && remote->GetApiInfor().UseCollapsibleBanner)
        API::ShowBanner(true, API::BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    InitItem();
    // OnDisable removes the listener by naming the same object and method, so the two calls must
    // be changed together.
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::ReviewSong,
                                              Varnel::EventListener(this, &SelectSongPopup::ReviewSong));
    if (remote != nullptr && remote->GetGameRemote().EventNoel)
        ShowHomeEventButton(true);
    SetScrollTop(scrollView.Get());
}

void SelectSongPopup::OnDisable() {
    ShowHomeEventButton(false);
    // Stops the previews so that none plays on after the list is closed.
    for (const engine::Ref<ItemSelectSong>& card : itemSelectSongs)
        if (ItemSelectSong* live = card.Get())
            live->StopSong();
    Varnel::EventDispatcher::RemoveListener(Varnel::EventID::ReviewSong,
                                            Varnel::EventListener(this, &SelectSongPopup::ReviewSong));
}

void SelectSongPopup::InitItem() {
    engine::RectTransform* content = itemSelectSongParent.Get();
    if (content == nullptr)
        return;
    // With 33 songs and the default spacing this is 284 * 37 - 130 = 10378. The cards below are
    // placed by kCardSpacing, which equals spacingTab + 250 only while spacingTab is 34, so change
    // the two together.
    const float height = (spacingTab + 250.0f) * static_cast<float>(GameConfig::TotalLevel + 4) - 130.0f;
    content->SetSizeDelta({0.0f, height});
    const int rows = SongRows();
    rowsShown = rows;
    // Runs only while there are no cards; later opens reuse them and go straight to the refill
    // below.
    if (itemSelectSongs.empty() && itemSelectSongTemplate) {
        for (int k = 0; k < GameConfig::TotalLevel; ++k) {
            engine::GameObject* object = engine::Object::Instantiate(*itemSelectSongTemplate, content);
            auto* rect = static_cast<engine::RectTransform*>(object->transform());
            // For a height of 10378 the first card sits at y = 5172.5 - 125 = 5047.5, and each
            // later one 284 lower.
            rect->SetAnchoredPosition(
                {0.0f, (height - 33.0f) * 0.5f - 125.0f - kCardSpacing * static_cast<float>(k)});
            // LateUpdate changes visibility through this group and skips a card without one, so it
            // is added when the template lacks it.
            auto* group = object->GetComponent<engine::CanvasGroup>();
            if (group == nullptr)
                group = object->AddComponent<engine::CanvasGroup>();
            group->alpha = k < rows ? 1.0f : 0.0f;
            itemSelectSongs.emplace_back(object->GetComponent<ItemSelectSong>());
        }
    }
    for (int k = 0; k < static_cast<int>(itemSelectSongs.size()); ++k) {
        ItemSelectSong* card = itemSelectSongs[static_cast<std::size_t>(k)].Get();
        // A card past the table's rows stays empty and hidden rather than showing a song it does not have.
        if (card == nullptr || k >= rows)
            continue;
        card->InitItem(_arrayNewOderSong[static_cast<std::size_t>(k)]);
    }
}

// Sets every card's alpha anew each frame, replacing the value InitItem gave it.
void SelectSongPopup::LateUpdate() {
    engine::ScrollRect* scroll = scrollView.Get();
    if (scroll == nullptr)
        return;
    engine::Vector3 view[4];
    static_cast<engine::RectTransform*>(scroll->transform())->GetWorldCorners(view);
    for (int k = 0; k < static_cast<int>(itemSelectSongs.size()); ++k) {
        ItemSelectSong* card = itemSelectSongs[static_cast<std::size_t>(k)].Get();
        if (card == nullptr)
            continue;
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(card->transform())->GetWorldCorners(corners);
        // Corner 0 gives the bottom edge and corner 1 the top. A card counts as in view when the
        // two vertical spans overlap or just touch, so a partly visible card stays drawn.
        const bool isInView = corners[1].y >= view[0].y && corners[0].y <= view[1].y;
        // The row test is repeated here because a card without a table row would otherwise appear
        // once scrolled into view.
        if (auto* group = card->GetComponent<engine::CanvasGroup>())
            group->alpha = k < rowsShown && isInView ? 1.0f : 0.0f;
    }
}

void SelectSongPopup::ReviewSong(engine::Component*, const std::optional<Varnel::EventParams>& values) {
    // The first value must hold exactly an int, since any_cast throws on another type; other
    // events are ignored.
    if (!values || values->empty() || values->front().type() != typeid(int))
        return;
    const int id = std::any_cast<int>(values->front());
    for (const engine::Ref<ItemSelectSong>& card : itemSelectSongs)
        if (ItemSelectSong* live = card.Get())
            live->CheckStatePlaySong(id);
}

// Expects a permutation of the child indices. For children A, B, C the order {2, 0, 1} gives C, A,
// B.
void SelectSongPopup::SetOrderByIndices(const std::vector<int>& newOrder) {
    engine::RectTransform* content = itemSelectSongParent.Get();
    if (content == nullptr)
        return;
    if (content->childCount() != static_cast<int>(newOrder.size())) {
        engine::Debug::LogError("Số lượng index không khớp với số lượng item trong Content!");
        return;
    }
    // Copied before anything moves, because SetSiblingIndex shifts the children and newOrder
    // refers to their places at the start.
    std::vector<engine::Transform*> children;
    for (int i = 0; i < content->childCount(); ++i)
        children.push_back(content->GetChild(i));
    for (int i = 0; i < static_cast<int>(newOrder.size()); ++i) {
        engine::Debug::Log("id: " + std::to_string(i));
        const int from = newOrder[static_cast<std::size_t>(i)];
        // An index out of range is skipped, and the remaining moves still run.
        if (from < 0 || from >= static_cast<int>(children.size()))
            continue;
        engine::Transform* child = children[static_cast<std::size_t>(from)];
        if (auto* card = child->GetComponent<ItemSelectSong>())
            engine::Debug::Log("item: " + std::to_string(card->idSong));
        child->SetSiblingIndex(i);
    }
}

void SelectSongPopup::ScrollToSong(int id) {
    engine::ScrollRect* scroll = scrollView.Get();
    if (scroll == nullptr)
        return;
    const auto* position = std::find(_arrayNewOderSong.begin(), _arrayNewOderSong.end(), id);
    // An id that is not in the order falls back to place 0, the top.
    const int k =
        position == _arrayNewOderSong.end() ? 0 : static_cast<int>(position - _arrayNewOderSong.begin());
    // Ends any running scroll first, so leftover momentum does not carry the list away from the
    // new position.
    scroll->StopMovement();
    // 1 is the top and 0 the bottom. With 33 songs, song 32 at place 0 gives 1, song 15 at place
    // 16 gives 0.5, and song 31 at place 32 gives 0.
    scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(k) /
                                                     static_cast<float>(GameConfig::TotalLevel - 1));
}

void CheckViewScroll::OnEnable() {
    if (SelectSongPopup* list = SelectSongPopup::Instance())
        SetScrollTop(list->scrollView.Get());
}

// Applies the same top edge as OnEnable, so the list's inset is the same whether this object is on
// or off.
void CheckViewScroll::OnDisable() {
    if (SelectSongPopup* list = SelectSongPopup::Instance())
        SetScrollTop(list->scrollView.Get());
}
