#include "engine/input/input.h"
#include "engine/objects/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/hud/combo_fx.h"
#include "game/hud/text_status_controller.h"

#include <algorithm>

#include "hud_fixture.h"

namespace hudtest {
namespace {

namespace Combo = Corvantis::Scripts::GamePlay::ComboFxScripts;

// Labels out of the pool right now, by the sprite each shows (0 Perfect,
// 1 Great, 2 Miss).
std::vector<int> ShowingLabels() {
    std::vector<int> shown;
    for (TextStatusController* label : engine::FindObjectsOfType<TextStatusController>()) {
        for (std::size_t i = 0; i < label->listSprText.size(); ++i)
            if (label->spriteText->sprite == label->listSprText[i])
                shown.push_back(static_cast<int>(i));
    }
    return shown;
}

void TapPlayArea() {
    engine::Input::InjectMouseButton(0, true, HudPlay::PlayArea());
}
void Lift() {
    engine::Input::InjectMouseButton(0, false, HudPlay::PlayArea());
}

// Nodes at 1, 3 and 5 s of song time; the countdown starts the song.
class TapFeedback : public ::testing::Test {
protected:
    void SetUp() override {
        play.Frames(1);
        play.Seconds(3.1);
        ASSERT_TRUE(play.level->startGame);
        fx = Combo::ComboFx::Instance();
        ASSERT_NE(fx, nullptr);
        // The level's tap burst is another pool's art.
        play.world.AllowError("BalloonExplosion");
    }
    void TapAt(float songSec) {
        play.RunUntil(songSec);
        TapPlayArea();
        play.Frames(1);
        Lift();
        play.Frames(1);
    }
    HudPlay play;
    Combo::ComboFx* fx = nullptr;
};

// A touch on the play area is judged by the level: the display's score,
// the label and the combo counter all follow.
TEST_F(TapFeedback, TouchOnThePlayAreaScoresAPerfectWithLabelAndCombo) {
    TapAt(0.92f);
    EXPECT_EQ(play.level->perfectCount(), 1);
    EXPECT_EQ(play.menu->score(), 40);
    EXPECT_EQ(play.menu->textScore->text, "40");
    EXPECT_EQ(ShowingLabels(), std::vector<int>{0});
    EXPECT_FLOAT_EQ(fx->_canvasGroup->alpha, 1.0f);
    EXPECT_EQ(fx->_comboImg->sprite, Combo::TextComboManager::Instance()->Resources()->GetSprite("cbo1"));
    EXPECT_EQ(fx->_txtCombo->Text(), "1");

    TapAt(2.92f);
    EXPECT_EQ(play.level->ComboCount(), 2);
    EXPECT_EQ(fx->_txtCombo->Text(), "2");
    EXPECT_EQ(play.menu->score(), 80);
    play.world.ExpectNoErrors();
}

TEST_F(TapFeedback, GreatAndMissShowTheirLabelsWithoutTheCombo) {
    TapAt(0.92f);
    play.RunUntil(2.0f);
    ASSERT_TRUE(ShowingLabels().empty()) << "the label went back to its pool";

    TapAt(2.5f); // the ring of the node at 3 s is still pink
    EXPECT_EQ(play.level->greatCount(), 1);
    EXPECT_EQ(play.level->ComboCount(), 0);
    EXPECT_EQ(play.menu->score(), 50);
    EXPECT_EQ(ShowingLabels(), std::vector<int>{1});
    EXPECT_EQ(fx->_txtCombo->Text(), "1") << "a Great shows no combo";

    // The last node, at 5 s, expires untapped (and the clock stops with it).
    for (int frame = 0; frame < 200 && play.level->missCount() == 0; ++frame)
        play.Frames(1);
    EXPECT_EQ(play.level->missCount(), 1);
    EXPECT_EQ(ShowingLabels(), std::vector<int>{2});
    EXPECT_EQ(play.menu->score(), 50);
    play.world.ExpectNoErrors();
}

// The pause button takes its own press: the level is not tapped.
TEST_F(TapFeedback, PauseButtonPressIsNotATap) {
    play.RunUntil(0.92f);
    engine::Vector3 corners[4];
    play.menu->pauseBtn->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const engine::Vector2 centre((corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f);
    engine::Input::InjectMouseButton(0, true, centre);
    play.Frames(1);
    engine::Input::InjectMouseButton(0, false, centre);
    play.Frames(1);
    EXPECT_EQ(play.level->perfectCount(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(play.menu->continueBtn->gameObject()->activeSelf());
    play.world.ExpectNoErrors();
}

TEST(TextStatusController, PopsFadesAndGoesBackToItsPool) {
    HudPlay play({.withLevel = false});
    HudLinks::ShowLabel(TapResult::Great, engine::Vector3(2.0f, 0.0f, 5.0f));
    auto labels = engine::FindObjectsOfType<TextStatusController>();
    ASSERT_EQ(labels.size(), 1u);
    engine::Ref<TextStatusController> label(labels[0]);
    EXPECT_EQ(label->transform()->position(), engine::Vector3(2.0f, 1.0f, 5.0f)) << "one unit above the ring";
    EXPECT_EQ(label->spriteText->sprite, label->listSprText[1]);

    // Frame by frame: it pops to 1.2, settles at 1.1, fades and goes back
    // to its pool about 0.38 s after it was taken.
    float peakScale = 0.0f;
    float scaleWhileFading = 0.0f;
    double backAtSec = -1.0;
    for (int frame = 1; frame <= 30 && backAtSec < 0.0; ++frame) {
        play.Frames(1);
        if (!label->gameObject()->activeSelf()) {
            backAtSec = frame * HudPlay::kFrameSec;
            break;
        }
        peakScale = std::max(peakScale, label->transform()->localScale().x);
        if (label->spriteText->color.a < 0.7f && label->spriteText->color.a > 0.3f)
            scaleWhileFading = label->transform()->localScale().x;
    }
    EXPECT_NEAR(peakScale, TextStatusController::kPopScale, 0.02f);
    EXPECT_NEAR(scaleWhileFading, TextStatusController::kSettleScale, 0.01f);
    EXPECT_NEAR(backAtSec, 0.38, 0.05);
    // Taken again, it starts over from white and scale 1.
    HudLinks::ShowLabel(TapResult::Perfect, engine::Vector3::zero());
    EXPECT_TRUE(label->gameObject()->activeSelf()) << "the pool hands the same label out again";
    EXPECT_EQ(label->spriteText->color, engine::Color::white());
    EXPECT_EQ(label->spriteText->sprite, label->listSprText[0]);
    play.world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest
