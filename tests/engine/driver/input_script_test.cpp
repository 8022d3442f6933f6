/*
 * Checks how script text becomes a list of actions, and which message each malformed line gives. A
 * good script yields its actions in order, each with its line number, time and arguments. A script
 * with an error yields the message and the line number, and no actions at all. Reading from a file
 * that cannot be opened reports through the same result type.
 */
#include "engine/driver/input_script.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(InputScript, ParsesEveryActionWithItsArguments) {
    // The text mixes the awkward forms: comments, a blank line, a leading tab, a path with a space
    // in it, and a '#' inside a file name, which stays part of the name because no space comes
    // before it.
    const ScriptParseResult parsed = ParseInputScript("# a whole flow\n"
                                                      "\n"
                                                      "at 1.5 tap 540 1700\n"
                                                      "at +0.25 key Escape   # back\n"
                                                      "at +0 key 7\n"
                                                      "at 3 click Canvas/Menu/Home Menu/PlayBtn\n"
                                                      "wait HomeMenu\n"
                                                      "wait RevivePopup 2.5\n"
                                                      "wait-log Scene GamePlay is loading\n"
                                                      "wait-log Timescale : 1 4\n"
                                                      "wait-log \"frames 120\" 3\n"
                                                      "at +1 screenshot out/shot#1.png\n"
                                                      "at +0 dump-ui ui.json\n"
                                                      "at +0 scroll 540 900 -2.5\n"
                                                      "\tat 9 quit\n");
    ASSERT_EQ(parsed.error, "");
    // Must stop the test when it fails, since the loop and the checks below index the list
    // directly.
    ASSERT_EQ(parsed.actions.size(), 13u);
    using Kind = ScriptAction::Kind;
    struct Expected {
        int line;
        Kind kind;
        const char* verb;
        double atSec;
        bool isRelative;
        const char* text;
        double timeoutSec;
    };
    const Expected expected[] = {
        {3, Kind::Timed, "tap", 1.5, false, "", 10},
        {4, Kind::Timed, "key", 0.25, true, "", 10},
        {5, Kind::Timed, "key", 0, true, "", 10},
        {6, Kind::Timed, "click", 3, false, "Canvas/Menu/Home Menu/PlayBtn", 10},
        {7, Kind::WaitScreen, "", 0, false, "HomeMenu", 10},
        {8, Kind::WaitScreen, "", 0, false, "RevivePopup", 2.5},
        {9, Kind::WaitLog, "", 0, false, "Scene GamePlay is loading", 10},
        {10, Kind::WaitLog, "", 0, false, "Timescale : 1", 4},
        {11, Kind::WaitLog, "", 0, false, "frames 120", 3},
        {12, Kind::Timed, "screenshot", 1, true, "out/shot#1.png", 10},
        {13, Kind::Timed, "dump-ui", 0, true, "ui.json", 10},
        {14, Kind::Timed, "scroll", 0, true, "", 10},
        {15, Kind::Timed, "quit", 9, false, "", 10},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].line);
        const ScriptAction& action = parsed.actions[i];
        EXPECT_EQ(action.line, expected[i].line);
        EXPECT_EQ(action.kind, expected[i].kind);
        EXPECT_EQ(action.verb, expected[i].verb);
        EXPECT_DOUBLE_EQ(action.atSec, expected[i].atSec);
        EXPECT_EQ(action.isRelative, expected[i].isRelative);
        EXPECT_EQ(action.text, expected[i].text);
        EXPECT_DOUBLE_EQ(action.timeoutSec, expected[i].timeoutSec);
    }
    // Checks the fields that only some verbs fill in. Index 11 is the scroll, which has both a
    // point and a signed number of steps.
    EXPECT_EQ(parsed.actions[0].point, Vector2(540, 1700));
    EXPECT_EQ(parsed.actions[1].key, KeyCode::Escape);
    // A bare digit names the key in the number row.
    EXPECT_EQ(parsed.actions[2].key, KeyCode::Alpha7);
    EXPECT_EQ(parsed.actions[11].point, Vector2(540, 900));
    EXPECT_FLOAT_EQ(parsed.actions[11].steps, -2.5f);
}

TEST(InputScript, RefusesAMalformedLineNamingIt) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Covers each way a line can go wrong. 1e999 is too large for a double, "+-1" would be a
    // negative offset, and 1081 is one past the right edge of the 1080-wide reference space. A
    // time-out of 0 is refused as well as a negative one. A comment after "click" does not count
    // as its path.
    const Case cases[] = {
        {"tap 1 2", "expected 'at', 'wait' or 'wait-log'"},
        {"at", "expected 'at TIME ACTION"},
        {"at 2", "expected 'at TIME ACTION"},
        {"at soon tap 1 2", "needs a time"},
        {"at -1 quit", "needs a time"},
        {"at +-1 quit", "needs a time"},
        {"at 1e999 quit", "needs a time"},
        {"at 1 jump", "unknown action 'jump'"},
        {"at 1 tap 10", "needs X Y"},
        {"at 1 tap 10 20 30", "needs X Y"},
        {"at 1 tap ten 20", "needs X in 0..1080"},
        {"at 1 tap 1081 20", "needs X in 0..1080"},
        {"at 1 tap 10 -5", "needs X in 0..1080"},
        {"at 1 scroll 540 900", "needs X Y STEPS"},
        {"at 1 scroll 540 900 lots", "needs a number of steps"},
        {"at 1 scroll 540 2000 -3", "needs X in 0..1080"},
        {"at 1 key", "needs one key name"},
        {"at 1 key Escape Z", "needs one key name"},
        {"at 1 key Hyper", "unknown key 'Hyper'"},
        {"at 1 click", "needs a path"},
        {"at 1 click # only a comment", "needs a path"},
        {"at 1 screenshot", "needs a path"},
        {"at 1 dump-ui", "needs a path"},
        {"at 1 quit now", "takes nothing after it"},
        {"wait", "expected 'wait SCREEN [TIMEOUT]'"},
        {"wait HomeMenu 5 6", "expected 'wait SCREEN [TIMEOUT]'"},
        {"wait HomeMenu 0", "positive number"},
        {"wait HomeMenu later", "positive number"},
        {"wait-log", "expected 'wait-log TEXT"},
        {"wait-log \"unclosed", "unclosed or empty"},
        {"wait-log \"\" 2", "unclosed or empty"},
        {"wait-log \"text\" 2 3", "one time-out"},
        {"wait-log \"text\" -2", "positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParseResult parsed =
            ParseInputScript(std::string("# first\nat 0 quit\n") + c.line + "\n");
        EXPECT_EQ(parsed.errorLine, 3);
        EXPECT_NE(parsed.error.find("line 3: "), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
        EXPECT_TRUE(parsed.actions.empty());
    }
}

TEST(InputScript, AnUnreadableFileIsAnError) {
    // The error has to carry the path, since there is no script line to point at.
    const ScriptParseResult parsed = ReadInputScript("/no/such/folder/script.txt");
    EXPECT_NE(parsed.error.find("/no/such/folder/script.txt"), std::string::npos);
    EXPECT_TRUE(parsed.actions.empty());
}

} // namespace
} // namespace engine
