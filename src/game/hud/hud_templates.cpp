/*
 * Builds the play screen's objects in code: the menu, the countdown popup, and the pooled tap
 * label and combo digit. Each public builder makes a detached root, adds children and components,
 * stores them in the fields of the controlling component and hands the root to the caller.
 * Register ties the builders to template names. PrepareArt orders pictures and lettering ahead,
 * taking the countdown and label pieces from the same lists that the builders read.
 */
#include "game/hud/hud_templates.h"

#include "engine/math/color.h"
#include "engine/objects/game_object.h"
#include "engine/render/image_resources.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/button_tap_down.h"
#include "game/hud/combo_fx.h"
#include "game/hud/cout_down_popup.h"
#include "game/hud/dark_screen.h"
#include "game/hud/gameplay_menu.h"
#include "game/hud/generate_text.h"
#include "game/hud/hud_art.h"
#include "game/hud/text_status_controller.h"
#include "game/hud/ui_kit.h"
#include "toolkit/pool/e_pool_key.h"

#include <string>
#include <vector>

namespace HudTemplates {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
namespace Combo = Corvantis::Scripts::GamePlay::ComboFxScripts;

using namespace UiKit;

const Color kHeart = Color::FromBytes(255, 60, 130);
const Color kLostHeart = Color::FromBytes(90, 80, 110, 200);
const Color kEmptyStar = Color::FromBytes(200, 200, 230, 230);
const Color kPanelTint = Color::FromBytes(255, 255, 255, 235);

// The top panel: score, progress bar and stars.
void BuildScorePanel(GameplayMenu& menu, engine::Transform* root) {
    RectTransform* panel = MakeRect("ScorePanel", root, kTop, {0, -190}, {700, 250});
    AddImage(panel, "Sprites/UI/panel_glow", kPanelTint);

    RectTransform* halo = MakeRect("ScoreGlow", panel, kCentre, {0, 50}, {420, 200});
    AddImage(halo, "Sprites/UI/glow", Color(kNeonCyan.r, kNeonCyan.g, kNeonCyan.b, 0.35f));
    menu.textScore =
        AddText(MakeRect("TextScore", panel, kCentre, {0, 48}, {600, 130}), "0", 96, Color::white());

    const float barWidth = GameplayMenu::kProgressWidth;
    // The back is 28 wider than the bar and the fill starts 14 in, so a fill of barWidth leaves 14
    // free at either end.
    RectTransform* back = MakeRect("ProgressBack", panel, kCentre, {0, -62}, {barWidth + 28, 46});
    AddImage(back, "Sprites/UI/bar_back", Color::white());
    RectTransform* fill = MakeRect("Progress", back, {0.0f, 0.5f}, {14, 0}, {0, 34});
    // With the pivot on its left edge the fill keeps its start and grows to the right as its width
    // is raised from 0.
    fill->SetPivot({0.0f, 0.5f});
    menu.progress = AddImage(fill, "Sprites/UI/bar_fill", Color::white());

    menu.starSpr = HudArt::Load("Sprites/Icons/star");
    const std::shared_ptr<const engine::Sprite> empty = HudArt::Load("Sprites/Icons/star_empty");
    for (int i = 0; i < 3; ++i) {
        // The stars stand at one, two and three thirds of the bar, measured from its middle. A
        // barWidth of 600 would put them at -100, 100 and 300, the last one right at the bar's
        // end.
        const float x = -barWidth / 2.0f + barWidth * static_cast<float>(i + 1) / 3.0f;
        RectTransform* star = MakeRect("Star" + std::to_string(i), back, kCentre, {x, 4}, {92, 92});
        Image* image = AddImage(star, "", kEmptyStar);
        // All stars start empty; the filled picture is only handed to the menu, as starSpr.
        image->sprite = empty;
        image->preserveAspect = true;
        menu.listStar.emplace_back(image);
    }
}

void BuildLives(GameplayMenu& menu, engine::Transform* root) {
    // Under the score panel, centred, clear of the pause button.
    RectTransform* row = MakeRect("MissResult", root, kTop, {0, -362}, {280, 90});
    menu.missResult = row->gameObject();
    const std::shared_ptr<const engine::Sprite> heart = HudArt::Load("Sprites/Icons/heart");
    for (int i = 0; i < 3; ++i) {
        // Gives -86, 0 and 86, so the lives run left to right and list position 0 is the left one.
        // HudLinks::LoseLifeIcon uses these positions.
        const float x = -86.0f + 86.0f * static_cast<float>(i);
        RectTransform* slot = MakeRect("Life" + std::to_string(i), row, kCentre, {x, 0}, {76, 76});
        Image* lost = AddImage(MakeRect("Lost", slot, kCentre, {0, 0}, {76, 76}), "", kLostHeart);
        lost->sprite = heart;
        // The twin is made before the bright heart, so it lies beneath it, and it stays hidden
        // until the life is lost.
        lost->gameObject()->SetActive(false);
        Image* on = AddImage(MakeRect("On", slot, kCentre, {0, 0}, {76, 76}), "", kHeart);
        on->sprite = heart;
        // Both lists get their entry in the same pass, so one index finds a heart and its twin.
        menu.listMissOn.emplace_back(on);
        menu.listMissOnAnim.emplace_back(lost);
    }
}

void BuildPauseLayer(GameplayMenu& menu, engine::Transform* root) {
    RectTransform* pause = MakeRect("PauseBtn", root, kTopLeft, {120, -120}, {150, 150});
    AddImage(pause, "Sprites/UI/button_round", Color::white(), true);
    AddImage(MakeRect("Icon", pause, kCentre, {0, 0}, {84, 84}), "Sprites/Icons/pause", Color::white());
    menu.pauseBtn = pause->gameObject()->AddComponent<engine::Button>();

    // The order in this function matters. The dim layer comes after the pause button and covers
    // it, while the continue and home buttons come after the dim layer and stay above it. All
    // three start hidden.
    RectTransform* dim = MakeFullRect("Dim", root);
    AddImage(dim, "", Color(0.02f, 0.0f, 0.08f, 0.72f), true);
    dim->gameObject()->SetActive(false);
    menu.dim = dim->gameObject();

    menu.continueBtn = MakeWideButton("ContinueBtn", root, {0, 60}, "Sprites/UI/button_cyan",
                                      "Sprites/Icons/play", "CONTINUE");
    menu.continueBtn->gameObject()->SetActive(false);
    menu.homeBtn =
        MakeWideButton("HomeBtn", root, {0, -150}, "Sprites/UI/button_magenta", "Sprites/Icons/home", "HOME");
    menu.homeBtn->gameObject()->SetActive(false);
}

void BuildComboFx(engine::Transform* root) {
    // Below the middle of the screen: the camera keeps the ball near the
    // middle, and the tap labels rise above it, where the counter would hide them.
    RectTransform* rect = MakeRect("ComboFx", root, kCentre, {0, -560}, {700, 360});
    GameObject* object = rect->gameObject();
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // The counter starts unseen, and with raycasts off the taps that land on it go through to the
    // tap area below.
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    // The digits find their sprites through this manager, and TextCombo::SetText logs an error and
    // draws nothing when it has no resources.
    object->AddComponent<Combo::TextComboManager>()->_resources = Combo::ComboTextResources::CreateNeon();
    auto* fx = object->AddComponent<Combo::ComboFx>();
    fx->_rectTransform = rect;
    fx->_canvasGroup = group;

    RectTransform* counter = MakeRect("CountCombo", rect, kCentre, {0, 0}, {700, 360});
    fx->_rectCountCombo = counter;
    Image* word = AddImage(MakeRect("ComboImg", counter, kCentre, {0, 80}, {430, 150}), "", Color::white());
    word->preserveAspect = true;
    fx->_comboImg = word;

    RectTransform* digitsRect = MakeRect("TxtCombo", counter, kCentre, {0, -70}, {700, 190});
    auto* layout = digitsRect->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    // Without forced expansion the sign and digits stay together in the middle instead of being
    // spread over the 700 of the row.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    // The lettering carries a halo margin on every side, so neighbours overlap by 34 to keep the
    // number from looking spaced out.
    layout->spacing = -34.0f;
    // The sign is a child before any digit arrives, and GenerateText puts each digit last, so the
    // sign stays to the left of the number.
    Image* sign = AddImage(MakeRect("XImg", digitsRect, kCentre, {0, 0}, {110, 120}), "", Color::white());
    sign->preserveAspect = true;
    fx->_xImg = sign;
    auto* digits = digitsRect->gameObject()->AddComponent<Combo::GenerateText>();
    digits->posSpawn = digitsRect;
    fx->_txtCombo = digits;
}

void BuildDarkScreen(engine::Transform* root) {
    RectTransform* rect = MakeFullRect("DarkScreen", root);
    auto* screen = rect->gameObject()->AddComponent<Corvantis::Scripts::UI::DarkScreen>();
    screen->_dark = AddImage(MakeFullRect("Dark", rect), "", Color(0.0f, 0.0f, 0.05f, 0.55f));
    RectTransform* hand = MakeRect("Hand", rect, kCentre, {120, -380}, {230, 230});
    // Glow and icon are children of the hand, so switching that one object shows or hides both.
    AddImage(MakeRect("Glow", hand, kCentre, {-30, 60}, {260, 260}), "Sprites/UI/glow",
             Color(kNeonCyan.r, kNeonCyan.g, kNeonCyan.b, 0.5f));
    AddImage(MakeRect("Icon", hand, kCentre, {0, 0}, {230, 230}), "Sprites/Icons/hand", Color::white());
    hand->gameObject()->SetActive(false);
    screen->_hand = hand->gameObject();
    Text* text = AddText(MakeRect("TxtTutorial", rect, kCentre, {0, -640}, {1000, 140}),
                         "Tap when the ring turns green!", 60, kNeonCyan);
    text->gameObject()->SetActive(false);
    screen->_txtTutorial = text;
}

// The label sprites are world sprites about two level units wide.
constexpr float kLabelPixelsPerUnit = 260.0f;
// Sets both the popup's maxSecond and the number of countdown pictures, so the two cannot drift
// apart.
constexpr int kCountdownSeconds = 3;

// "GO!" for 0, then the number of each second left.
std::vector<HudArt::Neon> CountdownPieces() {
    // The position in the list is the number of seconds left: with 3 seconds it holds "GO!", "1",
    // "2", "3" at 0 to 3. A new piece put in between would shift the numbers.
    std::vector<HudArt::Neon> pieces{{"GO!", kPerfectGreen, 160}};
    for (int n = 1; n <= kCountdownSeconds; ++n)
        pieces.push_back({std::to_string(n), kNeonPink, 240});
    return pieces;
}

// Perfect, Great and Miss.
std::vector<HudArt::Neon> LabelPieces() {
    // BuildTextStatus fills listSprText in this order, so moving an entry changes which picture an
    // index gives. At 260 pixels to a unit, 96 pixels come to about 0.37 units.
    return {{"PERFECT", kPerfectGreen, 96, kLabelPixelsPerUnit},
            {"GREAT", kNeonPink, 96, kLabelPixelsPerUnit},
            {"MISS", kMissRed, 96, kLabelPixelsPerUnit}};
}

} // namespace

void PrepareArt(engine::Behaviour* host) {
    engine::PrefetchImages(
        {"Sprites/Icons/heart", "Sprites/Icons/pause", "Sprites/Icons/home", "Sprites/Icons/hand"});
    // Taking the builders' own lists keeps text, colour and size equal to what NeonText is asked
    // for later. A piece that differed in one of them would be drawn for nothing, and the wanted
    // one would still have to be made.
    std::vector<HudArt::Neon> pieces = CountdownPieces();
    for (HudArt::Neon& piece : Combo::ComboTextResources::FirstPieces())
        pieces.push_back(std::move(piece));
    // LabelPieces returns a new vector that lives as long as the loop, so its strings can be moved
    // out.
    for (HudArt::Neon& piece : LabelPieces())
        pieces.push_back(std::move(piece));
    // With no host there is no routine to spread the work over, so all pieces are ordered within
    // this call and the current frame bears the cost.
    if (host != nullptr)
        HudArt::PrepareOverFrames(*host, std::move(pieces));
    else
        HudArt::Prepare(pieces);
}

std::unique_ptr<GameObject> BuildGameplayMenu() {
    auto root = GameObject::CreateDetached<RectTransform>("GamePlayMenu");
    Stretch(AsRect(root.get()));
    auto* menu = root->AddComponent<GameplayMenu>();
    menu->uiType = Varnel::UIManager::eUIType::Menu;

    // The tap area lies under everything else, so the buttons take their own presses.
    RectTransform* tapArea = MakeFullRect("ButtonTapDown", root->transform());
    // The image is fully clear, so it shows nothing, yet it still takes the presses of the whole
    // screen.
    AddImage(tapArea, "", Color::clear(), true);
    tapArea->gameObject()->AddComponent<ButtonTapDown>();

    // Later children lie over earlier ones. The pause layer is built last so that its dim layer
    // covers the counter, the score, the lives and the tutorial.
    BuildComboFx(root->transform());
    BuildScorePanel(*menu, root->transform());
    BuildLives(*menu, root->transform());
    BuildDarkScreen(root->transform());
    BuildPauseLayer(*menu, root->transform());
    return root;
}

