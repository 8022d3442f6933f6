/*
 * Runs whole input scripts against a small test screen, frame by frame, and checks what the game
 * notices: clicks, wheel turns, key presses, pauses and the end of the run. The fixture parses a
 * script, hands its actions to a runner and steps the world until the runner has finished or the
 * frame limit is reached. Tests that must change something in the middle of a script create the
 * runner themselves and step the world by hand. The exit code tells the outcomes apart: 0 for
 * success, 3 for an action or wait that cannot be met, 1 for a file that cannot be written.
 */
#include "engine/input/input.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/behaviour.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

#include <fstream>

#include "driver_fixture.h"

namespace engine {
namespace {

using drivertest::HomeScreen;

TEST(InputScriptRunner, AClickReachesTheButtonOnceThroughTheEventSystem) {
    struct Case {
        const char* script;
        const char* clicks;
    };
    // A button can be named alone, by its full path, or with an index where siblings share a name.
    // For the tap, the canvas centre is 540,960 and the button lies 600 units below it, which
    // gives 540,1560.
    const Case cases[] = {
        {"at 0 click PlayBtn\n", "PlayBtn;"},
        {"at 0 click Canvas/Menu/Home/PlayBtn\n", "PlayBtn;"},
        {"at 0 click Canvas/Menu/Home/Row/Item[1]\n", "Item;"},
        // The reference point of the button's centre, as a tap.
        {"at 0 tap 540 1560\n", "PlayBtn;"},
        {"at 0 click PlayBtn\nat +0 click PlayBtn\n", "PlayBtn;PlayBtn;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HomeScreen fixture;
        fixture.Run(c.script);
        // Extra frames after the script has finished, so that a late or doubled click would still
        // be counted.
        fixture.ui.world.Step(5);
        EXPECT_EQ(fixture.clicks, c.clicks);
        EXPECT_EQ(fixture.runner->exitCode(), 0);
        EXPECT_TRUE(fixture.runner->isFinished());
        // A script that simply runs out does not end the game; that takes a quit or a failure.
        EXPECT_FALSE(PlayerLoop::isQuitRequested());
        fixture.ui.world.ExpectNoErrors();
    }
}

// A wheel turned over a list moves that list, through the event system.
TEST(InputScriptRunner, AScrollTurnsTheWheelOverTheListAtThatPoint) {
    // The list is 600 units square around the canvas centre, so it covers x 240 to 840 and y 660
    // to 1260. The first scroll at 540,960 is inside it and the second at 540,100 is outside.
    HomeScreen fixture;
    Image* view =
        uitest::UIWorld::MakeImage("List", fixture.home->transform(), {0, 0}, {600, 600}, Color::clear());
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Without limits the content stays where the wheel puts it, so the distance can be compared
    // exactly: two steps of 40 units make 80.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    RectTransform* content = uitest::UIWorld::MakeRect("Cards", view->transform(), {0, 0}, {600, 3000});
    scroll->content = content;
    const float startY = content->anchoredPosition().y;
    fixture.Run("at 0 scroll 540 960 -2\nat +0.1 scroll 540 100 -5\n");
    fixture.ui.world.Step(3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, startY + 80.0f)
        << "two steps down; the second was elsewhere";
    EXPECT_EQ(fixture.runner->exitCode(), 0);
}

TEST(InputScriptRunner, RefusesAClickItCannotMakeAndEndsTheRun) {
    struct Case {
        const char* target;
        const char* says;
    };
    // A button that was found is reported by its full path even when the script gave only its
    // name; one that was not found is quoted as written. A path must be complete, so leaving out
    // "Home" matches nothing. An ambiguous name lists the candidates with the indexes that would
    // tell them apart.
    const Case cases[] = {
        {"UnderBtn", "click 'Canvas/Menu/Home/UnderBtn': covered by 'Canvas/Menu/Home/Cover'"},
        {"OffBtn", "click 'Canvas/Menu/Home/OffBtn': the button is not interactable"},
        {"Hidden", "click 'Hidden': no active button has that path or name"},
        {"Canvas/Menu/PlayBtn", "no active button has that path or name"},
        {"Item", "2 buttons have that name (Canvas/Menu/Home/Row/Item[0], Canvas/Menu/Home/Row/Item[1])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        HomeScreen fixture;
        // The refusal is logged as an error, so the test world is told to expect it.
        fixture.ui.world.AllowError("Input script: line 2");
        fixture.Run(std::string("at 0 click PlayBtn\nat +0.1 click ") + c.target +
                    "\nat +0.1 click PlayBtn\n");
        fixture.ui.world.Step(5);
        EXPECT_EQ(fixture.runner->exitCode(), 3);
        EXPECT_NE(fixture.runner->failure().find("line 2: "), std::string::npos) << fixture.runner->failure();
        EXPECT_NE(fixture.runner->failure().find(c.says), std::string::npos) << fixture.runner->failure();
        EXPECT_NE(fixture.runner->failure().find("screens showing: Home"), std::string::npos);
        EXPECT_EQ(fixture.ui.world.log().Count(LogLevel::Error, c.says), 1);
        // Nothing is pressed for it, and the script stops there.
        EXPECT_EQ(fixture.clicks, "PlayBtn;");
        EXPECT_TRUE(PlayerLoop::isQuitRequested());
    }
}

// Records the unscaled time of every frame in which a key went down.
class KeyTimes : public Behaviour {
public:
    void Update() override {
        for (KeyCode key : {KeyCode::Z, KeyCode::M, KeyCode::Escape}) {
            if (Input::GetKeyDown(key)) {
                downs.push_back({key, Time::unscaledTime()});
            }
        }
    }
    std::vector<std::pair<KeyCode, float>> downs;
};

TEST(InputScriptRunner, RunsTimedActionsAtTheirAbsoluteAndRelativeTimes) {
    // The script needs a little over 2 seconds, more than the 120 frames Run allows by default at
    // 60 frames a second, hence the limit of 300.
    HomeScreen fixture;
    // Must exist before the script runs, or it would miss the first key.
    auto* keys = GameObject::Create("Keys")->AddComponent<KeyTimes>();
    // The Escape comes after its absolute time has passed, so it follows at once.
    fixture.Run("at 0.5 key Z\nat +0.5 key M # after Z\nat 0.2 key Escape\nat +1 quit\n", 300);
    ASSERT_EQ(keys->downs.size(), 3u);
    const float frameSec = 1.0f / 60.0f;
    // A key pressed after a frame is read by the next one; each press is held a frame.
    EXPECT_EQ(keys->downs[0].first, KeyCode::Z);
    // The press may come up to a frame after its due time and is read one frame later, so the
    // tolerance is about one frame around that.
    EXPECT_NEAR(keys->downs[0].second, 0.5f + frameSec, frameSec * 1.01f);
    EXPECT_EQ(keys->downs[1].first, KeyCode::M);
    EXPECT_NEAR(keys->downs[1].second, 1.0f + 2 * frameSec, frameSec * 1.01f);
    EXPECT_EQ(keys->downs[2].first, KeyCode::Escape);
    // Two frames pass between the keys because M is held for one before Escape goes down, and
    // Escape is read in the one after.
    EXPECT_NEAR(keys->downs[2].second, keys->downs[1].second + 2 * frameSec, frameSec * 0.01f);
    EXPECT_TRUE(PlayerLoop::isQuitRequested());
    EXPECT_EQ(fixture.runner->exitCode(), 0);
    // The quit counts its second from the Escape as it really happened, not from the 0.2 written
    // in the script.
    EXPECT_NEAR(Time::unscaledTime(), keys->downs[2].second + 1.0f, 3 * frameSec);
}

// Records each application pause notice with its unscaled time.
class PauseNotices : public Behaviour {
public:
    void OnApplicationPause(bool pauseStatus) override {
        notices.push_back({pauseStatus, Time::unscaledTime()});
    }
    std::vector<std::pair<bool, float>> notices;
};

TEST(InputScriptRunner, SendsTheGameToTheBackgroundAndBringsItBack) {
    // The script lasts 3.5 seconds, about 210 frames, so it also needs more than the default
    // limit.
    HomeScreen fixture;
    auto* pauses = GameObject::Create("Pauses")->AddComponent<PauseNotices>();
    // A second background while away is no new notice.
    fixture.Run("at 0.5 background\nat +0.5 background\nat +2 foreground\nat +0.5 quit\n", 400);
    ASSERT_EQ(pauses->notices.size(), 2u);
    EXPECT_TRUE(pauses->notices[0].first);
    EXPECT_NEAR(pauses->notices[0].second, 0.5f, 2.0f / 60.0f);
    EXPECT_FALSE(pauses->notices[1].first);
    // The return is due at 0.5 + 0.5 + 2 = 3 seconds. The second background sends no notice but
    // still counts as the action that the next relative time starts from.
    EXPECT_NEAR(pauses->notices[1].second, 3.0f, 3.0f / 60.0f);
    EXPECT_FALSE(PlayerLoop::isApplicationPaused());
    EXPECT_EQ(fixture.runner->exitCode(), 0);
}

TEST(InputScriptRunner, WaitsForAScreenUntilItShows) {
    HomeScreen fixture;
    // Only the reported list of screens changes. The button is active all along, so a click before
    // the screen shows would succeed and be counted.
    fixture.isHomeShowing = false;
    ScriptParseResult parsed = ParseInputScript("wait Home 2\nat +0 click PlayBtn\n");
    ASSERT_EQ(parsed.error, "");
    // Run would step until the script had finished and leave no chance to show the screen halfway,
    // so the runner is made here.
    fixture.runner = std::make_unique<InputScriptRunner>(std::move(parsed.actions));
    // 1.5 seconds stays below the time-out of 2, so the wait is still open when the screen
    // appears.
    fixture.ui.world.StepSeconds(1.5);
    EXPECT_EQ(fixture.clicks, "");
    fixture.isHomeShowing = true;
    fixture.ui.world.Step(5);
    EXPECT_EQ(fixture.clicks, "PlayBtn;");
    EXPECT_EQ(fixture.runner->exitCode(), 0);
}

TEST(InputScriptRunner, AWaitThatTimesOutSaysWhatIsShowingAndEndsTheRun) {
    HomeScreen fixture;
    fixture.isHomeShowing = false;
    fixture.ui.world.AllowError("wait Home");
    fixture.Run("wait Home 0.5\nat +0 click PlayBtn\n");
    EXPECT_EQ(fixture.runner->exitCode(), 3);
    // Compared as a whole, since this message is all that tells the user where the script stopped
    // and what was on show instead.
    EXPECT_EQ(fixture.runner->failure(),
              "Input script: line 1: wait Home: not showing after 0.5 s; screens showing: nothing");
    EXPECT_NEAR(Time::unscaledTime(), 0.5f, 2.0f / 60.0f);
    EXPECT_EQ(fixture.clicks, "");
    EXPECT_TRUE(PlayerLoop::isQuitRequested());
}

TEST(InputScriptRunner, WaitsForALogLineWrittenAfterThePreviousAction) {
    HomeScreen fixture;
    ScriptParseResult parsed =
        ParseInputScript("at 0.5 key Z\nwait-log \"Level: ready\" 3\nat +0 click PlayBtn\n");
    ASSERT_EQ(parsed.error, "");
    fixture.runner = std::make_unique<InputScriptRunner>(std::move(parsed.actions));
    // The wait begins only after the key at 0.5 seconds. The line logged at 0.2 contains the
    // awaited text but comes too early, so at 1.0 there is still no click. The next matching line
    // ends the wait well within its 3 seconds.
    fixture.ui.world.StepSeconds(0.2);
    Debug::Log("Level: ready before the key");
    fixture.ui.world.StepSeconds(0.8);
    EXPECT_EQ(fixture.clicks, "");
    Debug::Log("Level: ready at last");
    fixture.ui.world.Step(5);
    EXPECT_EQ(fixture.clicks, "PlayBtn;");
}

TEST(InputScriptRunner, AWaitForALogLineThatNeverComesEndsTheRun) {
    HomeScreen fixture;
    fixture.ui.world.AllowError("wait-log");
    // Without quotes the final 1 is the time-out, so the text waited for is just "clicked".
    fixture.Run("at 0 click PlayBtn\nwait-log clicked 1\n");
    EXPECT_EQ(fixture.runner->exitCode(), 3);
    EXPECT_NE(fixture.runner->failure().find("line 2: wait-log 'clicked': no such line written after 1 s"),
              std::string::npos)
        << fixture.runner->failure();
}

TEST(InputScriptRunner, AFileThatCannotBeWrittenEndsTheRunWithOne) {
    struct Case {
        const char* action;
        const char* says;
    };
    // No window is open, and a folder cannot be made under a file.
    const Case cases[] = {
        {"screenshot shot.png", "screenshot 'shot.png' could not be saved"},
        {"dump-ui {data}/taken/ui.json", "dump-ui '{data}/taken/ui.json' could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        HomeScreen fixture;
        fixture.ui.world.AllowError("");
        const std::string data = fixture.ui.world.dataPath();
        // A regular file takes the name that the dump would need for its folder.
        std::ofstream(data + "/taken") << "a file";
        // The data folder is known only once the fixture exists, so the table holds a
        // six-character placeholder that is filled in here, in both the action and the expected
        // message.
        auto withData = [&](std::string text) {
            if (const std::size_t at = text.find("{data}"); at != std::string::npos) {
                text.replace(at, 6, data);
            }
            return text;
        };
        fixture.Run("at 0 " + withData(c.action) + "\nat +0 click PlayBtn\n");
        EXPECT_EQ(fixture.runner->exitCode(), 1);
        EXPECT_NE(fixture.runner->failure().find(withData(c.says)), std::string::npos)
            << fixture.runner->failure();
        // The click after the failed write must not run.
        EXPECT_EQ(fixture.clicks, "");
    }
}

} // namespace
} // namespace engine
