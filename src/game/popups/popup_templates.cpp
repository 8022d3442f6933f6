/*
 * Builds each popup as a detached object tree. Register pairs every path with a builder, which
 * makes the root, adds the popup component, creates the children and stores pointers to them in
 * that component's fields, then hands the tree over as a unique_ptr. Those fields point into the
 * same tree, so they hold only while it lives. Creation order matters, because a child made later
 * lies above its earlier siblings for drawing and for presses. Most builders start from
 * MakePopupRoot; the win popup and the two demo popups set up their own root.
 */
#include "game/popups/popup_templates.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/math/color.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/hud_art.h"
#include "game/hud/ui_kit.h"
#include "game/menus/item_select_song.h"
#include "game/menus/menu_templates.h"
#include "game/menus/music_tab_bar.h"
#include "game/popups/demo_game_play2.h"
#include "game/popups/gameplay_revive_popup.h"
#include "game/popups/gift_end_level_popup.h"
#include "game/popups/lose_popup.h"
#include "game/popups/revive_popup.h"
#include "game/popups/reward_popup_base.h"
#include "game/popups/skin_progress.h"
#include "game/popups/victory_popup.h"
#include "game/popups/win_popup.h"
#include "toolkit/ui/android_back_button.h"
#include "toolkit/ui/e_ui_type.h"
#include "toolkit/ui/popup_animator_controller.h"

namespace PopupTemplates {

namespace {

using namespace UiKit;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

// Shared by the backdrop in MakePopupRoot and the new-reward panel; its alpha of 0.78 lets about a
// fifth of what lies beneath show through.
const Color kDim(0.01f, 0.0f, 0.06f, 0.78f);
const std::string kPopupAnimator = "Animations/PopupAnimator";

// A full-screen popup root with the open and close clips: a dimmed backdrop
// (which takes the pointer, so nothing under the popup can be pressed), the
// content with a centred panel, and a click blocker over both while a clip
// plays. The clips run on real time, so they also play while game time stands.
template <class T>
T* MakePopupRoot(std::unique_ptr<GameObject>& root, const std::string& name, engine::Vector2 panelSize,
                 RectTransform*& panel) {
    // The tree is owned by root, which the caller passes in empty, while the returned component
    // and panel are plain pointers into it. The caller must return or keep root for them to stay
    // usable.
    root = GameObject::CreateDetached<RectTransform>(name);
    Stretch(AsRect(root.get()));
    RectTransform* dim = MakeFullRect("Dim", root->transform());
    AddImage(dim, "", kDim, true);
    dim->gameObject()->AddComponent<engine::CanvasGroup>();
    RectTransform* content = MakeFullRect("Content", root->transform());
    content->gameObject()->AddComponent<engine::CanvasGroup>();
    panel = MakeRect("Panel", content, kCentre, {0, 0}, panelSize);
    AddImage(panel, "Sprites/UI/panel_glow", Color::white());
    // Made after Dim and Content so that it lies above both. Its image is fully transparent but
    // still takes the pointer, so an active blocker swallows presses without being seen. It starts
    // inactive, or the popup could not be pressed at all.
    RectTransform* blocker = MakeFullRect("BlockClick", root->transform());
    AddImage(blocker, "", Color::clear(), true);
    blocker->gameObject()->SetActive(false);

    auto* animator = root->AddComponent<engine::Animator>();
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator->SetController(engine::AnimatorController::Load(kPopupAnimator));
    // The driver is added before the popup component and stays on the root, where builders whose
    // popup needs it fetch it again with GetComponent.
    auto* driver = root->AddComponent<PopupAnimatorController>();
    driver->animator = animator;
    driver->blockClickObj = blocker->gameObject();
    driver->mainContentRect = content;
    T* popup = root->AddComponent<T>();
    popup->uiType = Varnel::UIManager::eUIType::Popup;
    return popup;
}

// The quiet "No, thanks" under a popup's main button.
engine::Button* MakeDeclineButton(engine::Transform* parent, float y) {
    // The clear image gives the button a 420 by 100 area that takes presses; without it only the
    // label would be there to hit.
    RectTransform* rect = MakeRect("NoThanksBtn", parent, kCentre, {0, y}, {420, 100});
    AddImage(rect, "", Color::clear(), true);
    AddText(MakeFullRect("Label", rect), "No, thanks", 46, Color(1.0f, 1.0f, 1.0f, 0.8f));
    return rect->gameObject()->AddComponent<engine::Button>();
}

Text* AddTitle(RectTransform* panel, const std::string& title, float y, Color color) {
    return AddText(MakeRect("Title", panel, kCentre, {0, y}, {900, 140}), title, 84, color);
}

} // namespace

namespace {

// Suggested-song rows from the song card template under parent, centred,
// one card height apart.
template <class TPopup> void AddSongRows(TPopup& popup, RectTransform* parent, int count) {
    // Wraps the card's builder so that every row is instantiated from the same template.
    const engine::Template card("ItemSelectSong", MenuTemplates::BuildItemSelectSong);
    for (int row = 0; row < count; ++row) {
        GameObject* placed = engine::Object::Instantiate(card, parent, false);
        auto* rect = static_cast<RectTransform*>(placed->transform());
        // Both anchors go to the centre so that the position below is an offset from the middle of
        // parent, whatever anchors the card was built with.
        rect->SetAnchorMin(kCentre);
        rect->SetAnchorMax(kCentre);
        // Row 0 lands at y 140 and row 1 at -140, which is centred for two rows only. A third
        // would land at -420, so a larger count needs a new starting offset and a taller parent.
        rect->SetAnchoredPosition({0, 140.0f - 280.0f * static_cast<float>(row)});
        popup.itemSelectSongs.emplace_back(placed->GetComponent<ItemSelectSong>());
    }
}

// The reward track: the next reward's picture under a cover that rises with
// the progress, and the panel that shows a granted reward.
SkinProgress* BuildSkinProgress(RectTransform* parent, WinPopup& popup, engine::Transform* root) {
    RectTransform* track = MakeRect("SkinProgress", parent, kCentre, {0, 150}, {900, 220});
    AddImage(track, "Sprites/UI/panel_inner", Color::white());
    auto* progress = track->gameObject()->AddComponent<SkinProgress>();
    // The popup is wired here, so a caller may ignore the returned pointer, as BuildWinPopup does.
    popup.skinProgress = progress;
    // The picture's parent is the track group that hides once every reward is out.
    RectTransform* group = MakeRect("Group", track, kCentre, {0, 0}, {900, 220});
    // The 180-unit frame is made before the 150-unit pictures, so it lies behind them and shows as
    // a 15-unit border on each side.
    RectTransform* frame = MakeRect("Frame", group, kCentre, {-330, 0}, {180, 180});
    AddImage(frame, "Sprites/UI/card_normal", Color::white());
    progress->skin = AddImage(MakeRect("Skin", group, kCentre, {-330, 0}, {150, 150}), "", Color::white());
    progress->skin->preserveAspect = true;
    // Step has the same centre and size as Skin and is made after it, so it covers Skin exactly
    // wherever it draws.
    progress->step = AddImage(MakeRect("Step", group, kCentre, {-330, 0}, {150, 150}), "", Color::white());
    progress->step->preserveAspect = true;
    // The cover's local y runs from 50 (empty) to 550 (full) in a 600-unit
    // frame, scaled down into the picture's 180 units. As it rises it leaves
    // the picture: the mask keeps it from dimming the tap counts above.
    RectTransform* pictureMask = MakeRect("PictureMask", group, kCentre, {-330, 0}, {180, 180});
    pictureMask->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* coverFrame = MakeRect("CoverFrame", pictureMask, kCentre, {0, -90}, {180, 180});
    // At a scale of 0.3 the 600-unit cover becomes 180 units wide, the width of the mask, and its
    // 500 units of travel become 150, the height of the picture.
    coverFrame->SetLocalScale({0.3f, 0.3f, 1.0f});
    RectTransform* cover = MakeRect("DimProgress", coverFrame, {0.5f, 0.0f}, {0, 50}, {600, 600});
    // With anchor and pivot both on the lower edge, the cover's anchored y is the height of its
    // bottom above the frame's bottom. A centred pivot would shift the whole 50 to 550 range by
    // half the cover's height.
    cover->SetPivot({0.5f, 0.0f});
    AddImage(cover, "", Color(0.0f, 0.0f, 0.05f, 0.7f));
    progress->DimProgress = cover;
    AddText(MakeRect("Label", group, kCentre, {110, 45}, {560, 70}), "NEXT REWARD", 44, kNeonCyan);
    progress->percentText =
        AddText(MakeRect("Percent", group, kCentre, {110, -40}, {400, 90}), "0%", 70, Color::white());

    // Hangs from the popup's root rather than from Content, and is made after it. The rows and
    // buttons that BuildWinPopup adds to Content later therefore still lie under this panel, and
    // its image keeps presses from reaching them.
    RectTransform* panel = MakeFullRect("NewRewardPop", root);
    AddImage(panel, "", kDim, true);
    panel->gameObject()->SetActive(false);
    progress->newRewardPop = panel->gameObject();
    RectTransform* box = MakeRect("Box", panel, kCentre, {0, 0}, {860, 1260});
    AddImage(box, "Sprites/UI/panel_glow", Color::white());
    AddTitle(box, "NEW REWARD!", 500, kNeonYellow);
    AddImage(MakeRect("Glow", box, kCentre, {0, 110}, {560, 560}), "Sprites/UI/glow",
             Color(kNeonYellow.r, kNeonYellow.g, kNeonYellow.b, 0.45f));
    progress->imgReward =
        AddImage(MakeRect("ImgReward", box, kCentre, {0, 110}, {360, 360}), "", Color::white());
    progress->imgReward->preserveAspect = true;
    progress->iconReward =
        AddImage(MakeRect("IconReward", box, kCentre, {230, 260}, {110, 110}), "", Color::white());
    progress->iconReward->preserveAspect = true;
    Text* notice = AddText(MakeRect("PopNotiReward", box, kCentre, {0, -130}, {700, 80}), "Unlocked!", 56,
                           kPerfectGreen);
    // The notice starts hidden, and the progress component gets its object rather than its text,
    // so it is shown by switching the object on.
    notice->gameObject()->SetActive(false);
    progress->popNotiReward = notice->gameObject();
    progress->_claimAdsButton =
        MakeWideButton("ClaimAdsBtn", box, {0, -260}, "Sprites/UI/button_green", "Sprites/Icons/ad", "CLAIM");
    progress->_continueButton = MakeWideButton("ContinueBtn", box, {0, -430}, "Sprites/UI/button_cyan",
                                               "Sprites/Icons/home", "CONTINUE");
    progress->_noThanksButton = MakeDeclineButton(box, -560);
    // Of the three buttons in the box only the decline starts hidden; claim and continue are
    // active as built.
    progress->_noThanksButton->gameObject()->SetActive(false);
    return progress;
}

} // namespace

std::unique_ptr<GameObject> BuildWinPopup() {
    auto root = GameObject::CreateDetached<RectTransform>("WinPopup");
    Stretch(AsRect(root.get()));
    auto* popup = root->AddComponent<WinPopup>();
    popup->uiType = Varnel::UIManager::eUIType::Popup;
    AddImage(MakeFullRect("Dim", root->transform()), "", Color(0.01f, 0.0f, 0.06f, 0.96f), true);
    RectTransform* content = MakeFullRect("Content", root->transform());

    AddTitle(content, "RESULT", 820, kNeonPink);
    popup->textScore =
        AddText(MakeRect("TextScore", content, kCentre, {0, 700}, {800, 140}), "0", 120, Color::white());
    RectTransform* barHolder = MakeRect("MusicTabBarHolder", content, kCentre, {0, 450}, {900, 420});
    MusicTabBar* bar = MenuTemplates::BuildMusicTabBar(barHolder);
    // The popup counts the score itself, larger, above the banner.
    if (engine::Text* barScore = bar->textScore.Get()) {
        barScore->gameObject()->SetActive(false);
        // Clearing the reference as well as hiding the object leaves the bar with no text to write
        // to, so the popup's own textScore is the one score on show.
        bar->textScore = {};
    }
    popup->musicTabBar = bar;

    BuildSkinProgress(content, *popup, root->transform());

    // The 560-unit height holds two rows at AddSongRows' 280-unit spacing, so it has to grow along
    // with kSuggestedRows.
    RectTransform* rows =
        MakeRect("GroupSelectSong", content, kCentre, {0, -240}, {MenuTemplates::kCardWidth, 560});
    popup->groupSelectSong = rows;
    AddSongRows(*popup, rows, kSuggestedRows);

    // Home and replay are 140 wide with centres 160 apart, which leaves 20 units between them;
    // widening one means moving the other.
    popup->homeBtn = MakeIconButton("HomeBtn", content, kCentre, {-400, -585}, {140, 140},
                                    "Sprites/UI/button_round", "Sprites/Icons/home");
    popup->replayBtn = MakeIconButton("ReplayBtn", content, kCentre, {-240, -585}, {140, 140},
                                      "Sprites/UI/button_round", "Sprites/Icons/replay");
    popup->nextSongBtn = MakeWideButton("NextSongBtn", content, {230, -585}, "Sprites/UI/button_green",
                                        "Sprites/Icons/play", "NEXT");
    engine::Transform* next = popup->nextSongBtn->transform();
    // Anchored to the button's top-right corner, so the icon keeps its place there if the button's
    // size changes. The ticket icon below uses the same spot; both start hidden, and showing both
    // at once would stack them.
    Image* ads = AddImage(MakeRect("IconAds", next, {1.0f, 1.0f}, {-20, -20}, {80, 80}), "Sprites/Icons/ad",
                          Color::white());
    ads->gameObject()->SetActive(false);
    popup->iconAds = ads->gameObject();
    Image* ticket = AddImage(MakeRect("IconTicket", next, {1.0f, 1.0f}, {-20, -20}, {80, 80}),
                             "Sprites/Icons/ticket", Color::white());
    ticket->gameObject()->SetActive(false);
    popup->iconTicket = ticket->gameObject();
    popup->playButtonColors = {Color::white(), kNeonCyan};
    // The last row stays above the bottom banner strip.
    popup->recordBtn = MakeWideButton("RecordBtn", content, {0, -730}, "Sprites/UI/button_magenta",
                                      "Sprites/Icons/record", "RECORD");

    // Made last on the root, so when active it lies above the content and the new-reward panel
    // alike and takes every press. It has to start inactive for the popup to be usable.
    RectTransform* cover = MakeFullRect("Che", root->transform());
    AddImage(cover, "", Color::clear(), true);
    cover->gameObject()->SetActive(false);
    popup->che = cover->gameObject();
    return root;
}

// Builds the popup for GameplayRevivePopup. The class named RevivePopup belongs to
// BuildTimedRevivePopup, so check the component type before changing either one.
std::unique_ptr<GameObject> BuildRevivePopup() {
    std::unique_ptr<GameObject> root;
    RectTransform* panel = nullptr;
    auto* popup = MakePopupRoot<GameplayRevivePopup>(root, "RevivePopup", {900, 1300}, panel);
    popup->_popupAnimatorController = root->GetComponent<PopupAnimatorController>();
    AddTitle(panel, "CONTINUE?", 520, kNeonPink);

    RectTransform* ring = MakeRect("CountDown", panel, kCentre, {0, 120}, {520, 520});
    Image* fill = AddImage(ring, "Sprites/UI/ring", Color::white());
    // As a radial fill the ring can be drawn in part by changing its fill amount, without resizing
    // or swapping the sprite.
    fill->type = Image::Type::Filled;
    fill->fillMethod = engine::FillMethod::Radial360;
    popup->_countDownImage = fill;
    // The popup places the number at y 550 from this anchor for a paid revive
    // (inside the ring) and at y -50 for the free one (where the buttons are).
    RectTransform* anchor = MakeRect("NumberAnchor", panel, kCentre, {0, 120 - 550}, {0, 0});
    // The anchor sits at 120 - 550 = -430. Number at 550 is then at 120, the ring's centre, and at
    // -50 it is at -480, between the revive buttons at -400 and the decline at -560. Moving the
    // ring means changing the 120 in the anchor too.
    Image* number = AddImage(MakeRect("Number", anchor, kCentre, {0, 550}, {260, 260}), "", Color::white());
    number->preserveAspect = true;
    popup->_countDownNumberImage = number;

    // One colour for each number from 0 to 5. The loop reads every index up to 5, so the array
    // must keep at least six entries.
    const Color perSecond[] = {
        kNeonPink, kNeonPink, Color::FromBytes(255, 120, 60), kNeonYellow, Color::FromBytes(120, 255, 120),
        kNeonCyan};
    for (int second = 0; second <= 5; ++second) {
        popup->_countDownColors.push_back(perSecond[second]);
        // Sprites and colours are pushed in step, so index 3 holds both the picture of "3" and its
        // colour. Adding to one list alone would break that pairing.
        popup->_numeberSprites.push_back(HudArt::NeonText(std::to_string(second), perSecond[second], 220));
    }

    popup->textNoti = AddText(MakeRect("TextNoti", panel, kCentre, {0, -240}, {820, 100}),
                              "Revive and keep the song going", 46, Color::white());
    // Shares its place with textNoti, just as the ticket button below shares its place with the ad
    // button. This builder leaves all four active, so which of each pair is seen is up to the
    // popup component.
    popup->textNotiAutoRevive = AddText(MakeRect("TextNotiAutoRevive", panel, kCentre, {0, -240}, {820, 100}),
                                        "Reviving for free...", 46, kNeonCyan);
    popup->_reviveButton = MakeWideButton("ReviveAdsBtn", panel, {0, -400}, "Sprites/UI/button_green",
                                          "Sprites/Icons/ad", "REVIVE");
    popup->_reviveTicketButton = MakeWideButton("ReviveTicketBtn", panel, {0, -400}, "Sprites/UI/button_cyan",
                                                "Sprites/Icons/ticket", "REVIVE x1");
    popup->_noThanksButton = MakeDeclineButton(panel, -560);
    // The back-button component goes on the decline and not on either revive button, so it is tied
    // to the choice that spends nothing.
    popup->_noThanksButton->gameObject()->AddComponent<AndroidBackButton>();
    return root;
}

// Builds the gift popup around a single claim button, with no decline.
std::unique_ptr<GameObject> BuildGiftEndLevelPopup() {
    std::unique_ptr<GameObject> root;
    RectTransform* panel = nullptr;
    auto* popup = MakePopupRoot<GiftEndLevelPopup>(root, "GiftEndLevelPopup", {900, 1100}, panel);
    AddTitle(panel, "FIRST WIN GIFT", 420, kNeonYellow);
    AddImage(MakeRect("Glow", panel, kCentre, {0, 100}, {620, 620}), "Sprites/UI/glow",
             Color(kNeonYellow.r, kNeonYellow.g, kNeonYellow.b, 0.5f));
    // The picture is a fixed sprite path and does not follow kGiftTickets; a different gift size
    // needs its own look here.
    Image* ticket = AddImage(MakeRect("Ticket", panel, kCentre, {0, 110}, {340, 340}),
                             "Sprites/Icons/ticket3", Color::white());
    ticket->preserveAspect = true;
    popup->_textCount =
        AddText(MakeRect("TextCount", panel, kCentre, {0, -150}, {500, 140}), "", 96, Color::white());
    // The amount is handed over as a number while the count text is left blank, so the text has to
    // be written from _countTicket and not the other way round.
    popup->_countTicket = kGiftTickets;
    popup->_claimButton = MakeWideButton("ClaimBtn", panel, {0, -380}, "Sprites/UI/button_green",
                                         "Sprites/Icons/gift", "CLAIM");
    return root;
}

// Builds a help panel with one way out, the button that also carries the back-button component.
std::unique_ptr<GameObject> BuildTutorialPopup() {
    std::unique_ptr<GameObject> root;
    RectTransform* panel = nullptr;
    auto* popup = MakePopupRoot<TutorialPopup>(root, "TutorialPopup", {900, 900}, panel);
    AddTitle(panel, "HOW TO PLAY", 320, kNeonCyan);
    Text* help =
        AddText(MakeRect("Help", panel, kCentre, {0, 40}, {780, 360}),
                "Tap when the ring turns green.\nPink is Great, late is a Miss.", 50, Color::white());
    // The line break in the text forces two lines, and wrapping lets either of them break again at
    // 780 units instead of running past the 900-unit panel.
    help->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    popup->btnBack = MakeWideButton("BackBtn", panel, {0, -300}, "Sprites/UI/button_magenta",
                                    "Sprites/Icons/back", "GOT IT");
    popup->btnBack->gameObject()->AddComponent<AndroidBackButton>();
    return root;
}

// Only a stretched root with its component: no backdrop, picture or button is built here, so this
// template itself neither dims the play nor takes presses.
std::unique_ptr<GameObject> BuildDemoGamePlay() {
    auto root = GameObject::CreateDetached<RectTransform>("DemoGamePlay");
    Stretch(AsRect(root.get()));
    root->AddComponent<DemoGamePlay>()->uiType = Varnel::UIManager::eUIType::Popup;
    return root;
}

// Has no backdrop or blocker, so outside its own images nothing built here covers the play. The
// shapes take their sizes and colour from constants of DemoGamePlay2, which keeps the layout and
// the component in agreement.
std::unique_ptr<GameObject> BuildDemoGamePlay2() {
    auto root = GameObject::CreateDetached<RectTransform>("DemoGamePlay2");
    Stretch(AsRect(root.get()));
    auto* popup = root->AddComponent<DemoGamePlay2>();
    popup->uiType = Varnel::UIManager::eUIType::Popup;
    // The play goes on underneath, so only the square and the button draw.
    RectTransform* square = MakeRect("Range", root->transform(), kCentre, {0, 150},
                                     {DemoGamePlay2::kStartSize, DemoGamePlay2::kStartSize});
    popup->range = AddImage(square, "Sprites/UI/panel", DemoGamePlay2::kRed);
    // Shares the centre {0, 150} with the square, so the two stay concentric; move them together.
    // The popup gets no pointer to this ring, so its size stays at kEndSize unless something
    // searches for it by name.
    RectTransform* target = MakeRect("Target", root->transform(), kCentre, {0, 150},
                                     {DemoGamePlay2::kEndSize, DemoGamePlay2::kEndSize});
    AddImage(target, "Sprites/UI/ring", Color::white());
    popup->btnAttack = MakeWideButton("BtnAttack", root->transform(), {0, -700}, "Sprites/UI/button_magenta",
                                      "Sprites/Icons/hand", "TAP!");
    return root;
}

// Uses the same score, bar and song rows as the win popup, but inside the animated root and on the
// panel instead of the whole screen. It has no reward track and no record button.
std::unique_ptr<GameObject> BuildLosePopup() {
    std::unique_ptr<GameObject> root;
    RectTransform* panel = nullptr;
    auto* popup = MakePopupRoot<LosePopup>(root, "LosePopup", {1000, 1700}, panel);
    AddTitle(panel, "SONG FAILED", 740, kNeonPink);
    popup->textScore =
        AddText(MakeRect("TextScore", panel, kCentre, {0, 610}, {800, 120}), "0", 96, Color::white());
    popup->musicTabBar =
        MenuTemplates::BuildMusicTabBar(MakeRect("Bar", panel, kCentre, {0, 380}, {900, 420}));
    RectTransform* rows =
        MakeRect("GroupSelectSong", panel, kCentre, {0, -80}, {MenuTemplates::kCardWidth, 560});
    popup->groupSelectSong = rows;
    // Fills popup->itemSelectSongs as well as placing the cards; with the group centred at -80 the
    // rows end up at 60 and -220 on the panel.
    AddSongRows(*popup, rows, kSuggestedRows);
    popup->homeBtn = MakeIconButton("HomeBtn", panel, kCentre, {-360, -620}, {150, 150},
                                    "Sprites/UI/button_round", "Sprites/Icons/home");
    popup->replayBtn = MakeIconButton("ReplayBtn", panel, kCentre, {-190, -620}, {150, 150},
                                      "Sprites/UI/button_round", "Sprites/Icons/replay");
    // The ad icon is part of this button from the start, whereas the win popup's NEXT has separate
    // ad and ticket icons that can be switched.
    popup->nextSongBtn = MakeWideButton("NextSongBtn", panel, {190, -620}, "Sprites/UI/button_green",
                                        "Sprites/Icons/ad", "NEXT");
    return root;
}

// Builds a popup with a multiplier slider, a claim button and a skin progress bar. The slider's
// limits, labels and arrow are laid out from the same 170-unit slot width, so they have to change
// together.
std::unique_ptr<GameObject> BuildVictoryPopup() {
    std::unique_ptr<GameObject> root;
    RectTransform* panel = nullptr;
    auto* popup = MakePopupRoot<VictoryPopup>(root, "VictoryPopup", {1000, 1400}, panel);
    AddTitle(panel, "VICTORY!", 600, kNeonYellow);
    popup->valueCoinCollectedValueText =
        AddText(MakeRect("Coin", panel, kCentre, {-200, 440}, {300, 90}), "0", 64, Color::white());
    popup->valueDiamondCollectedValueText =
        AddText(MakeRect("Diamond", panel, kCentre, {200, 440}, {300, 90}), "0", 64, kNeonCyan);
    RectTransform* slider = MakeRect("Slider", panel, kCentre, {0, 220}, {900, 120});
    AddImage(slider, "Sprites/UI/bar_back", Color::white());
    // These numbers reach the popup only as label text such as "x5"; no numeric multiplier is
    // passed along with them.
    const int multipliers[] = {2, 3, 5, 3, 2};
    // Five slots need six limits: -425, -255, -85, 85, 255 and 425. Slot n lies between limit n
    // and limit n + 1, so dropping the last one would leave the rightmost slot without an end.
    for (int slot = 0; slot <= 5; ++slot)
        popup->listLimitPosXSlotSlider.push_back(-425.0f + 170.0f * static_cast<float>(slot));
    // Each label is centred between its two limits: slot 1 lies from -255 to -85, so its "x3"
    // stands at -170. A label 160 wide in a 170 slot leaves a gap of 10.
    for (int slot = 0; slot < 5; ++slot)
        popup->listTextSlotSlider.emplace_back(
            AddText(MakeRect("Slot" + std::to_string(slot), slider, kCentre,
                             {-340.0f + 170.0f * static_cast<float>(slot), 0}, {160, 100}),
                    "x" + std::to_string(multipliers[slot]), 56, Color::white()));
    // Starts on the leftmost limit, -425. As a child of the slider it uses the same local x as the
    // limits, so its position can be compared with them directly.
    RectTransform* arrow = MakeRect("Arrow", slider, kCentre, {-425, 90}, {60, 60});
    AddImage(arrow, "Sprites/UI/wheel_pointer", Color::white());
    popup->arrowRect = arrow;
    popup->valueRewardCoinText =
        AddText(MakeRect("RewardCoin", panel, kCentre, {0, 60}, {600, 110}), "0", 84, kNeonYellow);
    popup->rewardCoinButton = MakeWideButton("RewardCoinBtn", panel, {0, -120}, "Sprites/UI/button_green",
                                             "Sprites/Icons/ad", "CLAIM");
    popup->noThanksButton = MakeDeclineButton(panel, -260);
    RectTransform* bar = MakeRect("SkinBar", panel, kCentre, {0, -460}, {700, 60});
    AddImage(bar, "Sprites/UI/bar_back", Color::white());
    Image* fill =
        AddImage(MakeRect("Fill", bar, kCentre, {0, 0}, {680, 40}), "Sprites/UI/bar_fill", Color::white());
    // A horizontal fill shows progress by drawing part of the sprite, so the 680 by 40 bar keeps
    // its size and its 10-unit rim inside the back bar.
    fill->type = Image::Type::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    popup->skinCompleteFillProgress = fill;
    popup->progressValueText =
        AddText(MakeRect("Value", bar, kCentre, {0, 0}, {300, 60}), "0%", 44, Color::white());
    popup->skinCompleteProgress = AddImage(MakeRect("Skin", panel, kCentre, {0, -580}, {140, 140}),
                                           "Sprites/Icons/skin", Color::white());
    // A second blocker besides the one from MakePopupRoot. The animator driver holds that one and
    // the popup holds this one, so switching either on or off leaves the other as it was.
    RectTransform* blocker = MakeFullRect("BlockClickVictory", root->transform());
    AddImage(blocker, "", Color::clear(), true);
    blocker->gameObject()->SetActive(false);
    popup->blockClickObj = blocker->gameObject();
    // Starting amounts for the component; the coin and diamond texts above are built as "0" and do
    // not take these values here.
    popup->valueCoin = 20;
    popup->valueDiamond = 2;
    return root;
}

// Builds the popup for RevivePopup, which connects both buttons in Start. The decline is built
// active, but RevivePopup::SetUpEnable hides it each time the popup is enabled.
std::unique_ptr<GameObject> BuildTimedRevivePopup() {
    std::unique_ptr<GameObject> root;
    RectTransform* panel = nullptr;
    auto* popup = MakePopupRoot<RevivePopup>(root, "TimedRevivePopup", {900, 1000}, panel);
    AddTitle(panel, "REVIVE?", 380, kNeonPink);
    // Left blank because RevivePopup::Timer writes the seconds, starting as soon as the popup is
    // enabled.
    popup->waitTimeReviveText =
        AddText(MakeRect("Timer", panel, kCentre, {0, 120}, {400, 260}), "", 200, kNeonCyan);
    popup->btnRevive = MakeWideButton("ReviveBtn", panel, {0, -200}, "Sprites/UI/button_green",
                                      "Sprites/Icons/ad", "REVIVE");
    popup->btnNoThanks = MakeDeclineButton(panel, -360);
    return root;
}

// Builds one popup for several kinds of reward. The currency pair, the ad button and the skin
// button all stand at y -300 and are all active as built, so the component has to choose which of
// them is seen.
std::unique_ptr<GameObject> BuildRewardPopup() {
    std::unique_ptr<GameObject> root;
    RectTransform* panel = nullptr;
    auto* popup = MakePopupRoot<RewardPopupBase>(root, "RewardPopup", {900, 1100}, panel);
    popup->popupAnimatorController = root->GetComponent<PopupAnimatorController>();
    AddTitle(panel, "REWARD", 420, kNeonYellow);
    popup->img_reward =
        AddImage(MakeRect("Reward", panel, kCentre, {0, 120}, {320, 320}), "", Color::white());
    popup->img_reward->preserveAspect = true;
    // The component gets the sprites as a plain list, so the order of ticket, diamond, skin is
    // part of the contract: a new picture belongs at the end.
    popup->listSprite = {HudArt::Load("Sprites/Icons/ticket"), HudArt::Load("Sprites/Icons/diamond"),
                         HudArt::Load("Sprites/Icons/skin")};
    RectTransform* value = MakeRect("Value", panel, kCentre, {0, -120}, {500, 110});
    // The object and the text are the same node, so hiding obj_value hides the number with it.
    popup->obj_value = value->gameObject();
    popup->txt_value = AddText(value, "0", 84, Color::white());
    RectTransform* currency = MakeRect("CollectCurrency", panel, kCentre, {0, -300}, {900, 170});
    // Despite its name this is the group around the two currency buttons, so switching it off
    // hides both of them.
    popup->btn_collectCurrency = currency;
    popup->btn_collect = MakeWideButton("CollectBtn", currency, {-150, 0}, "Sprites/UI/button_cyan",
                                        "Sprites/Icons/check", "COLLECT");
    // Scaling the whole button shrinks its label, icon and press area together, which lets the
    // pair stand side by side in the 900-unit group.
    popup->btn_collect->transform()->SetLocalScale({0.7f, 0.7f, 1.0f});
    popup->btn_collectX2 = MakeWideButton("CollectX2Btn", currency, {200, 0}, "Sprites/UI/button_green",
                                          "Sprites/Icons/ad", "x2");
    popup->btn_collectX2->transform()->SetLocalScale({0.7f, 0.7f, 1.0f});
    popup->btn_collectAds = MakeWideButton("CollectAdsBtn", panel, {0, -300}, "Sprites/UI/button_green",
                                           "Sprites/Icons/ad", "GET IT");
    popup->btn_collectSkin = MakeWideButton("CollectSkinBtn", panel, {0, -300}, "Sprites/UI/button_cyan",
                                            "Sprites/Icons/skin", "GET IT");
    popup->btn_nothanks = MakeDeclineButton(panel, -460);
    return root;
}

// All builders have the same signature, so the compiler will not notice a path paired with the
// wrong one. Take most care with the two revive entries, whose component classes are easily
// confused.
void Register() {
    engine::Resources::RegisterTemplate(kWinPopup, BuildWinPopup);
    engine::Resources::RegisterTemplate(kRevivePopup, BuildRevivePopup);
    engine::Resources::RegisterTemplate(kGiftEndLevelPopup, BuildGiftEndLevelPopup);
    engine::Resources::RegisterTemplate(kTutorialPopup, BuildTutorialPopup);
    engine::Resources::RegisterTemplate(kDemoGamePlay, BuildDemoGamePlay);
    engine::Resources::RegisterTemplate(kDemoGamePlay2, BuildDemoGamePlay2);
    engine::Resources::RegisterTemplate(kLosePopup, BuildLosePopup);
    engine::Resources::RegisterTemplate(kVictoryPopup, BuildVictoryPopup);
    engine::Resources::RegisterTemplate(kTimedRevivePopup, BuildTimedRevivePopup);
    engine::Resources::RegisterTemplate(kRewardPopup, BuildRewardPopup);
}

} // namespace PopupTemplates
