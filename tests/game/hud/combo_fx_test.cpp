/*
 * Checks the combo counter of the heads-up display: its digits, picture, size and fade, and the
 * lettering they are drawn with. A test gives ComboFx a combo through SetData, lets time pass in a
 * HudPlay, and compares what is shown with the sprites ComboTextResources returns for the expected
 * keys. The comparison is by pointer, so the resources must return the same sprite for a key each
 * time. The shared instances are fetched after one frame has run.
 */
#include "engine/render/neon_text.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/hud/combo_fx.h"
#include "game/hud/hud_templates.h"

#include "hud_fixture.h"

namespace hudtest {
namespace {

namespace Combo = Corvantis::Scripts::GamePlay::ComboFxScripts;

// The sprites come in the order of _listText, so comparing the lists checks the order of the
// digits too.
std::vector<std::shared_ptr<const engine::Sprite>> DigitSprites(const Combo::GenerateText& digits) {
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    for (const auto& digit : digits._listText)
        sprites.push_back(digit->_img->sprite);
    return sprites;
}

TEST(ComboFx, SizePictureFadeAndDigitsFollowTheCombo) {
    struct Case {
        int combo;
        const char* picture;
        float scale;
        float fadeAfterSec;
        std::vector<std::string> digitKeys;
    };
    // The picture stops at the seventh, so combo 10 shows "cbo7" while its digits still read 1 and
    // 0.
    for (const Case& c : {Case{1, "cbo1", 1.075f, 1.5f, {"1White"}}, Case{4, "cbo4", 1.3f, 2.0f, {"4White"}},
                          Case{10, "cbo7", 1.5f, 2.0f, {"1White", "0White"}}}) {
        SCOPED_TRACE(c.combo);
        HudPlay play({.withLevel = false});
        play.Frames(1);
        Combo::ComboFx* fx = Combo::ComboFx::Instance();
        const Combo::ComboTextResources& art = *Combo::TextComboManager::Instance()->Resources();
        // No time passes between these calls, so the last combo alone decides the size and the
        // fade measured below.
        for (int combo = 1; combo <= c.combo; ++combo) // the combo builds up Perfect by Perfect
            fx->SetData(combo);
        engine::RectTransform& counter = *fx->_rectCountCombo;
        // Read before any time passes: the counter starts at 1.3 times its resting size and
        // shrinks to it within 0.2 seconds. For combo 4 that is 1.69, then 1.3.
        EXPECT_NEAR(counter.localScale().x, 1.3f * c.scale, 1e-4f) << "the pop";
        play.Seconds(0.2);
        EXPECT_NEAR(counter.localScale().x, c.scale, 1e-4f);
        EXPECT_EQ(fx->_comboImg->sprite, art.GetSprite(c.picture));
        EXPECT_EQ(fx->_xImg->sprite, art.GetSprite("xWhite"));
        std::vector<std::shared_ptr<const engine::Sprite>> expected;
        for (const std::string& key : c.digitKeys)
            expected.push_back(art.GetSprite(key));
        EXPECT_EQ(DigitSprites(*fx->_txtCombo), expected);

        // Since 0.2 seconds have already passed, this stops 0.05 seconds before the fade is due.
        // For combo 1 that is at 1.45 of 1.5 seconds, and the 0.4 seconds after it leave 0.35 for
        // the fade to finish.
        play.Seconds(c.fadeAfterSec - 0.25);
        EXPECT_FLOAT_EQ(fx->_canvasGroup->alpha, 1.0f) << "still up just before the fade";
        play.Seconds(0.4);
        EXPECT_FLOAT_EQ(fx->_canvasGroup->alpha, 0.0f);
        EXPECT_FLOAT_EQ(counter.localScale().x, 1.0f) << "back to rest once faded";
        play.world.ExpectNoErrors();
    }
}

// A new Perfect before the fade keeps the counter up for its own delay.
TEST(ComboFx, NewPerfectRestartsTheFade) {
    HudPlay play({.withLevel = false});
    play.Frames(1);
    Combo::ComboFx* fx = Combo::ComboFx::Instance();
    fx->SetData(1);
    play.Seconds(1.4);
    fx->SetData(2);
    // Now 2.8 seconds after the first combo, whose own fade was due at 1.5. The counter is still
    // up because the second SetData, at 1.4, replaced that fade with a new one.
    play.Seconds(1.4);
    EXPECT_FLOAT_EQ(fx->_canvasGroup->alpha, 1.0f);
    play.Seconds(0.7);
    EXPECT_FLOAT_EQ(fx->_canvasGroup->alpha, 0.0f);
    play.world.ExpectNoErrors();
}

// Digits go back to their pool and are reused: showing many combos does not
// pile up digit objects.
TEST(GenerateText, ReusesPooledDigits) {
    HudPlay play({.withLevel = false});
    play.Frames(1);
    Combo::ComboFx* fx = Combo::ComboFx::Instance();
    // Combos 1 to 30 show 51 digits (9 single and 21 double), and 123 adds three more. Without
    // reuse there would be far more than the 12 objects allowed below.
    for (int combo = 1; combo <= 30; ++combo)
        fx->SetData(combo);
    fx->SetData(123);
    EXPECT_EQ(fx->_txtCombo->Text(), "123");
    // Digits left over from the earlier combos would make this list longer than three.
    EXPECT_EQ(fx->_txtCombo->_listText.size(), 3u);
    EXPECT_LE(engine::FindObjectsOfType<Combo::TextCombo>(true).size(), 12u);
    play.world.ExpectNoErrors();
}

TEST(ComboTextResources, HoldsEveryKeyTheCounterAsksForAndRefusesOthers) {
    HudPlay play({.withLevel = false});
    std::shared_ptr<Combo::ComboTextResources> art = Combo::ComboTextResources::CreateNeon();
    for (int level = 1; level <= 7; ++level)
        EXPECT_NE(art->GetSprite("cbo" + std::to_string(level)), nullptr);
    for (Combo::Color color :
         {Combo::Color::White, Combo::Color::Blue, Combo::Color::Green, Combo::Color::Yellow,
          Combo::Color::Pink, Combo::Color::Red, Combo::Color::Rainbow}) {
        // SpriteColor turns Rainbow into Blue, so the last round asks for Blue's keys again. This
        // is also why the plain key "xRainbow" is refused below.
        const std::string name = Combo::ToString(Combo::SpriteColor(color));
        EXPECT_NE(art->GetSprite("x" + name), nullptr) << name;
        for (char digit = '0'; digit <= '9'; ++digit)
            EXPECT_NE(art->GetSprite(std::string(1, digit) + name), nullptr) << digit << name;
    }
    play.world.AllowError("no sprite for key 'xRainbow'");
    EXPECT_EQ(art->GetSprite("xRainbow"), nullptr) << "Rainbow borrows Blue's sprites";
    EXPECT_EQ(play.world.UnexpectedErrors().size(), 0u);
}

// The lettering is made when first shown: ahead on the workers for the colour
// a play starts in (or one the counter turns to), in place for any other. All
// give the pixels the lettering has when drawn in place.
TEST(ComboTextResources, LetteringMadeOnFirstUseLooksAsDrawnInPlace) {
    HudPlay play({.withLevel = false});
    // Called before the first frame, so the starting colour is being prepared by the time the
    // counter appears.
    HudTemplates::PrepareArt(nullptr);
    play.Frames(1);
    Combo::ComboFx* fx = Combo::ComboFx::Instance();
    // Pink survives the next call because 12 is above seven. A combo of seven or less would choose
    // its own colour.
    fx->_txtCombo->SetColor(Combo::Color::Pink);
    fx->SetData(12);
    const Combo::ComboTextResources& art = *Combo::TextComboManager::Instance()->Resources();
    struct Case {
        Combo::Color color;
        char digit;
    };
    // White is the starting colour, Pink is the one the counter has just turned to, and Green has
    // not been shown, so its digit is made by the request below.
    for (const Case& c :
         {Case{Combo::Color::White, '7'}, Case{Combo::Color::Pink, '2'}, Case{Combo::Color::Green, '5'}}) {
        const std::string key = std::string(1, c.digit) + Combo::ToString(c.color);
        SCOPED_TRACE(key);
        const std::shared_ptr<const engine::Sprite> sprite = art.GetSprite(key);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(art.GetSprite(key), sprite) << "made once";
        // The digits follow one leading piece in the list, so digit d is at 1 + d: '7' is piece 8.
        // A change to the order of ColorPieces would compare the wrong letters here.
        const HudArt::Neon piece = Combo::ComboTextResources::ColorPieces(c.color)[1 + (c.digit - '0')];
        const std::shared_ptr<const engine::Texture2D> inPlace =
            engine::RenderNeonText(piece.text, piece.color, piece.pixelSize);
        ASSERT_NE(inPlace, nullptr);
        const engine::Texture2D& made = *sprite->texture;
        // Equal sizes are required before the loop, which uses the bounds of one texture to read
        // both.
        ASSERT_EQ(made.width(), inPlace->width());
        ASSERT_EQ(made.height(), inPlace->height());
        // Counts the differing pixels, so a mismatch gives one failure with its extent and not one
        // failure per pixel.
        int differing = 0;
        for (int y = 0; y < made.height(); ++y)
            for (int x = 0; x < made.width(); ++x)
                differing += made.GetPixelRgba(x, y) != inPlace->GetPixelRgba(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
    play.world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest

namespace hudtest {
namespace {

// Past seven the colour in use stays; Rainbow is drawn with Blue's sprites.
TEST(ComboFx, ComboAboveSevenKeepsTheDigitColour) {
    HudPlay play({.withLevel = false});
    play.Frames(1);
    Combo::ComboFx* fx = Combo::ComboFx::Instance();
    const Combo::ComboTextResources& art = *Combo::TextComboManager::Instance()->Resources();
    // Set before SetData, which keeps the current colour for 12. The x and both digits must then
    // come from Blue.
    fx->_txtCombo->SetColor(Combo::Color::Rainbow);
    fx->SetData(12);
    EXPECT_EQ(fx->_xImg->sprite, art.GetSprite("xBlue"));
    EXPECT_EQ(DigitSprites(*fx->_txtCombo), (std::vector<std::shared_ptr<const engine::Sprite>>{
                                                art.GetSprite("1Blue"), art.GetSprite("2Blue")}));
    // Back at seven or below the counter picks its colour again, and for 3 that is White.
    fx->SetData(3);
    EXPECT_EQ(fx->_xImg->sprite, art.GetSprite("xWhite"));
    play.world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest
