/*
 * Plays a list of parsed script actions from one end-of-frame system. Each Tick first lets go of
 * what the last action pressed, then runs actions in order until one has to wait, presses
 * something, fails or quits. A timed action is a function found by its word in one table, and the
 * ActionResult it returns tells Tick whether to fail, to quit or to keep a release for the next
 * step. Waits are handled in State, which also collects log lines through a sink that other
 * threads may call, so those lines sit behind a mutex.
 */
#include "engine/driver/script_runner.h"

#include "engine/core/log.h"
#include "engine/driver/ui_dump.h"
#include "engine/input/input.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/render/frame_capture.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/window/screen.h"

#include <fmt/format.h>

#include <functional>
#include <mutex>

namespace engine {
namespace {

// The finger the script presses with: far from the numbers a real touch
// screen hands out.
constexpr std::int64_t kScriptFinger = 0x5C121;

// What an action asks of the runner once it has run.
struct ActionResult {
    int exitCode = 0;    // non-zero: the run fails with it
    std::string failure; // the line saying why
    bool isQuit = false; // end the run with success
    // Run at the next step: the release of what was pressed.
    std::function<void()> release;
};

// The text names no script line; Tick puts that in front before logging. The codes used here: 1
// for output that could not be saved, 2 for an unknown action word, 3 for a script that does not
// match what the UI shows.
ActionResult Fail(int exitCode, std::string failure) {
    ActionResult result;
    result.exitCode = exitCode;
    result.failure = std::move(failure);
    return result;
}

// Joins with ", ", so "a" and "b" give "a, b". An empty list reads "nothing", which keeps the
// failure lines readable.
std::string Listed(const std::vector<std::string>& items) {
    if (items.empty()) {
        return "nothing";
    }
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

std::string ShowingNow() {
    return "screens showing: " + Listed(UiInspector::ShowingScreens());
}

// Queues just the finger-down. The finger-up goes back as the release that Tick runs at its next
// step, with the point captured by value so that it lifts where it pressed even if the button has
// moved since.
ActionResult Press(Vector2 screenPoint) {
    Input::InjectFingerDown(kScriptFinger, screenPoint);
    ActionResult result;
    result.release = [screenPoint] { Input::InjectFingerUp(kScriptFinger, screenPoint); };
    return result;
}

ActionResult Tap(const ScriptAction& action) {
    return Press(UiInspector::ToScreen(action.point));
}

// The mouse goes first, since the queue is applied in order: the pointer is already over the point
// when the scroll counts. Nothing is held down, so there is no release.
ActionResult Scroll(const ScriptAction& action) {
    Input::InjectMouseMove(UiInspector::ToScreen(action.point));
    Input::InjectScroll({0.0f, action.steps});
    return {};
}

// Down and up must reach Input in different updates. Queued together they would be applied in one
// go, and GetKey would read false for the whole press.
ActionResult Key(const ScriptAction& action) {
    const KeyCode key = action.key;
    Input::InjectKeyDown(key);
    ActionResult result;
    result.release = [key] { Input::InjectKeyUp(key); };
    return result;
}

// Disabled or inactive behaviours do not count, since they would not take the press.
bool HasPressHandler(const GameObject& object) {
    for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        if (behaviour->isActiveAndEnabled() && (dynamic_cast<IPointerClickHandler*>(behaviour) ||
                                                dynamic_cast<IPointerDownHandler*>(behaviour))) {
            return true;
        }
    }
    return false;
}

// The object that would take a press at the button's centre instead of it,
// or null when the button itself would.
const GameObject* CoverAt(const GameObject& button, Vector2 screenPoint, bool* isNothingHit) {
    // The ray often hits a child such as the button's label, so the walk climbs from the hit.
    // Label under button: the label has no handler, its parent is the button, the result is null.
    // Icon under a clickable toggle under the button: the toggle is met first and is the cover.
    const GameObject* hit = EventSystem::RaycastTopmost(screenPoint);
    *isNothingHit = hit == nullptr;
    for (const GameObject* at = hit; at; at = at->parentObject()) {
        // Tested before the handler check: the button may carry a press handler itself and would
        // then be reported as its own cover.
        if (at == &button) {
            return nullptr;
        }
        if (HasPressHandler(*at)) {
            return at;
        }
    }
    // Neither the button nor a handler was met, so the hit object itself blocks the press. It is
    // null when the ray hit nothing, which the caller tells from a clear button by isNothingHit.
    return hit;
}

// Narrows the text down to one button, then checks that it is interactable, on the screen and
// uncovered before pressing its centre. Any failed check returns code 3 before input is queued.
ActionResult Click(const ScriptAction& action) {
    // Layout has to be current before rects are read and the ray is cast below.
    Canvas::ForceUpdateCanvases();
    const std::string& wanted = action.text;
    std::vector<Button*> byPath;
    std::vector<Button*> byName;
    std::vector<std::string> buttonsShowing;
    for (Button* button : FindObjectsOfType<Button>()) {
        const std::string path = UiInspector::PathOf(*button->gameObject());
        // Listed whether it matches or not, so that a failed click can say what there was to
        // press.
        buttonsShowing.push_back(path);
        if (path == wanted) {
            byPath.push_back(button);
        } else if (button->gameObject()->name == wanted) {
            byName.push_back(button);
        }
    }
    // A path match beats name matches. For "Play", a root object called Play has exactly that path
    // and wins over "Menu/Play", which matches by name alone.
    const std::vector<Button*>& found = byPath.empty() ? byName : byPath;
    if (found.empty()) {
        return Fail(3, fmt::format("click '{}': no active button has that path or name; {}; buttons: {}",
                                   wanted, ShowingNow(), Listed(buttonsShowing)));
    }
    if (found.size() > 1) {
        std::vector<std::string> paths;
        for (Button* button : found) {
            paths.push_back(UiInspector::PathOf(*button->gameObject()));
        }
        return Fail(3, fmt::format("click '{}': {} buttons have that name ({}); give the path; {}", wanted,
                                   found.size(), Listed(paths), ShowingNow()));
    }
    const GameObject& target = *found.front()->gameObject();
    const std::string path = UiInspector::PathOf(target);
    if (!found.front()->IsInteractable()) {
        return Fail(3, fmt::format("click '{}': the button is not interactable; not pressed; {}", path,
                                   ShowingNow()));
    }
    // In screen pixels with y up, the space that the screen rect, the raycast and the injected
    // finger share.
    const Vector2 centre = UiInspector::ScreenRectOf(target).center();
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (!screen.Contains(centre)) {
        return Fail(3, fmt::format("click '{}': its centre is off the screen; not pressed", path));
    }
    bool isNothingHit = false;
    if (const GameObject* cover = CoverAt(target, centre, &isNothingHit)) {
        return Fail(3, fmt::format("click '{}': covered by '{}' at its centre; not pressed; {}", path,
                                   UiInspector::PathOf(*cover), ShowingNow()));
    }
    // Has a meaning only once CoverAt has returned null: null with nothing hit is a miss, null
    // with a hit is a clear button.
    if (isNothingHit) {
        return Fail(3, fmt::format("click '{}': nothing takes a press at its centre; not pressed", path));
    }
    Debug::Log(fmt::format("Input script: line {}: clicking '{}'", action.line, path));
    return Press(centre);
}

ActionResult Screenshot(const ScriptAction& action) {
    if (!CaptureFrame(action.text)) {
        return Fail(1, fmt::format("screenshot '{}' could not be saved", action.text));
    }
    return {};
}

ActionResult DumpUi(const ScriptAction& action) {
    // WriteDump has already logged the cause; this failure adds which script line asked for it.
    if (!UiInspector::WriteDump(action.text)) {
        return Fail(1, fmt::format("dump-ui '{}' could not be written", action.text));
    }
    return {};
}

// Leaving for another application and coming back, as the window's focus
// and minimise notices do in a desktop run.
ActionResult Background(const ScriptAction& action) {
    Debug::Log(fmt::format("Input script: line {}: the game goes to the background", action.line));
    PlayerLoop::SetApplicationPaused(true);
    // No release is returned, so the pause outlasts this step and the script goes on to its next
    // action.
    return {};
}

ActionResult Foreground(const ScriptAction& action) {
    Debug::Log(fmt::format("Input script: line {}: the game comes back to the foreground", action.line));
    PlayerLoop::SetApplicationPaused(false);
    return {};
}

ActionResult Quit(const ScriptAction&) {
    ActionResult result;
    result.isQuit = true;
    return result;
}

// The timed actions: a word, what follows it, and what it does. A new action
// is one row here.
struct TimedAction {
    // The word and the kind of argument it takes, which TimedVerbs() hands out without the
    // function.
    TimedVerb verb;
    ActionResult (*run)(const ScriptAction&);
};

// Words must differ: Tick's search runs through the whole table, so of two rows with one word the
// later would be used.
const TimedAction kTimedActions[] = {
    {{"tap", ScriptAction::Argument::Point}, Tap},
    {{"key", ScriptAction::Argument::Key}, Key},
    {{"click", ScriptAction::Argument::Text}, Click},
    {{"scroll", ScriptAction::Argument::PointAndSteps}, Scroll},
    {{"screenshot", ScriptAction::Argument::Text}, Screenshot},
    {{"dump-ui", ScriptAction::Argument::Text}, DumpUi},
    {{"background", ScriptAction::Argument::None}, Background},
    {{"foreground", ScriptAction::Argument::None}, Foreground},
    {{"quit", ScriptAction::Argument::None}, Quit},
};

// The g format drops trailing zeros: 5.0 gives "5 s", 0.5 gives "0.5 s".
std::string FormatSeconds(double seconds) {
    return fmt::format("{:g} s", seconds);
}

} // namespace

// Copied from the action table on first use, so whoever reads the words sees the same set that
// Tick can run. The reference stays valid between calls.
const std::vector<TimedVerb>& TimedVerbs() {
    static const std::vector<TimedVerb> verbs = [] {
        std::vector<TimedVerb> list;
        for (const TimedAction& action : kTimedActions) {
            list.push_back(action.verb);
        }
        return list;
    }();
    return verbs;
}

// Where the run stands. The log sink holds a plain pointer to this, so it must outlive the sink.
// logLines is shared with logging threads and needs logMutex.
struct InputScriptRunner::State {
    std::vector<ScriptAction> actions;
    // Index of the action to run next; equal to the list's size once all are done.
    std::size_t next = 0;
    // Base for relative times. It is 0 until an action is done, so a relative first action counts
    // from the clock's zero.
    double lastDoneSec = 0.0;
    // When the current wait began; negative while it has not.
    double waitStartSec = -1.0;
    std::function<void()> release;
    int exitCode = 0;
    std::string failure;
    bool isFinished = false;
    int systemId = -1;
    int sinkId = -1;

