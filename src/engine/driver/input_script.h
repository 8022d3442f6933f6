#pragma once

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A script that drives a run from outside, one action a line:
//
//     # comment (a '#' starting a word starts a comment)
//     at 2.5 tap 540 1700      press and release at a point of the reference canvas
//     at +1 key Escape         press and release a key
//     at +0.5 click PauseBtn   press and release the centre of that button
//     at +0 scroll 540 1200 -5 turn the mouse wheel at a point (negative: down a list)
//     at +0 screenshot shot.png
//     at +0 dump-ui ui.json
//     wait GamePlayMenu 5      until that screen shows (default 10 s)
//     wait-log "Paused" 3      until a log line containing the text is written
//     at +1 background        leave for another application
//     at +5 foreground        and come back
//     at +1 quit
//
// Times are seconds of unscaled time since the run started, or, with a '+',
// since the previous action was done. Points are in the 1080x1920 reference
// canvas, x from the left and y from the top, whatever the window's size.
struct ScriptAction {
    enum class Kind { Timed, WaitScreen, WaitLog };
    // What a timed action takes after its word.
    enum class Argument { None, Point, Key, Text, PointAndSteps };

    int line = 0;
    Kind kind = Kind::Timed;
    std::string verb; // a timed action's word: "tap", "key", "click", ...
    double atSec = 0.0;
    bool isRelative = false;
    Vector2 point;                       // Point, PointAndSteps: reference-canvas units
    float steps = 0.0f;                  // PointAndSteps: wheel steps, positive away from the player
    KeyCode key = KeyCode::None;         // Key
    std::string text;                    // Text (a path or name), or what a wait looks for
    double timeoutSec = kDefaultWaitSec; // waits

    static constexpr double kDefaultWaitSec = 10.0;
};

// The words a timed action may take, and what follows each.
struct TimedVerb {
    std::string_view word;
    ScriptAction::Argument argument;
};
const std::vector<TimedVerb>& TimedVerbs();

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

struct ScriptParseResult {
    std::vector<ScriptAction> actions;
    // Empty when every line parsed; otherwise what is wrong and where, e.g.
    // "line 3: 'at' needs a time, got 'soon'".
    std::string error;
    int errorLine = 0;
};

ScriptParseResult ParseInputScript(std::string_view text);
// Reads and parses the file; a file that cannot be read is an error on line 0.
ScriptParseResult ReadInputScript(const std::string& path);

} // namespace engine
