/*
 * Builds the song card used in the song list and the bar that shows a song's name, stars, score
 * and hit counts. The card is a detached root owned by the caller and is registered as a template,
 * while the bar is created straight under a parent that is passed in. Both builders put references
 * to their parts into the component's fields and leave names, pictures and counts as placeholders.
 * The star row and the left-aligned text come from helpers, so sizes are set at the call and the
 * rest stays alike.
 */
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/hud_art.h"
#include "game/hud/ui_kit.h"
#include "game/menus/item_select_song.h"
#include "game/menus/menu_templates.h"
#include "game/menus/music_tab_bar.h"
#include "toolkit/ui/button_scaler.h"

#include <string>

namespace MenuTemplates {

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using namespace UiKit;

// These two end up in the card's buttonColors with the ticket colour at index 0 and the ready
// colour at index 1, the reverse of the order here.
const Color kButtonReady = Color::FromBytes(0, 230, 255);
const Color kButtonTicket = Color::FromBytes(255, 214, 40);

// Long names wrap and shrink instead of running out of the rect. The size may fall to half of
// fontSize by integer division: 44 gives a range of 22 to 44, and 30 gives 15 to 30.
Text* AddLeftText(RectTransform* rect, const std::string& value, int fontSize, Color color) {
    Text* text = AddText(rect, value, fontSize, color);
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = fontSize / 2;
    text->resizeTextMaxSize = fontSize;
    return text;
}

// Three stars in a row; the card's list and the banner's list take them.
template <class Add> void BuildStars(engine::Transform* parent, float side, float gap, Add add) {
    for (int i = 0; i < 3; ++i) {
        // Subtracting 1 centres the middle star. With side 52 and gap 8 the stars stand at -60, 0
        // and 60; with 80 and 14 at -94, 0 and 94.
        const float x = (static_cast<float>(i) - 1.0f) * (side + gap);
        Image* star = AddImage(MakeRect("Star" + std::to_string(i), parent, kCentre, {x, 0}, {side, side}),
                               "Sprites/Icons/star_empty", kSoftWhite);
        star->preserveAspect = true;
        // Called from left to right, so position i in the caller's list is the star named Star
        // plus i. The lists depend on that order when stars are lit one after another.
        add(star);
    }
}

void AddPressEffect(engine::Button* button) {
    button->gameObject()->AddComponent<ButtonScaler>();
}

} // namespace

std::unique_ptr<engine::GameObject> BuildItemSelectSong() {
    auto root = engine::GameObject::CreateDetached<RectTransform>("ItemSelectSong");
    RectTransform* rect = AsRect(root.get());
    rect->SetSizeDelta({kCardWidth, kCardHeight});
    auto* card = root->AddComponent<ItemSelectSong>();
    engine::Transform* t = root->transform();

    card->frameSong = AddImage(MakeFullRect("Frame", t), "Sprites/UI/card_normal", Color::white());
    // The highlight covers the same area as the frame and is made after it but before the picture
    // and texts, so it hides the frame and nothing else. It stays off until the card is marked as
    // selected.
    RectTransform* now = MakeFullRect("GroupSelectPlay", t);
    AddImage(now, "Sprites/UI/card_selected", Color::white());
    now->gameObject()->SetActive(false);
    card->groupSelectPlay = now->gameObject();

    card->iconSong = AddImage(MakeRect("IconSong", t, kLeft, {125, 0}, {206, 206}), "", Color::white());
    card->iconSong->preserveAspect = true;
    card->nameSong =
        AddLeftText(MakeRect("NameSong", t, kLeft, {405, 52}, {330, 70}), "", 44, Color::white());
    card->nameSinger =
        AddLeftText(MakeRect("NameSinger", t, kLeft, {405, -6}, {330, 50}), "", 30, kSoftWhite);

    RectTransform* starGroup = MakeRect("StarGroup", t, kLeft, {340, -66}, {180, 56});
    card->starGroup = starGroup->gameObject();
    // The group is 180 wide and the stars need 3 * 52 + 2 * 8 = 172, so a larger side or gap needs
    // a wider group too.
    BuildStars(starGroup, 52.0f, 8.0f, [&](Image* star) { card->stars.emplace_back(star); });
    // Stars and difficulty overlap on the same strip, 66 units below the middle. Both are left
    // active here, and each has its own reference so that either can be hidden.
    RectTransform* difficulty = MakeRect("Difficulty", t, kLeft, {405, -66}, {330, 50});
    card->difficulty = difficulty->gameObject();
    card->difficultyTxt = AddLeftText(MakeFullRect("DifficultyTxt", difficulty), "", 34, Color::white());

    // Every press target is at least 96 units: 48 px on a 540x960 screen.
    card->playSoundButton = MakeIconButton("PlaySoundButton", t, kRight, {-300, 40}, {112, 112},
                                           "Sprites/UI/button_round", "Sprites/Icons/play", 0.5f);
    // This relies on MakeIconButton giving the button a child named "Icon" with an Image on it; a
    // rename there breaks the lookup. The card keeps the image so that it can swap play for pause.
    card->iconState = card->playSoundButton->transform()->Find("Icon")->GetComponent<Image>();
    AddPressEffect(card->playSoundButton.Get());
    card->recordButton = MakeIconButton("RecordButton", t, kRight, {-300, -68}, {100, 100},
                                        "Sprites/UI/button_round", "Sprites/Icons/record", 0.5f);
    AddPressEffect(card->recordButton.Get());

    card->playButton = MakeIconButton("PlayButton", t, kRight, {-120, 0}, {176, 150},
                                      "Sprites/UI/button_round", "Sprites/Icons/play", 0.5f);
    AddPressEffect(card->playButton.Get());
    engine::Transform* play = card->playButton->transform();
    // The ticket and ad badges share one corner spot and are both active at first, so only one
    // should be shown at a time. As children of the play button they move, scale and hide with it.
    RectTransform* ticket = MakeRect("TicketIcon", play, kTopRight, {-18, -16}, {84, 58});
    AddImage(ticket, "Sprites/UI/badge", kButtonTicket);
    AddImage(MakeRect("Icon", ticket, kCentre, {0, 0}, {52, 52}), "Sprites/Icons/ticket", Color::white())
        ->preserveAspect = true;
    card->ticketIcon = ticket->gameObject();
    RectTransform* ads = MakeRect("AdsIcon", play, kTopRight, {-18, -16}, {84, 58});
    AddImage(ads, "Sprites/UI/badge", kNeonPink);
    AddImage(MakeRect("Icon", ads, kCentre, {0, 0}, {52, 52}), "Sprites/Icons/ad", Color::white())
        ->preserveAspect = true;
    card->adsIcon = ads->gameObject();

    // Index 0 is the empty star and index 1 the filled one, in sprites and colours alike; change
    // both lists together. BuildStars already draws the index 0 look.
    card->starSprites = {HudArt::Load("Sprites/Icons/star_empty"), HudArt::Load("Sprites/Icons/star")};
    card->starColors = {kSoftWhite, kNeonYellow};
    card->buttonColors = {kButtonTicket, kButtonReady};
    // Play comes first and pause second; iconState starts with the play picture, the same as index
    // 0.
    card->playSoundStates = {HudArt::Load("Sprites/Icons/play"), HudArt::Load("Sprites/Icons/pause")};
    return root;
}

