/*
 * Builds the two first-run screens, the category picker and the first-song pick, as detached
 * object trees that the caller owns. Each builder adds the screen's behaviour to a new root, lets
 * BuildPopupFrame lay the common popup parts around it, then fills the returned content rect and
 * stores the pieces in the behaviour's fields. Tiles depend on the category table in GameConfig
 * and song cards on a template loaded by name. With either absent the screen is still built, only
 * without its tiles or cards.
 */
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/config/game_config.h"
#include "game/hud/ui_kit.h"
#include "game/menus/first_run_popups.h"
#include "game/menus/item_select_song.h"
#include "game/menus/menu_templates.h"
#include "toolkit/ui/button_scaler.h"

namespace MenuTemplates {

namespace {

using engine::Color;
using engine::RectTransform;
using namespace UiKit;

const Color kTileIdle = Color::FromBytes(90, 80, 150);

// Gives 0 while the configuration or its category table is not there, so the picker's tile loop
// does not run at all.
int CategoryCount() {
    if (!GameConfig::IsInstanceValid() || !GameConfig::Instance()->MusicCategoryResourceData)
        return 0;
    return static_cast<int>(GameConfig::Instance()->MusicCategoryResourceData->musicCategoryInfors.size());
}

engine::Button* MakeWideButton(const std::string& name, RectTransform* parent, engine::Vector2 position,
                               const std::string& label) {
    RectTransform* rect = MakeRect(name, parent, kBottom, position, {560, 150});
    AddImage(rect, "Sprites/UI/button_cyan", Color::white(), true);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    rect->gameObject()->AddComponent<ButtonScaler>();
    AddText(MakeRect("Label", rect, kCentre, {0, 4}, {520, 110}), label, 56, Color::white());
    return button;
}

// The index only goes into the object's name. _idCategory keeps its default, and the icon and name
// start empty, until the tile is given its category.
MusicCategoryItem* MakeTile(engine::Transform* parent, int index) {
    RectTransform* rect =
        AsRect(engine::GameObject::Create<RectTransform>("Category" + std::to_string(index), parent));
    rect->SetSizeDelta({420, 260});
    auto* tile = rect->gameObject()->AddComponent<MusicCategoryItem>();
    tile->_frameColors = {kTileIdle, kNeonCyan};
    // Plus is at 0 and check at 1, the same order as the two frame colours, so one index fits both
    // arrays.
    tile->_selectSprites = {engine::Resources::Load<engine::Sprite>("Sprites/Icons/plus"),
                            engine::Resources::Load<engine::Sprite>("Sprites/Icons/check")};
    tile->_frame = AddImage(rect, "Sprites/UI/panel_inner", kTileIdle, true);
    tile->_buttonSelect = rect->gameObject()->AddComponent<engine::Button>();
    rect->gameObject()->AddComponent<ButtonScaler>();
    tile->_dim = AddImage(MakeRect("Glow", rect, kBottom, {0, 12}, {380, 8}), "", kTileIdle);
    engine::Image* icon = AddImage(MakeRect("Icon", rect, kCentre, {0, 30}, {140, 140}), "", Color::white());
    icon->preserveAspect = true;
    tile->_categoryIcon = icon;
    tile->_categoryName =
        AddText(MakeRect("Name", rect, kBottom, {0, 60}, {380, 70}), "", 42, Color::white());
    // The offset counts from the top right corner, so both parts are negative to bring the mark
    // inside the tile.
    engine::Image* mark =
        AddImage(MakeRect("Mark", rect, kTopRight, {-40, -40}, {52, 52}), "", Color::white());
    mark->preserveAspect = true;
    tile->_iconSelected = mark;
    return tile;
}

// A full-size layer with a CanvasGroup of its own, so that everything placed on it can be faded as
// one.
engine::CanvasGroup* MakePanel(const std::string& name, RectTransform* content) {
    RectTransform* panel = MakeFullRect(name, content);
    return panel->gameObject()->AddComponent<engine::CanvasGroup>();
}

} // namespace

std::unique_ptr<engine::GameObject> BuildSelectMusicCategoryPopup() {
    auto root = engine::GameObject::CreateDetached<RectTransform>("SelectMusicCategoryPopup");
    auto* popup = root->AddComponent<SelectMusicCategoryPopup>();
    RectTransform* content = BuildPopupFrame(root.get(), *popup);

    // The intro and the selection cover the same area of the content. The popup gets both groups
    // and can change from one to the other without moving anything.
    engine::CanvasGroup* intro = MakePanel("Intro", content);
    auto* introRect = AsRect(intro->gameObject());
    AddText(MakeRect("Title", introRect, kCentre, {0, 120}, {960, 140}), "WELCOME!", 96, kNeonCyan);
    AddText(MakeRect("Line", introRect, kCentre, {0, -20}, {960, 90}), "Let's find the music you love", 50,
            Color::white());
    popup->_lockingCanvas = intro;

    engine::CanvasGroup* select = MakePanel("Select", content);
    auto* selectRect = AsRect(select->gameObject());
    popup->_selectCanvas = select;
    AddText(MakeRect("Title", selectRect, kTop, {0, -230}, {960, 120}), "WHAT DO YOU LIKE?", 76, kNeonCyan);
    // Two columns of 420 and the gap of 36 take 876 of the 880 width. Four rows take 4 x 260 + 3 x
    // 30 = 1130 of the 1160 height, so a ninth category would run past the box.
    RectTransform* grid = MakeRect("Tiles", selectRect, kCentre, {0, 60}, {880, 1160});
    AddTwoColumns(grid, {420, 260}, {36, 30});
    // Tiles are added in table order, so a position in musicCategoryItems is also the index in the
    // category table.
    for (int i = 0; i < CategoryCount(); ++i)
        popup->musicCategoryItems.emplace_back(MakeTile(grid, i));
    // The hint and the continue button get the same position, 300 up from the bottom edge, so
    // showing both at once would lay one over the other.
    RectTransform* hint = MakeRect("Hint", selectRect, kBottom, {0, 300}, {900, 80});
    AddText(hint, "Choose at least one", 46, kSoftWhite);
    popup->_textRequest = hint->gameObject();
    popup->_continueButton = MakeWideButton("ContinueBtn", selectRect, {0, 300}, "CONTINUE");
    return root;
}

std::unique_ptr<engine::GameObject> BuildSelectSongFirstPlay() {
    auto root = engine::GameObject::CreateDetached<RectTransform>("SelectSongFirstPlay");
    auto* popup = root->AddComponent<SelectSongFirstPlay>();
    RectTransform* content = BuildPopupFrame(root.get(), *popup);
    AddText(MakeRect("Title", content, kTop, {0, -300}, {960, 120}), "PICK YOUR FIRST SONG", 72, kNeonCyan);
    // One load serves all the cards, and this pointer keeps the template alive through the loop.
    // If it is empty, the loop ends before its first pass and itemSelectSongs stays empty.
    const std::shared_ptr<const engine::Template> card = engine::Resources::LoadTemplate(kItemSelectSong);
    for (int k = 0; k < static_cast<int>(popup->arrayFirstPlaySong.size()) && card; ++k) {
        engine::GameObject* object = engine::Object::Instantiate(*card, content);
        object->name = "FirstSong" + std::to_string(k);
        // Card 0 is at height 320 and each further card lies one card height plus a gap of 60
        // lower, so k = 2 gives 320 - 2 x (kCardHeight + 60).
        AsRect(object)->SetAnchoredPosition({0.0f, 320.0f - (kCardHeight + 60.0f) * static_cast<float>(k)});
        popup->itemSelectSongs.emplace_back(object->GetComponent<ItemSelectSong>());
    }
    // Added last and directly under the root, after the frame's own parts. It is transparent and
    // starts inactive; the popup reaches it through che.
    RectTransform* blocker = MakeFullRect("Che", root->transform());
    AddImage(blocker, "", Color::clear(), true);
    blocker->gameObject()->SetActive(false);
    popup->che = blocker->gameObject();
    return root;
}

} // namespace MenuTemplates