std::unique_ptr<GameObject> BuildCountDownPopup() {
    auto root = GameObject::CreateDetached<RectTransform>("CountDownPopup");
    Stretch(AsRect(root.get()));
    auto* popup = root->AddComponent<CoutDownPopup>();
    popup->uiType = Varnel::UIManager::eUIType::Popup;

    // Takes presses over the whole screen, so while the popup is up they do not reach what lies
    // beneath.
    AddImage(MakeFullRect("Dim", root->transform()), "", Color(0.0f, 0.0f, 0.06f, 0.35f), true);
    AddImage(MakeRect("Glow", root->transform(), kCentre, {0, 80}, {760, 760}), "Sprites/UI/glow",
             Color(kNeonPink.r, kNeonPink.g, kNeonPink.b, 0.45f));
    Image* number =
        AddImage(MakeRect("TextSprite", root->transform(), kCentre, {0, 80}, {440, 440}), "", Color::white());
    // The box is square but "GO!" is wider than a single number, so the picture has to keep its
    // own proportions.
    number->preserveAspect = true;
    popup->textSprite = number;
    popup->nameSong = AddText(MakeRect("NameSong", root->transform(), kCentre, {0, 470}, {1000, 120}), "", 64,
                              Color::white());

    popup->maxSecond = kCountdownSeconds;
    // NeonText waits for whatever the workers have not finished, so the earlier PrepareArt ran,
    // the shorter this loop holds up the frame.
    for (const HudArt::Neon& piece : CountdownPieces())
        popup->listSpriteText.push_back(HudArt::NeonText(piece));
    return root;
}

