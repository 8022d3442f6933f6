/*
 * Checks how a score turns into the width of the progress bar, won stars and the stored records of
 * the song. The tests write the score straight into the level's judge and call UpdateProgress,
 * with no taps involved. One frame has to run first, because the level sets the maximum only after
 * the display's first update.
 */
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "hud_fixture.h"

namespace hudtest {
namespace {

float BarWidth(const GameplayMenu& menu) {
    return menu.progress->rectTransform()->sizeDelta().x;
}

// Counts by the picture shown, so it can be held against countStar, the menu's own tally.
int WonStars(const GameplayMenu& menu) {
    int won = 0;
    for (const auto& star : menu.listStar)
        won += star->sprite == menu.starSpr ? 1 : 0;
    return won;
}

// The display's first update comes before the level has set the maximum: it
// must not hand out stars for a maximum of 0.
TEST(GameplayMenu, FirstFrameBeforeTheMaximumGivesNoStars) {
    HudPlay play({.stepCount = 6});
    play.Frames(1);
    EXPECT_EQ(play.menu->countStar, 0);
    EXPECT_EQ(WonStars(*play.menu), 0);
    EXPECT_EQ(play.data->listStarLevel()[4], 0);
    EXPECT_EQ(play.menu->maxScore, 3 * 36) << "three nodes (steps 1, 3 and 5), set by the level";
    play.world.ExpectNoErrors();
}

// Score rising through one play against a maximum of 108 (three nodes).
TEST(GameplayMenu, BarAndStarsFollowTheScore) {
    HudPlay play({.stepCount = 6});
    play.Frames(1);
    ASSERT_EQ(play.menu->maxScore, 108);
    play.data->listStarLevel()[4] = 2; // a better play of this song before
    play.data->listScoreLevel()[4] = 999;

    struct Case {
        int score;
        float barWidth;
        int stars;
        int storedStars;
    };
    // The full bar is 535 wide: 30 / 108 * 535 = 148.61, while 130 exceeds the maximum and stays
    // at 535. 36, 72 and 108 are exact thirds, so reaching a third is enough for its star. The
    // stored 2 changes only when the third star beats it.
    for (const Case& c : {Case{30, 148.61f, 0, 2}, Case{36, 178.33f, 1, 2}, Case{72, 356.67f, 2, 2},
                          Case{108, 535.0f, 3, 3}, Case{130, 535.0f, 3, 3}}) {
        SCOPED_TRACE(c.score);
        play.level->judge.score = c.score;
        play.menu->UpdateProgress();
        play.Seconds(0.6);
        EXPECT_NEAR(BarWidth(*play.menu), c.barWidth, 0.05f);
        EXPECT_EQ(play.menu->countStar, c.stars);
        EXPECT_EQ(WonStars(*play.menu), c.stars);
        EXPECT_EQ(play.menu->textScore->text, std::to_string(c.score));
        EXPECT_EQ(play.data->listScoreLevel()[4], c.score) << "this play's score, whatever was stored";
        EXPECT_EQ(play.data->listStarLevel()[4], c.storedStars) << "the stored best never drops";
    }
    play.world.ExpectNoErrors();
}

TEST(GameplayMenu, WonStarTakesTheStarSpriteAndTint) {
    HudPlay play({.stepCount = 6});
    play.Frames(1);
    // 40 lies between 36 and 72, so the first star is won and the second, still empty, serves as
    // the contrast.
    play.level->judge.score = 40;
    play.menu->UpdateProgress();
    const engine::Image& star = *play.menu->listStar[0];
    EXPECT_EQ(star.sprite, play.menu->starSpr);
    EXPECT_EQ(star.color, engine::Color::FromBytes(255, 244, 37, 255));
    EXPECT_NE(play.menu->listStar[1]->sprite, play.menu->starSpr);
    play.world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest
