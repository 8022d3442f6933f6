#pragma once

#include <SDL2/SDL_keycode.h>

#include <string_view>

namespace engine {

// Keys by what is printed on them (the keyboard layout decides), as the game
// names them. The phone's back button arrives as Escape.
enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count,
};

// KeyCode::None for keys the game has no name for.
KeyCode KeyCodeFromSdl(SDL_Keycode key);
// SDLK_UNKNOWN for None and Count.
SDL_Keycode SdlFromKeyCode(KeyCode key);
// The key of that name as written here ("Escape", "Z", "F11", "Alpha5";
// a single letter or digit also names its key), or None.
KeyCode KeyCodeFromName(std::string_view name);

} // namespace engine
