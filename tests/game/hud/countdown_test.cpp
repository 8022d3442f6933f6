#include "engine/audio/audio_source.h"
#include "engine/audio/virtual_audio_device.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "hud_fixture.h"

namespace hudtest {
namespace {

// The number the countdown shows, read back from its picture.
int ShownNumber(const CoutDownPopup& popup) {
    for (std::size_t n = 0; n < popup.listSpriteText.size(); ++n)
        if (popup.textSprite->sprite == popup.listSpriteText[n])
            return static_cast<int>(n);
    return -1;
}

TEST(CoutDownPopup, CountsEachSecondThenStartsTheSongAndCloses) {
    HudPlay play;
    play.Frames(1); // the display's first frame pushes the countdown
    CoutDownPopup* popup = play.Countdown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->nameSong->text, GameConfig::Instance()->GetNameSong(4));
    EXPECT_FALSE(popup->nameSong->text.empty());

    struct Case {
        double atSec;
        int shown;
    };
    double elapsed = 0.0;
    for (const Case& c : {Case{0.1, 3}, Case{0.98, 3}, Case{1.1, 2}, Case{2.1, 1}, Case{2.9, 1}}) {
        SCOPED_TRACE(c.atSec);
        play.Seconds(c.atSec - elapsed);
        elapsed = c.atSec;
        EXPECT_EQ(ShownNumber(*popup), c.shown);
        EXPECT_FALSE(play.menu->isStartGame);
        EXPECT_FALSE(play.level->startGame);
    }
    play.Seconds(3.1 - elapsed);
    EXPECT_EQ(ShownNumber(*popup), 0) << "0 shows as the song starts";
    EXPECT_EQ(popup->maxSecond, 0);
    EXPECT_FALSE(play.manager->IsShowing(eUIName::CountDownPopup));
    EXPECT_TRUE(play.menu->isStartGame);
    play.Frames(2); // the ball starts ofsetBall fixed steps later
    EXPECT_TRUE(play.level->startGame);
    EXPECT_GT(play.level->TimeOnSet(), 0.0f);
    play.world.ExpectNoErrors();
}

TEST(CoutDownPopup, AFirstNodeInTheSongsFirstSecondGetsALeadInBeforeTheSong) {
    // Hard mode makes a node of the step at 0.5 s: its ring needs the clock
    // to start half a second before the song does.
    HudPlay play(PlaySetup{.stepCount = 8, .spacingSec = 0.5f, .hardMode = true});
    engine::VirtualAudioDevice::Install();
    play.world.AllowError("BalloonExplosion"); // no burst template in this scene
    play.Frames(1);
    play.Seconds(3.1);
    play.Frames(2);
    ASSERT_TRUE(play.level->startGame);
    EXPECT_LT(play.level->TimeOnSet(), -0.3f);
    EXPECT_FALSE(play.level->audioSource->isPlaying());
    EXPECT_TRUE(play.level->judge.listTempNodeId.size() == 1) << "the first ring is open";

    // A pause in the lead-in does not start the song on resume.
    play.menu->PauseGame(true);
    play.Seconds(1.0);
    play.menu->ResumeGame();
    play.Frames(1);
    EXPECT_FALSE(play.level->audioSource->isPlaying());

    play.RunUntil(0.1f);
    ASSERT_TRUE(play.level->audioSource->isPlaying());
    EXPECT_NEAR(play.level->audioSource->time(), play.level->TimeOnSet(), 0.03f);
    play.RunUntil(0.5f);
    play.level->ButtonDown();
    EXPECT_EQ(play.level->perfectCount(), 1) << "tapped on its beat";
    EXPECT_EQ(play.menu->score(), 40);
    play.world.ExpectNoErrors();
}

TEST(CoutDownPopup, WithoutASoundDeviceTheSongIsLeftStandingNotSeekedAfterTheClock) {
    HudPlay play; // no audio device installed
    play.Frames(1);
    play.Seconds(3.1);
    play.RunUntil(2.0f);
    ASSERT_TRUE(play.level->audioSource->isPlaying());
    EXPECT_FALSE(play.world.log().Contains("off the clock"));
    play.world.ExpectNoErrors();
}

TEST(CoutDownPopup, StopsWhileGameTimeIsStopped) {
    HudPlay play;
    play.Frames(1);
    play.Seconds(1.5);
    play.menu->PauseGame(true);
    play.Seconds(10.0);
    ASSERT_NE(play.Countdown(), nullptr);
    EXPECT_EQ(play.Countdown()->maxSecond, 2);
    EXPECT_FALSE(play.level->startGame);
    play.menu->ResumeGame();
    play.Seconds(1.6);
    EXPECT_EQ(play.Countdown(), nullptr);
    EXPECT_TRUE(play.menu->isStartGame);
    play.world.ExpectNoErrors();
}

// The popup counts its own maxSecond down, so showing it again starts the
// song at once.
TEST(CoutDownPopup, SecondShowGoesOnFromZero) {
    HudPlay play;
    play.Frames(1);
    play.Seconds(3.2);
    ASSERT_TRUE(play.menu->isStartGame);
    const int playsBefore = play.data->PlayCount();
    play.manager->Push(eUIName::CountDownPopup);
    EXPECT_FALSE(play.manager->IsShowing(eUIName::CountDownPopup));
    EXPECT_EQ(play.data->PlayCount(), playsBefore + 1) << "the song was started again";
    play.world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest
