#pragma once

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, or the mouse while its left button is held.
// Positions are screen pixels from the bottom-left corner, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;   // where the touch began
    Vector2 deltaPosition; // since the previous frame
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// The player's input as seen by one frame. Events arriving during a frame
// (from the window's event pump, or injected by tests and tools through the
// same queue) take effect at the next Update, which the frame loop runs in its
// pre-update phase; from then until the next Update every query answers the
// same. Main thread only.
//
// Touches: each finger gets the lowest free fingerId from 0; the mouse's left
// button held down is a touch too (mouse events that SDL makes from fingers
// are not counted twice). A touch is Began in the frame it lands and Ended in
// the frame it lifts, also when both happen between two frames (the lift is
// then held back one frame), so a quick tap is never lost.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels from the bottom-left corner; z is 0.
    static Vector3 mousePosition();
    // Wheel steps this frame; y positive away from the player.
    static Vector2 mouseScrollDelta();

    // Named axes, -1..1: "Horizontal" (left/right arrows, A/D) and "Vertical"
    // (up/down arrows, W/S) move towards the keys' direction at 3 per second
    // and back to 0 at 3 per second (reversing snaps through 0 first);
    // "Mouse X"/"Mouse Y" are the mouse's movement this frame and
    // "Mouse ScrollWheel" the wheel's, both times 0.1. GetAxisRaw gives the
    // unsmoothed value. An unknown name logs an error once and reads 0.
    static float GetAxis(const std::string& axisName);
    static float GetAxisRaw(const std::string& axisName);

    static int touchCount();
    // Out-of-range index: logs an error and returns an Ended touch at the origin.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    // Plumbing: the window forwards its events here; the frame loop calls Update.
    static void HandleEvent(const SDL_Event& event);
    static void Update();
    // Forgets every key, button and touch (a new test world, focus lost).
    static void Reset();
    // Registers HandleEvent with the window's event pump and Update with the
    // frame loop's pre-update phase, once; later calls do nothing.
    static void Install();

    // Headless and tool injection, positions in screen pixels from the
    // bottom-left corner. They travel the same queue as the window's events.
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectMouseMove(Vector2 position);
    static void InjectMouseButton(int button, bool isDown, Vector2 position);
    static void InjectScroll(Vector2 delta);
    // fingerHandle is the device's own finger number (any value, kept while
    // the finger is down); the touch gets the lowest free fingerId.
    static void InjectFingerDown(std::int64_t fingerHandle, Vector2 position);
    static void InjectFingerMove(std::int64_t fingerHandle, Vector2 position);
    static void InjectFingerUp(std::int64_t fingerHandle, Vector2 position);
};

} // namespace engine
