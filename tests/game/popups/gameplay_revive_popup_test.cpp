/*
 * Runs the revive offer in a scene with a recording controller and a scripted rewarded ad, and
 * checks that each opening ends in one loss or one revive. The timings are taken just before and
 * just after each limit: two seconds for the decline button and five for the expiry. Time spent in
 * an ad does not count, and an outcome chosen while the popup is animating waits for its close
 * clip.
 */
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/popups/gameplay_revive_popup.h"

#include <gtest/gtest.h>

#include "popup_scene.h"

namespace popuptest {
namespace {

// The ticket balance is set before the push because the popup already shows the button that
// matches it when Push returns.
struct ReviveScene : PopupScene {
    GameplayRevivePopup* Open(int tickets) {
        data->SetTicket(tickets);
        return Push<GameplayRevivePopup>(eUIName::RevivePopup);
    }
};

TEST(GameplayRevivePopup, OffersExactlyOnePaidWayAndTheDeclineAfterTwoSeconds) {
    struct Case {
        int tickets;
        bool ad;
        bool ticket;
    };
    // One ticket is the boundary: 0 offers the ad, while 1 and 7 both offer the ticket.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{7, false, true}}) {
        SCOPED_TRACE(c.tickets);
        ReviveScene scene;
        GameplayRevivePopup* popup = scene.Open(c.tickets);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(PopupScene::IsShown(popup->_reviveButton), c.ad);
        EXPECT_EQ(PopupScene::IsShown(popup->_reviveTicketButton), c.ticket);
        EXPECT_TRUE(popup->textNoti->gameObject()->activeSelf());
        EXPECT_FALSE(popup->textNotiAutoRevive->gameObject()->activeSelf());
        // 1.9 s and then 2.1 s after opening, either side of the two-second delay.
        scene.Seconds(1.9);
        EXPECT_FALSE(PopupScene::IsShown(popup->_noThanksButton));
        scene.Seconds(0.2);
        EXPECT_TRUE(PopupScene::IsShown(popup->_noThanksButton));
        scene.world.ExpectNoErrors();
    }
}

// Every way the offer ends, and that nothing follows it: neither a second
// outcome from the running countdown nor a second spend from a second click.
TEST(GameplayRevivePopup, EachChoiceEndsTheCountdownWithItsOneOutcome) {
    enum class Choice { Ticket, AdEarned, Decline, Expiry };
    struct Case {
        const char* name;
        Choice choice;
        int tickets;
        double choiceAtSec;
        int loses;
        int revives;
        int ticketsAfter;
    };
    // The choices at 4.98 s fall 0.02 s before the expiry, where a countdown left running would
    // add a loss to the revive. The decline waits until 2.5 s because its button is not shown
    // before 2 s.
    for (const Case& c : {Case{"ticket", Choice::Ticket, 1, 1.0, 0, 1, 0},
                          Case{"ticket at the last moment", Choice::Ticket, 2, 4.98, 0, 1, 1},
                          Case{"ad earned", Choice::AdEarned, 0, 1.0, 0, 1, 0},
                          Case{"ad earned at the last moment", Choice::AdEarned, 0, 4.98, 0, 1, 0},
                          Case{"decline", Choice::Decline, 0, 2.5, 1, 0, 0},
                          Case{"expiry", Choice::Expiry, 0, 0.0, 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        ReviveScene scene;
        GameplayRevivePopup* popup = scene.Open(c.tickets);
        scene.Seconds(c.choiceAtSec);
        switch (c.choice) {
        case Choice::Ticket:
            popup->_reviveTicketButton->Press();
            // The case with two tickets exposes a double spend: 1 must be left, not 0.
            popup->_reviveTicketButton->Press();
            break;
        case Choice::AdEarned:
            popup->_reviveButton->Press();
            EXPECT_EQ(scene.rewards.buttonName, "BtnRevive");
            // The ad's result arrives through this call; the press alone only asks for the ad.
            scene.rewards.Answer(true);
            break;
        case Choice::Decline:
            popup->_noThanksButton->Press();
            EXPECT_EQ(scene.controller->loses, 1) << "a decline loses at once";
            break;
        // Nothing is pressed, so the wait below runs the countdown out.
        case Choice::Expiry:
            break;
        }
        // Long enough to pass the five-second expiry and the closing from any of the choice times,
        // so a late second outcome would show in the counts.
        scene.Seconds(12.0);
        EXPECT_EQ(scene.controller->loses, c.loses);
        EXPECT_EQ(scene.controller->revives, c.revives);
        EXPECT_EQ(scene.data->Ticket(), c.ticketsAfter);
        EXPECT_EQ(scene.data->CoinFake, c.ticketsAfter) << "the counter shows the balance";
        EXPECT_FALSE(scene.IsShowing(eUIName::RevivePopup));
        scene.world.ExpectNoErrors();
    }
}

TEST(GameplayRevivePopup, ExpiryLosesFiveSecondsAfterOpening) {
    ReviveScene scene;
    GameplayRevivePopup* popup = scene.Open(0);
    // The number shown is the time left rounded up, and it is also the sprite index: 0.1 s left
    // gives 1, and 5.1 s after opening gives 0.
    scene.Seconds(4.9);
    EXPECT_EQ(scene.controller->loses, 0);
    EXPECT_EQ(popup->_timeCountDown, 1);
    EXPECT_EQ(popup->_countDownNumberImage->sprite, popup->_numeberSprites[1]);
    scene.Seconds(0.2);
    EXPECT_EQ(scene.controller->loses, 1);
    EXPECT_EQ(popup->_countDownNumberImage->sprite, popup->_numeberSprites[0]);
}

TEST(GameplayRevivePopup, CountdownStandsStillWhileTheRewardedAdShowsAndGoesOnWhenNotEarned) {
    ReviveScene scene;
    GameplayRevivePopup* popup = scene.Open(0);
    // Leaves 1.5 s of the five, so the number stands at 2 when the ad opens.
    scene.Seconds(3.5);
    popup->_reviveButton->Press();
    popup->_reviveButton->Press(); // a second press while the ad shows asks nothing
    EXPECT_EQ(scene.rewards.asked, 1);
    const float fill = popup->_countDownImage->fillAmount();
    // Many times the 1.5 s left, so a countdown that ran behind the ad would have lost by now.
    scene.Seconds(30.0);
    EXPECT_EQ(scene.controller->loses, 0);
    EXPECT_EQ(popup->_timeCountDown, 2);
    EXPECT_FLOAT_EQ(popup->_countDownImage->fillAmount(), fill);
    popup->_noThanksButton->Press(); // no decline behind the ad
    EXPECT_EQ(scene.controller->loses, 0);

    scene.rewards.Answer(false);
    EXPECT_TRUE(scene.IsShowing(eUIName::RevivePopup)) << "not earned: the offer stays";
    // The remaining 1.5 s is bracketed: 1.4 s after the ad there is no loss yet, at 1.6 s there is
    // one.
    scene.Seconds(1.4);
    EXPECT_EQ(scene.controller->loses, 0);
    scene.Seconds(0.2);
    EXPECT_EQ(scene.controller->loses, 1) << "the 1.5 s left before the ad run out";
    EXPECT_EQ(scene.controller->revives, 0);
}

TEST(GameplayRevivePopup, ChoiceDuringTheOpenClipRevivesOnceTheCloseClipHasEnded) {
    ReviveScene scene;
    GameplayRevivePopup* popup = scene.Open(1);
    // This pointer is used again after the popup has closed and reopened, so the test relies on
    // the same popup object being shown both times.
    engine::Animator* animator = popup->GetComponent<engine::Animator>();
    scene.Frames(2); // the open clip is still playing
    popup->_reviveTicketButton->Press();
    // The choice is taken at once, but only the close flag changes now; the revive is counted
    // after the clip, when the popup has gone.
    EXPECT_TRUE(animator->GetBool("close"));
    EXPECT_TRUE(scene.IsShowing(eUIName::RevivePopup)) << "the popup closes through its clip";
    EXPECT_EQ(scene.controller->revives, 0);
    scene.Seconds(1.0);
    EXPECT_FALSE(scene.IsShowing(eUIName::RevivePopup));
    EXPECT_EQ(scene.controller->revives, 1);
    // Both flags must be down after closing, or the next opening would start with a stale close
    // request.
    EXPECT_FALSE(animator->GetBool("open"));
    EXPECT_FALSE(animator->GetBool("close"));

    // The next loss opens it afresh.
    popup = scene.Open(0);
    EXPECT_TRUE(animator->GetBool("open"));
    // The earlier choice must be forgotten, or the second offer could not end in its own loss. The
    // counts then stand at one revive from the first opening and one loss from the second.
    EXPECT_FALSE(popup->HasChosen());
    scene.Seconds(6.0);
    EXPECT_EQ(scene.controller->loses, 1);
    EXPECT_EQ(scene.controller->revives, 1);
    scene.world.ExpectNoErrors();
}

TEST(GameplayRevivePopup, BackKeyDeclinesOnlyOnceTheDeclineIsOffered) {
    ReviveScene scene;
    scene.Open(0);
    // Key down and key up get a frame each, so the second call is a new press and not a held key.
    const auto pressBack = [&scene] {
        engine::Input::InjectKeyDown(engine::KeyCode::Escape);
        scene.Frames(1);
        engine::Input::InjectKeyUp(engine::KeyCode::Escape);
        scene.Frames(1);
    };
    scene.Seconds(1.0);
    pressBack();
    EXPECT_EQ(scene.controller->loses, 0) << "the decline is not offered yet";
    // Brings the popup past two seconds, when the decline is on offer and the same key is
    // accepted.
    scene.Seconds(1.2);
    pressBack();
    EXPECT_EQ(scene.controller->loses, 1);
    // Runs past the five-second mark to show that the expiry adds no second loss after the
    // decline.
    scene.Seconds(6.0);
    EXPECT_EQ(scene.controller->loses, 1);
    EXPECT_FALSE(scene.IsShowing(eUIName::RevivePopup));
    scene.world.ExpectNoErrors();
}

TEST(GameplayRevivePopup, ShortAuthoredListsAreClampedAndTheOfferStillRuns) {
    ReviveScene scene;
    scene.world.AllowError("is empty");
    // The first push only gives access to the popup's lists. They are shortened while it is
    // closed, and the second push opens it with them, which relies on the popup being reused.
    GameplayRevivePopup* popup = scene.Push<GameplayRevivePopup>(eUIName::RevivePopup);
    popup->Pop();
    popup->_numeberSprites.resize(2);
    popup->_countDownColors.clear();
    scene.data->SetTicket(0);
    popup = scene.Push<GameplayRevivePopup>(eUIName::RevivePopup);
    // With two sprites left the last index is 1, so the higher opening number is clamped to it and
    // a warning names the list.
    EXPECT_EQ(popup->_countDownNumberImage->sprite, popup->_numeberSprites[1]);
    EXPECT_GT(scene.world.log().Count(engine::LogLevel::Warning, "_numeberSprites"), 0);
    // The short lists affect only what is drawn: the countdown still expires and loses once.
    scene.Seconds(6.0);
    EXPECT_EQ(scene.controller->loses, 1);
    EXPECT_FALSE(scene.IsShowing(eUIName::RevivePopup));
}

} // namespace
} // namespace popuptest
