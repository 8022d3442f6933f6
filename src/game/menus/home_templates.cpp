/*
 * Builds the home menu and the song list as detached object trees, and holds the popup frame and
 * the two-column grid that other popup builders use as well. A builder creates a root with its
 * screen behaviour, hangs rects, images and buttons under it, and stores references in the
 * behaviour's public fields; click handlers are left to the behaviours. RegisterScreens ties
 * template names to builders, so it must run before a screen is loaded by name. The prefetch
 * functions list their paths by hand and have to follow changes in the builders.
 */
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/render/image_resources.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

#include "game/hud/hud_art.h"
#include "game/hud/ui_kit.h"
#include "game/menus/currency_manager.h"
#include "game/menus/home_menu_base.h"
#include "game/menus/menu_templates.h"
#include "game/menus/music_tab_bar.h"
#include "game/menus/select_song_popup.h"
#include "game/menus/tab_page.h"
#include "toolkit/ui/android_back_button.h"
#include "toolkit/ui/button_scaler.h"
#include "toolkit/ui/popup_animator_controller.h"
#include "toolkit/ui/text_data.h"

#include <string>

namespace MenuTemplates {

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using namespace UiKit;
using Varnel::UIManager::eUIName;

const Color kPanelTint(1.0f, 1.0f, 1.0f, 0.94f);
const Color kDim(0.01f, 0.0f, 0.06f, 0.82f);
// Named once because BuildPopupFrame draws it and PrefetchSongListArt decodes it ahead of time;
// the two must mean the same picture.
const std::string kPopupBackdropArt = "Sprites/Backgrounds/bgr1";

// Hands back the button it was given, so it can be wrapped around the call that creates one. The
// button must not be null.
engine::Button* Pressable(engine::Button* button) {
    button->gameObject()->AddComponent<ButtonScaler>();
    return button;
}

// A wide button: a face, an icon on its left and a label.
engine::Button* MakeWideButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                               Vector2 position, Vector2 size, const std::string& face,
                               const std::string& icon, const std::string& label, int fontSize) {
    RectTransform* rect = MakeRect(name, parent, anchor, position, size);
    AddImage(rect, face, Color::white(), true);
    auto* button = Pressable(rect->gameObject()->AddComponent<engine::Button>());
    // The icon and the label take their measures from the button's size, mainly its height. For
    // the play button of 620 by 190 the icon is 106.4 square and placed 114 from the left edge,
    // and the label is 373 by 133, moved 57 to the right to leave the icon room.
    const float side = size.y * 0.56f;
    Image* picture =
        AddImage(MakeRect("Icon", rect, kLeft, {size.y * 0.6f, 2}, {side, side}), icon, Color::white());
    picture->preserveAspect = true;
    AddText(MakeRect("Label", rect, kCentre, {size.y * 0.3f, 2}, {size.x - size.y * 1.3f, size.y * 0.7f}),
            label, fontSize, Color::white());
    return button;
}

// A counter pill of the currency bar: an icon and a bound text.
engine::Button* MakeCounter(const std::string& name, engine::Transform* parent, Vector2 position,
                            const std::string& icon, TextData::TextType type) {
    RectTransform* rect = MakeRect(name, parent, kCentre, position, {300, 110});
    AddImage(rect, "Sprites/UI/panel_inner", kPanelTint, true);
    auto* button = Pressable(rect->gameObject()->AddComponent<engine::Button>());
    AddImage(MakeRect("Icon", rect, kLeft, {58, 0}, {84, 84}), icon, Color::white())->preserveAspect = true;
    Text* count = AddText(MakeRect("Count", rect, kCentre, {36, 0}, {190, 90}), "0", 50, Color::white());
    // The type is what ties this pill to its currency. The 0 given above is just the text it
    // starts with.
    count->gameObject()->AddComponent<TextData>()->textType = type;
    return button;
}

void BuildTopBar(HomeMenuBase& home, engine::Transform* root) {
    RectTransform* bar = MakeRect("CurrencyBar", root, kTop, {0, -95}, {1080, 150});
    auto* currency = bar->gameObject()->AddComponent<CurrencyManager>();
    // What the player sees as tickets is the Coin value in the code.
    currency->coinButton =
        MakeCounter("Tickets", bar, {-355, 0}, "Sprites/Icons/ticket", TextData::TextType::Coin);
    currency->diamondButton =
        MakeCounter("Diamonds", bar, {-30, 0}, "Sprites/Icons/diamond", TextData::TextType::Diamond);
    // JumpToTab hides this button away from the home page, while the counters beside it stay.
    home._settingBtn = Pressable(MakeIconButton("SettingBtn", bar, kCentre, {420, 0}, {130, 130},
                                                "Sprites/UI/button_round", "Sprites/Icons/settings"));
    home.noelBtn = Pressable(MakeIconButton("NoelBtn", root, kTopRight, {-80, -260}, {130, 130},
                                            "Sprites/UI/button_round", "Sprites/Icons/gift"));
    // A child of the event button, so it moves along with it and can be seen only while that
    // button is active.
    RectTransform* badge =
        MakeRect("NotiEventNoel", home.noelBtn->transform(), kTopRight, {-14, -14}, {44, 44});
    AddImage(badge, "Sprites/UI/badge", kMissRed);
    // Starts hidden; ShowQuestBadge turns it on when a finished quest still has its reward to
    // claim.
    badge->gameObject()->SetActive(false);
    home.notiEventNoel = badge->gameObject();
    home.noelBtn->gameObject()->SetActive(false);
}

void BuildHomePage(HomeMenuBase& home, RectTransform* page) {
    Image* logo =
        AddImage(MakeRect("Logo", page, kTop, {0, -330}, {660, 250}), "Sprites/UI/logo", Color::white());
    logo->preserveAspect = true;
    RectTransform* banner = MakeRect("CurrentSong", page, kCentre, {0, 420}, {900, 260});
    home._musicTabbar = BuildMusicTabBar(banner);

    home._playBtn = MakeWideButton("PlayBtn", page, kCentre, {0, -280}, {620, 190}, "Sprites/UI/button_cyan",
                                   "Sprites/Icons/play", "PLAY", 80);

    home._btnSelectMode = MakeWideButton("BtnSelectMode", page, kCentre, {-250, -480}, {440, 140},
                                         "Sprites/UI/button_magenta", "Sprites/Icons/crown", "HARD", 48);
    // The label makes room for the switch on the right.
    auto* modeLabel = static_cast<RectTransform*>(home._btnSelectMode->transform()->Find("Label"));
    // MakeWideButton gave this 440 by 140 button a label 258 wide at x = 42. Narrowing it to 150
    // and moving it to -6 frees the right side for the switch, which is 116 wide. The lookup above
    // relies on the name Label that MakeWideButton uses and does not check for null.
    modeLabel->SetAnchoredPosition({-6, 2});
    modeLabel->SetSizeDelta({150, 90});
    RectTransform* toggle = MakeRect("Switch", home._btnSelectMode->transform(), kRight, {-84, 0}, {116, 64});
    home._modeSwitchImg = AddImage(toggle, "Sprites/UI/toggle_off", Color::white());
    home._modeSwitchImg->preserveAspect = true;
    // The order matters, as ShowMode takes index 0 for normal and 1 for hard mode. It also needs
    // both entries and leaves the face alone if the list has fewer than two.
    home._modeSwitchSprites = {HudArt::Load("Sprites/UI/toggle_off"), HudArt::Load("Sprites/UI/toggle_on")};

    RectTransform* newSong = MakeRect("NewSongBtn", page, kCentre, {250, -480}, {440, 140});
    AddImage(newSong, "Sprites/UI/button_yellow", Color::white(), true);
    home._newSongBtn = Pressable(newSong->gameObject()->AddComponent<engine::Button>());
    // The first child carries the song's round icon.
    AddImage(MakeRect("SongIcon", newSong, kLeft, {72, 0}, {110, 110}), "", Color::white())->preserveAspect =
        true;
    AddText(MakeRect("Caption", newSong, kCentre, {60, 32}, {290, 50}), "NEW SONG", 34, Color::white());
    Text* name =
        AddText(MakeRect("NewSongText", newSong, kCentre, {60, -22}, {290, 60}), "", 36, Color::white());
    // The text starts empty and is set by UpdateNewSong to names of any length. Long ones wrap and
    // shrink from size 36 down to 20 at the least, to stay within the 290 by 60 box.
    name->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 20;
    name->resizeTextMaxSize = 36;
    home._newSongText = name;
    AddImage(MakeRect("Ad", newSong, kTopRight, {-26, -24}, {56, 56}), "Sprites/Icons/ad", Color::white())
        ->preserveAspect = true;
}

// Makes a tab page with nothing but a title and a notice. The hosted value tells its TabPage which
// screen the page belongs to.
RectTransform* BuildWaitingPage(const std::string& name, engine::Transform* root, eUIName hosted,
                                const std::string& label) {
    RectTransform* page = MakeFullRect(name, root);
    page->gameObject()->AddComponent<TabPage>()->hosted = hosted;
    AddText(MakeRect("Label", page, kCentre, {0, 120}, {900, 120}), label, 64, kNeonCyan);
    AddText(MakeRect("Soon", page, kCentre, {0, 20}, {900, 80}), "COMING SOON", 44, kSoftWhite);
    return page;
}

void BuildTabBar(HomeMenuBase& home, engine::Transform* root) {
    // Above the bottom banner's strip (150 units), which the ads keep up on the home screen.
    RectTransform* bar = MakeRect("TabBar", root, kBottom, {0, 255}, {1080, 210});
    AddImage(bar, "Sprites/UI/panel", kPanelTint, true);
    struct Tab {
        const char* name;
        const char* icon;
        const char* label;
        float x;
        // The field of the home screen that receives the finished button, so one loop can fill
        // three different members.
        engine::Ref<engine::Button>* button;
    };
    const Tab tabs[] = {{"TabSongs", "Sprites/Icons/songs", "SONGS", -340.0f, &home._selectSongBtn},
                        {"TabSkins", "Sprites/Icons/skin", "SKINS", 0.0f, &home._skinShopBtn},
                        {"TabSpin", "Sprites/Icons/spin", "SPIN", 340.0f, &home._spinBtn}};
    // Four slots to match the four pages of listTab, although there are three tabs. Slot 1, the
    // event page, stays empty, and JumpToTab passes over empty slots.
    home.listImages.resize(4);
    home.listTextBtn.resize(4);
    // Turns a tab's place in the bar into its page index: the middle tab, i = 1, stores its
    // highlight and label in slot 2. It must agree with the order of listTab and with the numbers
    // the buttons pass to JumpToTab.
    const int pages[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        const Tab& tab = tabs[i];
        RectTransform* rect = MakeRect(tab.name, bar, kCentre, {tab.x, 0}, {310, 180});
        // Fully transparent: it gives the tab a surface over its whole rect without covering the
        // bar.
        AddImage(rect, "", Color::clear(), true);
        *tab.button = Pressable(rect->gameObject()->AddComponent<engine::Button>());
        // Created before the icon and the label, so that it is drawn behind them.
        Image* highlight =
            AddImage(MakeFullRect("Highlight", rect), "Sprites/UI/button_cyan", Color::white());
        // Must remain the first child of the highlight, because JumpToTab switches child 0 on and
        // off with the selection.
        RectTransform* marker = MakeRect("Marker", highlight->transform(), kBottom, {0, 8}, {160, 14});
        AddImage(marker, "Sprites/UI/tab_underline", Color::white());
        AddImage(MakeRect("Icon", rect, kCentre, {0, 26}, {90, 90}), tab.icon, Color::white())
            ->preserveAspect = true;
        Text* label =
            AddText(MakeRect("Label", rect, kCentre, {0, -52}, {280, 56}), tab.label, 38, Color::white());
        home.listImages[static_cast<std::size_t>(pages[i])] = highlight;
        home.listTextBtn[static_cast<std::size_t>(pages[i])] = label;
    }
}

} // namespace

