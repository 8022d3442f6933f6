/*
 * Turns window events and injected events into input state that holds still for a frame.
 * HandleEvent and the Inject calls just append to one queue; Update, run in PreUpdate, clears the
 * one-frame flags, applies the queue in order and then works out the mouse delta and the smoothed
 * axes. The getters read the result from a single shared InputState. A touch that begins and lifts
 * within one batch is spread over two frames, so that the game sees both phases. Install hooks all
 * this into the window, the loop and the reset.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/time/time.h"
#include "engine/window/screen.h"
#include "engine/window/window.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>

namespace engine {

namespace {

enum class EventKind {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    Scroll,
    FingerDown,
    FingerMove,
    FingerUp
};

// One record serves all kinds; fields that a kind does not use keep their defaults.
struct QueuedEvent {
    EventKind kind = EventKind::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;
    // Screen pixels with y up, except for Scroll, where it carries the wheel's delta.
    Vector2 position;
    std::int64_t pointer = 0;
    // Mouse events that SDL synthesises from a finger: they drive the mouse
    // buttons but make no touch of their own.
    bool isFromFinger = false;
};

QueuedEvent MakeEvent(EventKind kind, KeyCode key = KeyCode::None) {
    QueuedEvent event;
    event.kind = kind;
    event.key = key;
    return event;
}

// The mouse's touch, keyed apart from every finger handle.
constexpr std::int64_t kMousePointer = std::numeric_limits<std::int64_t>::min();
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtons = 3;

struct InputState {
    // held lasts from press to release; down and up are true for the one frame in which the change
    // was applied.
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    std::array<bool, kMouseButtons> mouseHeld{};
    std::array<bool, kMouseButtons> mouseDown{};
    std::array<bool, kMouseButtons> mouseUp{};
    Vector2 mouse;
    Vector2 scroll;
    std::vector<Touch> touches;
    // Holds the source of the touch at the same index, so both lists must be added to and erased
    // from together.
    std::vector<std::int64_t> touchPointers; // parallel to touches
    // Events waiting for the next Update, including those that the last one held back.
    std::vector<QueuedEvent> queue;
    // Where the mouse stood at the end of the last Update; the base for mouseDelta.
    Vector2 previousMouse;
    Vector2 mouseDelta;
    float horizontal = 0.0f; // smoothed axes
    float vertical = 0.0f;
    // Names already reported, so a bad axis read each frame logs one error and not thousands.
    std::set<std::string> unknownAxes;
    bool isInstalled = false;
};

InputState& State() {
    static InputState state;
    return state;
}

// Zero, negative values and anything from Count up give -1, so a result of 0 or more can index the
// key arrays directly.
int KeyIndex(KeyCode key) {
    const int index = static_cast<int>(key);
    return index > 0 && index < kKeyCount ? index : -1;
}

// SDL numbers buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int ButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Window points to screen pixels, y flipped to grow upwards.
Vector2 FromWindowPoint(int x, int y) {
    float scaleX = 1.0f, scaleY = 1.0f;
    if (Window* window = Window::main(); window && window->sdlWindow()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdlWindow(), &w, &h);
        // Window points and pixels differ on dense displays. With a window of 800 by 600 points
        // and a screen of 1600 by 1200 pixels, point (100, 100) becomes (200, 1000). Without a
        // usable window size the scale stays 1.
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::width()) / static_cast<float>(w);
            scaleY = static_cast<float>(Screen::height()) / static_cast<float>(h);
        }
    }
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(Screen::height()) - static_cast<float>(y) * scaleY};
}

// SDL gives fingers as fractions from the top left: y 0.25 on a screen 1000 high becomes 750.
Vector2 FromNormalized(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// The index fits both touches and touchPointers; -1 when the pointer has no touch.
int FindTouch(const InputState& state, std::int64_t pointer) {
    for (std::size_t i = 0; i < state.touchPointers.size(); ++i) {
        if (state.touchPointers[i] == pointer) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// With ids 0 and 2 in use the next touch gets 1. A touch that ended this frame keeps its id until
// the next Update removes it. The loop ends because the list is finite.
int LowestFreeFingerId(const InputState& state) {
    for (int id = 0;; ++id) {
        const bool isTaken = std::any_of(state.touches.begin(), state.touches.end(),
                                         [id](const Touch& touch) { return touch.fingerId == id; });
        if (!isTaken) {
            return id;
        }
    }
}

// A pointer has at most one touch, so a down for one already listed is ignored.
void TouchDown(InputState& state, std::int64_t pointer, Vector2 position) {
    if (FindTouch(state, pointer) >= 0) {
        return;
    }
    Touch touch;
    touch.fingerId = LowestFreeFingerId(state);
    touch.position = touch.rawPosition = position;
    touch.phase = TouchPhase::Began;
    state.touches.push_back(touch);
    state.touchPointers.push_back(pointer);
}

void TouchMove(InputState& state, std::int64_t pointer, Vector2 position) {
    const int index = FindTouch(state, pointer);
    if (index < 0) {
        return;
    }
    Touch& touch = state.touches[static_cast<std::size_t>(index)];
    // Adds up over the frame: moves from 10 to 14 to 19 leave a delta of 9, not 5.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    // A touch that began this frame stays Began even if it moves, so its first phase is not lost.
    if (touch.phase == TouchPhase::Stationary) {
        touch.phase = TouchPhase::Moved;
    }
}

void TouchUp(InputState& state, std::int64_t pointer, Vector2 position) {
    const int index = FindTouch(state, pointer);
    if (index < 0) {
        return;
    }
    // The lift can come at a new place; moving first puts that last stretch into the delta. The
    // touch then stays listed as Ended until the next Update.
    TouchMove(state, pointer, position);
    state.touches[static_cast<std::size_t>(index)].phase = TouchPhase::Ended;
}

// The events that end a touch: a finger up, or a left button up from a real mouse.
bool IsLift(const QueuedEvent& event) {
    return event.kind == EventKind::FingerUp ||
           (event.kind == EventKind::MouseUp && event.button == 0 && !event.isFromFinger);
}

// Tells which events may be held back to a later frame. Keys, scrolling and mouse events made from
// a finger are not among them.
bool IsPointerEvent(const QueuedEvent& event) {
    switch (event.kind) {
    case EventKind::FingerDown:
    case EventKind::FingerMove:
    case EventKind::FingerUp:
        return true;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
        return !event.isFromFinger;
    default:
        return false;
    }
}

void Apply(InputState& state, const QueuedEvent& event) {
    switch (event.kind) {
    case EventKind::KeyDown:
        // Reacts to a change alone: a second down while the key is held raises no new down flag. A
        // down and an up in one batch set both flags and leave held false.
        if (const int k = KeyIndex(event.key); k >= 0 && !state.held[k]) {
            state.held[k] = true;
            state.down[k] = true;
        }
        break;
    case EventKind::KeyUp:
        if (const int k = KeyIndex(event.key); k >= 0 && state.held[k]) {
            state.held[k] = false;
            state.up[k] = true;
        }
        break;
    case EventKind::MouseMove:
        state.mouse = event.position;
        // Hovering makes no touch; the mouse's touch exists while the left button is held.
        if (!event.isFromFinger && state.mouseHeld[0]) {
            TouchMove(state, kMousePointer, event.position);
        }
        break;
    case EventKind::MouseDown:
        state.mouse = event.position;
        if (event.button >= 0 && event.button < kMouseButtons && !state.mouseHeld[event.button]) {
            state.mouseHeld[event.button] = true;
            state.mouseDown[event.button] = true;
            // A mouse event made from a finger sets the button but adds no touch, as the finger's
            // own event already did; otherwise one press would count as two touches.
            if (event.button == 0 && !event.isFromFinger) {
                TouchDown(state, kMousePointer, event.position);
            }
        }
        break;
    case EventKind::MouseUp:
        state.mouse = event.position;
        // An up without a matching down, such as one arriving after Reset, changes nothing but the
        // mouse position.
        if (event.button >= 0 && event.button < kMouseButtons && state.mouseHeld[event.button]) {
            state.mouseHeld[event.button] = false;
            state.mouseUp[event.button] = true;
            if (event.button == 0 && !event.isFromFinger) {
                TouchUp(state, kMousePointer, event.position);
            }
        }
        break;
    case EventKind::Scroll:
        // Summed, so several wheel events in one frame are not lost.
        state.scroll += event.position;
        break;
    case EventKind::FingerDown:
        TouchDown(state, event.pointer, event.position);
        break;
    case EventKind::FingerMove:
        TouchMove(state, event.pointer, event.position);
        break;
    case EventKind::FingerUp:
        TouchUp(state, event.pointer, event.position);
        break;
    }
}

// Axis units per second: from 0 to full takes a third of a second. Sensitivity applies while a key
// is held, gravity once none is.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr float kMouseAxisScale = 0.1f;

// Opposite keys cancel to 0, and two keys for the same side still give 1. The keys index held
// without a range check, so pass named keys and no outside value.
float KeyAxis(const InputState& state, KeyCode negative, KeyCode negativeAlt, KeyCode positive,
              KeyCode positiveAlt) {
    auto held = [&](KeyCode key) { return state.held[static_cast<std::size_t>(key)]; };
    return (held(positive) || held(positiveAlt) ? 1.0f : 0.0f) -
           (held(negative) || held(negativeAlt) ? 1.0f : 0.0f);
}

// Moves a smoothed axis one frame towards the keys' raw value.
float SmoothAxis(float current, float raw, float dt) {
    if (raw == 0.0f) {
        return Mathf::MoveTowards(current, 0.0f, kAxisGravity * dt);
    }
    // Turning round starts from the centre: at 0.8 with the other key pressed and dt 0.1 the axis
    // goes to 0 and then to -0.3 in the same frame, instead of sliding back through 0.5.
    if (current != 0.0f && (current > 0.0f) != (raw > 0.0f)) {
        current = 0.0f;
    }
    return Mathf::MoveTowards(current, raw, kAxisSensitivity * dt);
}

// All mouse buttons and moves share one pointer, so holding back a lift also holds back the mouse
// events behind it.
std::int64_t PointerOf(const QueuedEvent& event) {
    return event.kind == EventKind::FingerDown || event.kind == EventKind::FingerMove ||
                   event.kind == EventKind::FingerUp
               ? event.pointer
               : kMousePointer;
}

void Queue(QueuedEvent event) {
    State().queue.push_back(event);
}

} // namespace

// A key outside the table reads false here and in the two calls below.
bool Input::GetKey(KeyCode key) {
    const int k = KeyIndex(key);
    return k >= 0 && State().held[k];
}
bool Input::GetKeyDown(KeyCode key) {
    const int k = KeyIndex(key);
    return k >= 0 && State().down[k];
}
bool Input::GetKeyUp(KeyCode key) {
    const int k = KeyIndex(key);
    return k >= 0 && State().up[k];
}
// Mouse buttons count as keys, here and in anyKeyDown.
bool Input::anyKey() {
    const InputState& s = State();
    return std::find(s.held.begin(), s.held.end(), true) != s.held.end() ||
           std::find(s.mouseHeld.begin(), s.mouseHeld.end(), true) != s.mouseHeld.end();
}
bool Input::anyKeyDown() {
    const InputState& s = State();
    return std::find(s.down.begin(), s.down.end(), true) != s.down.end() ||
           std::find(s.mouseDown.begin(), s.mouseDown.end(), true) != s.mouseDown.end();
}

// 0 is left, 1 right and 2 middle; any other number reads false.
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtons && State().mouseHeld[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && State().mouseDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && State().mouseUp[static_cast<std::size_t>(button)];
}
Vector3 Input::mousePosition() {
    return Vector3(State().mouse);
}
Vector2 Input::mouseScrollDelta() {
    return State().scroll;
}

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

// A bad index logs an error and gives a touch already marked Ended, which a caller that follows
// phases will drop.
Touch Input::GetTouch(int index) {
    const InputState& state = State();
    if (index < 0 || index >= static_cast<int>(state.touches.size())) {
        Debug::LogError(fmt::format("Input: touch index {} out of range (touchCount={}); no touch", index,
                                    state.touches.size()));
        Touch none;
        none.phase = TouchPhase::Ended;
        return none;
    }
    return state.touches[static_cast<std::size_t>(index)];
}

// The live list, not a copy: the next Update erases ended touches from it, so keep no element
// pointers across frames.
const std::vector<Touch>& Input::touches() {
    return State().touches;
}

// Translates and queues; no state that the getters read changes here.
void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, since a held key is tracked from its first down.
        if (event.key.repeat != 0) {
            return;
        }
        const KeyCode key = KeyCodeFromSdl(event.key.keysym.sym);
        if (key != KeyCode::None) {
            Queue(MakeEvent(event.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp, key));
        }
        return;
    }
    case SDL_MOUSEMOTION: {
        QueuedEvent queued = MakeEvent(EventKind::MouseMove);
        queued.position = FromWindowPoint(event.motion.x, event.motion.y);
        // SDL marks mouse events that it made from a touch with this id.
        queued.isFromFinger = event.motion.which == SDL_TOUCH_MOUSEID;
        Queue(queued);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonFromSdl(event.button.button);
        if (button < 0) {
            return;
        }
        QueuedEvent queued =
            MakeEvent(event.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp);
        queued.button = button;
        queued.position = FromWindowPoint(event.button.x, event.button.y);
        queued.isFromFinger = event.button.which == SDL_TOUCH_MOUSEID;
        Queue(queued);
        return;
    }
    case SDL_MOUSEWHEEL: {
        QueuedEvent queued = MakeEvent(EventKind::Scroll);
        // A flipped wheel reports its values reversed, so the sign is turned back.
        const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        queued.position = Vector2(event.wheel.preciseX, event.wheel.preciseY) * sign;
        Queue(queued);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return; // made from the mouse, which is already a touch
        }
        QueuedEvent queued = MakeEvent(event.type == SDL_FINGERDOWN ? EventKind::FingerDown
                                       : event.type == SDL_FINGERUP ? EventKind::FingerUp
                                                                    : EventKind::FingerMove);
        // Folds the device and finger numbers into one key, keeping equal finger numbers on two
        // devices apart: device 1 finger 2 gives 1000005, device 2 finger 2 gives 2000008.
        queued.pointer = static_cast<std::int64_t>(event.tfinger.touchId) * 1000003 +
                         static_cast<std::int64_t>(event.tfinger.fingerId);
        queued.position = FromNormalized(event.tfinger.x, event.tfinger.y);
        Queue(queued);
        return;
    }
    default:
        return;
    }
}

// The order matters: last frame's flags and ended touches go first, then the queue is applied,
// then the axes are computed from the keys as they now stand.
void Input::Update() {
    InputState& state = State();
    state.down.fill(false);
    state.up.fill(false);
    state.mouseDown.fill(false);
    state.mouseUp.fill(false);
    state.scroll = Vector2::zero();
    // Runs backwards so that an erase does not shift entries still to be checked. The touches
    // removed here have been readable as Ended for a frame.
    for (std::size_t i = state.touches.size(); i-- > 0;) {
        const TouchPhase phase = state.touches[i].phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            state.touches.erase(state.touches.begin() + static_cast<std::ptrdiff_t>(i));
            state.touchPointers.erase(state.touchPointers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Surviving touches count as still until a move in this batch says otherwise.
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::zero();
    }
    std::vector<QueuedEvent> events;
    // Emptying the queue first lets the loop push held-back events into it again, where they stand
    // ahead of whatever arrives later.
    events.swap(state.queue);
    std::set<std::int64_t> heldBack;
    for (const QueuedEvent& event : events) {
        if (IsPointerEvent(event)) {
            const std::int64_t pointer = PointerOf(event);
            const int index = FindTouch(state, pointer);
            // Finger down, move and up in one batch: the first two are applied and the up waits,
            // so the game sees Began now and Ended next frame. Applied at once, the phase would go
            // straight to Ended and Began would not be seen. A touch from an earlier frame is
            // Stationary or Moved here, so its lift passes.
            const bool isLiftOfNewTouch =
                IsLift(event) && index >= 0 &&
                state.touches[static_cast<std::size_t>(index)].phase == TouchPhase::Began;
            if (heldBack.count(pointer) || isLiftOfNewTouch) {
                // This pointer's later events wait for the next frame, in order.
                heldBack.insert(pointer);
                state.queue.push_back(event);
                continue;
            }
        }
        Apply(state, event);
    }
    // Measured from one Update to the next, so several moves in a batch give one combined delta.
    state.mouseDelta = state.mouse - state.previousMouse;
    state.previousMouse = state.mouse;
    // Unscaled time, so the axes keep responding when game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    state.horizontal =
        SmoothAxis(state.horizontal,
                   KeyAxis(state, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D), dt);
    state.vertical = SmoothAxis(
        state.vertical, KeyAxis(state, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W), dt);
}

// Key axes give -1, 0 or 1 without smoothing. Mouse and wheel axes are this frame's movement times
// 0.1: 20 pixels read as 2.
float Input::GetAxisRaw(const std::string& axisName) {
    InputState& state = State();
    if (axisName == "Horizontal") {
        return KeyAxis(state, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    }
    if (axisName == "Vertical") {
        return KeyAxis(state, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    }
    if (axisName == "Mouse X")
        return state.mouseDelta.x * kMouseAxisScale;
    if (axisName == "Mouse Y")
        return state.mouseDelta.y * kMouseAxisScale;
    if (axisName == "Mouse ScrollWheel")
        return state.scroll.y * kMouseAxisScale;
    // insert reports true the first time a name is seen, and that is when the error is logged.
    if (state.unknownAxes.insert(axisName).second) {
        Debug::LogError(fmt::format("Input: no axis named '{}'; it reads 0", axisName));
    }
    return 0.0f;
}

// Just the two key axes have smoothed values; other names, unknown ones included, go through
// GetAxisRaw.
float Input::GetAxis(const std::string& axisName) {
    if (axisName == "Horizontal")
        return State().horizontal;
    if (axisName == "Vertical")
        return State().vertical;
    return GetAxisRaw(axisName);
}

// Drops held keys, touches, axes and events still queued. The installed flag is kept, because the
// handler and the loop system are not removed here and a later Install would add them twice.
void Input::Reset() {
    const bool wasInstalled = State().isInstalled;
    State() = InputState{};
    State().isInstalled = wasInstalled;
}

// Safe to call again: the flag turns every call after the first into nothing.
void Input::Install() {
    InputState& state = State();
    if (state.isInstalled) {
        return;
    }
    state.isInstalled = true;
    Window::AddEventHandler([](const SDL_Event& event) { Input::HandleEvent(event); });
    PlayerLoop::AddSystem(LoopPhase::PreUpdate, "Input", [] { Input::Update(); });
    ResetHooks::Register("Input", [] { Input::Reset(); });
}

// Joins the same queue as window events and takes effect at the next Update. Pair it with
// InjectKeyUp, or the key stays held.
void Input::InjectKeyDown(KeyCode key) {
    Queue(MakeEvent(EventKind::KeyDown, key));
}
void Input::InjectKeyUp(KeyCode key) {
    Queue(MakeEvent(EventKind::KeyUp, key));
}

// Takes screen pixels with y up, as the queue stores them; no window scaling is applied to
// injected positions.
void Input::InjectMouseMove(Vector2 position) {
    QueuedEvent event = MakeEvent(EventKind::MouseMove);
    event.position = position;
    Queue(event);
}

// Uses the game's button numbers, not SDL's. It counts as a real mouse, so the left button also
// makes a touch.
void Input::InjectMouseButton(int button, bool isDown, Vector2 position) {
    QueuedEvent event = MakeEvent(isDown ? EventKind::MouseDown : EventKind::MouseUp);
    event.button = button;
    event.position = position;
    Queue(event);
}

// The delta travels in the event's position field and is used as given.
void Input::InjectScroll(Vector2 delta) {
    QueuedEvent event = MakeEvent(EventKind::Scroll);
    event.position = delta;
    Queue(event);
}

// The handle is a number of the caller's choosing that ties down, move and up together. Unlike a
// real finger, for which SDL may add mouse events, this leaves the mouse state alone.
void Input::InjectFingerDown(std::int64_t fingerHandle, Vector2 position) {
    QueuedEvent event = MakeEvent(EventKind::FingerDown);
    event.pointer = fingerHandle;
    event.position = position;
    Queue(event);
}

void Input::InjectFingerMove(std::int64_t fingerHandle, Vector2 position) {
    QueuedEvent event = MakeEvent(EventKind::FingerMove);
    event.pointer = fingerHandle;
    event.position = position;
    Queue(event);
}

// Needs the handle given to the down; a handle without a touch is ignored. If the down is still in
// the same batch, Update delays this lift by a frame.
void Input::InjectFingerUp(std::int64_t fingerHandle, Vector2 position) {
    QueuedEvent event = MakeEvent(EventKind::FingerUp);
    event.pointer = fingerHandle;
    event.position = position;
    Queue(event);
}

} // namespace engine