// The returned pointer doesn't own the bar: the new object belongs to the parent's tree and goes
// when that is destroyed. Only the name and the hit counts adapt to width; the other sizes are
// fixed.
MusicTabBar* BuildMusicTabBar(engine::Transform* parent, float width) {
    RectTransform* rect = MakeRect("MusicTabBar", parent, kCentre, {0, 0}, {width, 260});
    auto* bar = rect->gameObject()->AddComponent<MusicTabBar>();
    AddImage(rect, "Sprites/UI/panel_glow", Color(1.0f, 1.0f, 1.0f, 0.92f));
    bar->nameSongText =
        AddText(MakeRect("NameSong", rect, kCentre, {0, 70}, {width - 80, 80}), "", 54, Color::white());
    bar->nameSongText->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    bar->nameSongText->resizeTextForBestFit = true;
    bar->nameSongText->resizeTextMinSize = 28;
    bar->nameSongText->resizeTextMaxSize = 54;
    RectTransform* stars = MakeRect("Stars", rect, kCentre, {0, -20}, {300, 84});
    BuildStars(stars, 80.0f, 14.0f, [&](Image* star) { bar->listStar.emplace_back(star); });
    bar->starSpr = HudArt::Load("Sprites/Icons/star");
    bar->textScore = AddText(MakeRect("TextScore", rect, kCentre, {0, -90}, {400, 60}), "0", 48, kNeonCyan);
    // The score and the three hit counts start hidden, so a bar that shows just a song needs no
    // further call.
    bar->textScore->gameObject()->SetActive(false);

    // Holds pointers to the bar's own Ref fields, so one loop can build all three groups and still
    // fill a different pair of fields each time. The entries live only for the loop, and the bar
    // outlives them.
    struct Tally {
        const char* name;
        Color color;
        float x;
        engine::Ref<engine::GameObject>* group;
        engine::Ref<Text>* text;
    };
    for (const Tally& tally :
         {Tally{"Perfect", kPerfectGreen, -width / 3.0f, &bar->perfect, &bar->perfectText},
          Tally{"Great", kNeonPink, 0.0f, &bar->great, &bar->greatText},
          Tally{"Miss", kMissRed, width / 3.0f, &bar->miss, &bar->missText}}) {
        // With a width of 900 the groups stand at -300, 0 and 300. Each is 260 wide, so they start
        // to overlap once width falls below 780. The offset of -160 lies beyond the panel's lower
        // edge at -130, which places the counts under it.
        RectTransform* group = MakeRect(tally.name, rect, kCentre, {tally.x, -160}, {260, 60});
        AddText(MakeRect("Label", group, kLeft, {80, 0}, {150, 60}), tally.name, 34, tally.color);
        *tally.text =
            AddText(MakeRect("Count", group, kRight, {-60, 0}, {110, 60}), "x0", 34, Color::white());
        group->gameObject()->SetActive(false);
        *tally.group = group->gameObject();
    }
    return bar;
}

void Register() {
    // Hands over the build function, not a finished card, so the name must be registered before
    // the template is loaded by it.
    engine::Resources::RegisterTemplate(kItemSelectSong, BuildItemSelectSong);
    RegisterScreens();
}

} // namespace MenuTemplates