void PrefetchHomeMenuArt() {
    // The pictures the builders below put on the home screen, in the order they are drawn.
    engine::PrefetchImages({"Sprites/Icons/ticket",     "Sprites/Icons/diamond",  "Sprites/Icons/skin",
                            "Sprites/Icons/music",      "Sprites/Icons/songs",    "Sprites/Icons/star_empty",
                            "Sprites/Icons/star",       "Sprites/Icons/play",     "Sprites/UI/button_magenta",
                            "Sprites/Icons/crown",      "Sprites/UI/toggle_off",  "Sprites/UI/toggle_on",
                            "Sprites/UI/button_yellow", "Sprites/Icons/ad",       "Sprites/UI/panel_inner",
                            "Sprites/UI/button_round",  "Sprites/Icons/settings", "Sprites/Icons/gift",
                            "Sprites/UI/badge",         "Sprites/UI/panel",       "Sprites/UI/tab_underline",
                            "Sprites/Icons/spin",       "Sprites/UI/logo",        "Sprites/UI/button_cyan"});
}

// Holds what the song list needs beyond the home screen's own pictures. The round button face and
// the settings icon are used there too, but PrefetchHomeMenuArt already names them.
void PrefetchSongListArt() {
    engine::PrefetchImages({kPopupBackdropArt, "Sprites/Icons/back", "Sprites/UI/card_normal",
                            "Sprites/UI/card_selected", "Sprites/Icons/record", "Sprites/Icons/pause"});
}

// Turns root into a popup and returns the rect the caller fills. The root's children go from back
// to front as Dim, Content and BlockClick, and the backdrop is the first child of Content, so
// whatever the caller adds lies over it. The ui passed in must already be a component of this
// root.
engine::RectTransform* BuildPopupFrame(engine::GameObject* root, Varnel::UIManager::BaseUI& ui) {
    Stretch(AsRect(root));
    ui.uiType = Varnel::UIManager::eUIType::Popup;
    RectTransform* dim = MakeFullRect("Dim", root->transform());
    AddImage(dim, "", kDim, true);
    // The dim layer and the content each have a group of their own, so one can be faded without
    // the other.
    dim->gameObject()->AddComponent<engine::CanvasGroup>();
    RectTransform* content = MakeFullRect("Content", root->transform());
    content->gameObject()->AddComponent<engine::CanvasGroup>();
    // An opaque backdrop: the screen below must not show through the list.
    AddImage(MakeFullRect("Backdrop", content), kPopupBackdropArt, Color(0.75f, 0.75f, 0.85f, 1.0f), true);
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::Load("Animations/PopupAnimator"));
    auto* driver = root->AddComponent<PopupAnimatorController>();
    driver->mainContentRect = content;
    // Comes after the dim layer and the content, so that it lies over both once it is active. It
    // is invisible and starts switched off; the driver holds the reference to it.
    RectTransform* blocker = MakeFullRect("BlockClick", root->transform());
    AddImage(blocker, "", Color::clear(), true);
    blocker->gameObject()->SetActive(false);
    driver->blockClickObj = blocker->gameObject();
    // The handler runs at the end of the closing animation, when the screen may already be gone. A
    // Ref then gives null and nothing is popped, where a captured raw pointer would dangle.
    engine::Ref<Varnel::UIManager::BaseUI> screen(&ui);
    driver->SetEventEndAnimClosePopup([screen] {
        if (Varnel::UIManager::BaseUI* live = screen.Get())
            live->Pop();
    });
    return content;
}

// The grid sets the size and position of its children, so values given to a child beforehand do
// not last. With two fixed columns, five children make three rows, the last holding one.
void AddTwoColumns(engine::RectTransform* rect, engine::Vector2 cellSize, engine::Vector2 spacing) {
    auto* grid = rect->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = cellSize;
    grid->spacing = spacing;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
}