    // Log lines from every thread; a wait-log reads those written since the
    // action before it was done.
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::size_t logMark = 0;

    // Closes the current action: the next relative time, wait and log search all start from here.
    // With 12 lines logged so far the mark becomes 12, and a following wait-log looks from
    // logLines[12] on.
    void Done(double nowSec) {
        ++next;
        lastDoneSec = nowSec;
        waitStartSec = -1.0;
        std::lock_guard lock(logMutex);
        logMark = logLines.size();
    }

    // Ends the run and asks the loop to quit; actions left over are not run. Call it without
    // holding logMutex, because the error it logs can come back into the sink, which takes that
    // lock.
    void End(int code, std::string line) {
        isFinished = true;
        exitCode = code;
        if (!line.empty()) {
            failure = std::move(line);
            Debug::LogError(failure);
        }
        PlayerLoop::Quit();
    }

    // Finds text anywhere inside a line. It starts at the mark on each call, so a line written
    // before the wait began, but after the previous action, still counts.
    bool HasLogLine(const std::string& text) {
        std::lock_guard lock(logMutex);
        for (std::size_t i = logMark; i < logLines.size(); ++i) {
            if (logLines[i].find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // false: the wait goes on.
    bool RunWait(const ScriptAction& action, double nowSec) {
        // The timeout runs from the first step that reaches the wait, not from the end of the
        // action before it.
        if (waitStartSec < 0.0) {
            waitStartSec = nowSec;
        }
        // A screen must match by its whole name; a log line need only contain the text.
        const bool isMet = action.kind == ScriptAction::Kind::WaitScreen
                               ? [&] {
                                     for (const std::string& name : UiInspector::ShowingScreens()) {
                                         if (name == action.text) {
                                             return true;
                                         }
                                     }
                                     return false;
                                 }()
                               : HasLogLine(action.text);
        // Looked at before the timeout, so a wait met on its last step passes and a zero timeout
        // still gets one look.
        if (isMet) {
            Done(nowSec);
            return true;
        }
        // The tiny margin absorbs floating-point error. Begun at 2.0 with a timeout of 5, the wait
        // goes on at 6.9 and fails at 7.0.
        if (nowSec - waitStartSec + 1e-9 < action.timeoutSec) {
            return false;
        }
        const std::string looked = action.kind == ScriptAction::Kind::WaitScreen
                                       ? fmt::format("wait {}: not showing", action.text)
                                       : fmt::format("wait-log '{}': no such line written", action.text);
        End(3, fmt::format("Input script: line {}: {} after {}; {}", action.line, looked,
                           FormatSeconds(action.timeoutSec), ShowingNow()));
        // The same answer as "still waiting": Tick returns either way, and isFinished stops the
        // later steps.
        return false;
    }
};

// The two callbacks hold plain pointers, one to State and one to this runner. Log lines written
// before the sink is added cannot satisfy a wait.
InputScriptRunner::InputScriptRunner(std::vector<ScriptAction> actions) : state(std::make_unique<State>()) {
    state->actions = std::move(actions);
    State* shared = state.get();
    state->sinkId = logging::AddSink([shared](const LogEntry& entry) {
        std::lock_guard lock(shared->logMutex);
        shared->logLines.push_back(entry.message);
    });
    state->systemId = PlayerLoop::AddSystem(LoopPhase::EndOfFrame, "InputScript", [this] { Tick(); });
}

// Both callbacks are removed before the state member is destroyed, which happens after this body.
InputScriptRunner::~InputScriptRunner() {
    PlayerLoop::RemoveSystem(state->systemId);
    logging::RemoveSink(state->sinkId);
}

int InputScriptRunner::exitCode() const {
    return state->exitCode;
}

bool InputScriptRunner::isFinished() const {
    return state->isFinished;
}

const std::string& InputScriptRunner::failure() const {
    return state->failure;
}

void InputScriptRunner::Tick() {
    State& s = *state;
    if (s.release) {
        std::function<void()> release = std::move(s.release);
        // A moved-from std::function has no defined content, so it is cleared by hand; otherwise
        // the next Tick might release again.
        s.release = nullptr;
        release();
        // A press is held for one frame; the next action comes a frame later.
        return;
    }
    if (s.isFinished) {
        return;
    }
    // Read once: the actions that run in this step share one time, and several that are due can
    // run together.
    const double nowSec = Time::unscaledTimeAsDouble();
    while (s.next < s.actions.size()) {
        const ScriptAction& action = s.actions[s.next];
        if (action.kind != ScriptAction::Kind::Timed) {
            if (!s.RunWait(action, nowSec)) {
                return;
            }
            continue;
        }
        // With the last action done at 4.2, a relative 0.5 is due at 4.7 and an absolute 0.5 is
        // long due and runs at once. Relative times follow the moment an action really ran, so a
        // delay moves the rest along.
        const double dueSec = action.isRelative ? s.lastDoneSec + action.atSec : action.atSec;
        if (nowSec + 1e-9 < dueSec) {
            return;
        }
        const TimedAction* timed = nullptr;
        for (const TimedAction& candidate : kTimedActions) {
            if (candidate.verb.word == action.verb) {
                timed = &candidate;
            }
        }
        ActionResult result =
            timed ? timed->run(action) : Fail(2, fmt::format("unknown action '{}'", action.verb));
        if (result.exitCode != 0) {
            s.End(result.exitCode, fmt::format("Input script: line {}: {}", action.line, result.failure));
            return;
        }
        // Comes before the release is stored, so a relative time after a press counts from the
        // press and not from the lift.
        s.Done(nowSec);
        if (result.isQuit) {
            Debug::Log(fmt::format("Input script: line {}: quit", action.line));
            s.End(0, {});
            return;
        }
        if (result.release) {
            // Pressed in this step, released in the next, and the following action looked at in
            // the one after.
            s.release = std::move(result.release);
            return;
        }
    }
    // The list is used up. After a final press this is reached two steps later. The exit code
    // stays 0 and the loop is not told to quit.
    s.isFinished = true;
}

} // namespace engine