std::unique_ptr<GameObject> BuildTextStatus() {
    auto root = GameObject::CreateDetached("TextStatus");
    auto* label = root->AddComponent<engine::SpriteRenderer>();
    label->SetSharedMaterial(engine::Material::Create("Sprites/Default", "TextStatus"));
    auto* status = root->AddComponent<TextStatusController>();
    // The same key that HudLinks::ShowLabel asks the pool with; the two have to stay equal.
    status->poolName = Varnel::ObjectPool::ePoolKey::TextStatus;
    status->spriteText = label;
    for (const HudArt::Neon& piece : LabelPieces())
        status->listSprText.push_back(HudArt::NeonText(piece));
    // Gives the renderer a picture from the start, the Perfect one, until a result is set on the
    // label.
    label->sprite = status->listSprText[0];
    return root;
}

std::unique_ptr<GameObject> BuildTextCombo() {
    auto root = GameObject::CreateDetached<RectTransform>("TextCombo");
    AsRect(root.get())->SetSizeDelta({120, 170});
    auto* image = root->AddComponent<Image>();
    image->preserveAspect = true;
    // Digits appear above the tap area and must not catch the player's taps.
    image->raycastTarget = false;
    auto* digit = root->AddComponent<Combo::TextCombo>();
    // GenerateText asks the pool with this key and casts the result to TextCombo, so the key and
    // the component belong together.
    digit->poolName = Varnel::ObjectPool::ePoolKey::TextCombo;
    // Without this link TextCombo::SetText returns at once and the digit stays without a picture.
    digit->_img = image;
    return root;
}

// Has to run before anything asks for one of these four templates by name.
void Register() {
    engine::Resources::RegisterTemplate(kGamePlayMenu, BuildGameplayMenu);
    engine::Resources::RegisterTemplate(kCountDownPopup, BuildCountDownPopup);
    engine::Resources::RegisterTemplate(kTextStatus, BuildTextStatus);
    engine::Resources::RegisterTemplate(kTextCombo, BuildTextCombo);
}

} // namespace HudTemplates