std::unique_ptr<engine::GameObject> BuildHomeMenu() {
    auto root = engine::GameObject::CreateDetached<RectTransform>("HomeMenu");
    Stretch(AsRect(root.get()));
    auto* home = root->AddComponent<HomeMenuBase>();
    home->uiType = Varnel::UIManager::eUIType::Menu;

    RectTransform* homePage = MakeFullRect("HomePage", root->transform());
    BuildHomePage(*home, homePage);
    // An empty page that no tab leads to. It takes up index 1, so that the skins stay at 2 and the
    // spin wheel at 3.
    RectTransform* spare = MakeFullRect("EventPage", root->transform());
    RectTransform* skins = BuildWaitingPage("SkinPage", root->transform(), eUIName::SkinPopup, "SKINS");
    RectTransform* spin = BuildWaitingPage("SpinPage", root->transform(), eUIName::SpinPopup, "SPIN WHEEL");
    // This order defines the page indices. Changing it means changing the numbers passed to
    // JumpToTab in HomeMenuBase and the pages array in BuildTabBar as well.
    for (RectTransform* page : {homePage, spare, skins, spin}) {
        page->gameObject()->SetActive(page == homePage);
        home->listTab.emplace_back(page->gameObject());
    }
    // The bars hang on the root and not on a page, so a change of tab leaves them visible, and
    // they are added after the pages so that they lie on top.
    BuildTopBar(*home, root->transform());
    BuildTabBar(*home, root->transform());
    return root;
}

std::unique_ptr<engine::GameObject> BuildSelectSongPopup() {
    auto root = engine::GameObject::CreateDetached<RectTransform>("SelectSongPopup");
    auto* list = root->AddComponent<SelectSongPopup>();
    RectTransform* content = BuildPopupFrame(root.get(), *list);

    RectTransform* header = MakeRect("Header", content, kTop, {0, -250}, {1080, 300});
    AddText(MakeRect("Title", header, kCentre, {0, 10}, {700, 130}), "SONGS", 88, kNeonCyan);
    engine::Button* back = Pressable(MakeIconButton("BackBtn", header, kLeft, {110, 10}, {140, 140},
                                                    "Sprites/UI/button_round", "Sprites/Icons/back"));
    back->gameObject()->AddComponent<AndroidBackButton>();
    list->backBtn = back;
    list->settingBtn = Pressable(MakeIconButton("SettingBtn", header, kRight, {-110, 10}, {140, 140},
                                                "Sprites/UI/button_round", "Sprites/Icons/settings"));

    RectTransform* area = MakeFullRect("ScrollView", content);
    area->SetOffsetMin({0.0f, 160.0f}); // clear of the bottom banner
    AddImage(area, "", Color::clear(), true);
    // Cuts the cards off at the edges of the area, which keeps them out of the 160 units left free
    // at the bottom.
    area->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = area->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    RectTransform* cards = AsRect(engine::GameObject::Create<RectTransform>("Content", area));
    // Stretched across the width and held at the top edge, with the pivot there too. When the rect
    // gets taller it grows downwards, and the first card stays in its place at the top.
    cards->SetAnchorMin({0.0f, 1.0f});
    cards->SetAnchorMax({1.0f, 1.0f});
    cards->SetPivot({0.5f, 1.0f});
    cards->SetAnchoredPosition({0, 0});
    // The area is both the viewport and the parent of the moving rect, so the mask on it also
    // limits what is seen of the cards.
    scroll->content = cards;
    scroll->viewport = area;
    list->scrollView = scroll;
    // No cards are created here; the popup is handed the parent to put them under and the template
    // to make them from.
    list->itemSelectSongParent = cards;
    list->itemSelectSongTemplate = engine::Resources::LoadTemplate(kItemSelectSong);
    return root;
}

// Passes the builder functions themselves and does not call them. A new screen needs a line here
// with its own name, or a load by that name will not reach its builder.
void RegisterScreens() {
    engine::Resources::RegisterTemplate(kHomeMenu, BuildHomeMenu);
    engine::Resources::RegisterTemplate(kSelectSongPopup, BuildSelectSongPopup);
    engine::Resources::RegisterTemplate(kToastItem, BuildToastItem);
    engine::Resources::RegisterTemplate(kSettingPopup, BuildSettingPopup);
    engine::Resources::RegisterTemplate(kLanguageItem, BuildLanguageItem);
    engine::Resources::RegisterTemplate(kSelectMusicCategoryPopup, BuildSelectMusicCategoryPopup);
    engine::Resources::RegisterTemplate(kSelectSongFirstPlay, BuildSelectSongFirstPlay);
}

} // namespace MenuTemplates
