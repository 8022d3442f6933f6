/*
 * Translates keys between KeyCode, SDL's keycodes and written names. Letters and digits convert by
 * offset, since they form unbroken runs in both numberings; other keys go through a linear search
 * of kNamedKeys, which serves both directions. Names are found by their position in kKeyNames,
 * where the index is the KeyCode value.
 */
#include "engine/input/key_code.h"

#include <iterator>

namespace engine {

namespace {

struct KeyPair {
    KeyCode code;
    SDL_Keycode sdl;
};

// Letters and digits are absent because the offset arithmetic covers them. Any other key added to
// KeyCode needs a row here, or both conversions treat it as unknown.
constexpr KeyPair kNamedKeys[] = {
    {KeyCode::Backspace, SDLK_BACKSPACE},
    {KeyCode::Tab, SDLK_TAB},
    {KeyCode::Return, SDLK_RETURN},
    {KeyCode::Escape, SDLK_ESCAPE},
    {KeyCode::Space, SDLK_SPACE},
    {KeyCode::Delete, SDLK_DELETE},
    {KeyCode::UpArrow, SDLK_UP},
    {KeyCode::DownArrow, SDLK_DOWN},
    {KeyCode::LeftArrow, SDLK_LEFT},
    {KeyCode::RightArrow, SDLK_RIGHT},
    {KeyCode::LeftShift, SDLK_LSHIFT},
    {KeyCode::RightShift, SDLK_RSHIFT},
    {KeyCode::LeftControl, SDLK_LCTRL},
    {KeyCode::RightControl, SDLK_RCTRL},
    {KeyCode::LeftAlt, SDLK_LALT},
    {KeyCode::RightAlt, SDLK_RALT},
    {KeyCode::F1, SDLK_F1},
    {KeyCode::F2, SDLK_F2},
    {KeyCode::F3, SDLK_F3},
    {KeyCode::F4, SDLK_F4},
    {KeyCode::F5, SDLK_F5},
    {KeyCode::F6, SDLK_F6},
    {KeyCode::F7, SDLK_F7},
    {KeyCode::F8, SDLK_F8},
    {KeyCode::F9, SDLK_F9},
    {KeyCode::F10, SDLK_F10},
    {KeyCode::F11, SDLK_F11},
    {KeyCode::F12, SDLK_F12},
};

// In the order of KeyCode, None first and Count left out.
constexpr std::string_view kKeyNames[] = {
    "None",    "Backspace", "Tab",       "Return",    "Escape",     "Space",       "Delete",
    "Alpha0",  "Alpha1",    "Alpha2",    "Alpha3",    "Alpha4",     "Alpha5",      "Alpha6",
    "Alpha7",  "Alpha8",    "Alpha9",    "A",         "B",          "C",           "D",
    "E",       "F",         "G",         "H",         "I",          "J",           "K",
    "L",       "M",         "N",         "O",         "P",          "Q",           "R",
    "S",       "T",         "U",         "V",         "W",          "X",           "Y",
    "Z",       "UpArrow",   "DownArrow", "LeftArrow", "RightArrow", "F1",          "F2",
    "F3",      "F4",        "F5",        "F6",        "F7",         "F8",          "F9",
    "F10",     "F11",       "F12",       "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt",
};
// Compares counts only: a missing name stops the build, but two names in swapped order would still
// compile and give each other's key.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(KeyCode::Count));

} // namespace

// A lone digit is mapped by offset, "7" to Alpha0 + 7; a lone letter is itself a table entry.
// Matching is case-sensitive, so "z" gives None.
KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    for (std::size_t i = 1; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) {
            return static_cast<KeyCode>(i);
        }
    }
    return KeyCode::None;
}

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    // One-way: SdlFromKeyCode turns Escape into SDLK_ESCAPE, so the back key does not survive a
    // round trip.
    if (key == SDLK_AC_BACK) {
        return KeyCode::Escape;
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.sdl == key) {
            return pair.code;
        }
    }
    return KeyCode::None;
}

// C is A + 2 and so gives SDLK_a + 2, SDLK_c. None and Count lie outside both runs and have no
// row, so they reach the last return.
SDL_Keycode SdlFromKeyCode(KeyCode key) {
    const int value = static_cast<int>(key);
    if (value >= static_cast<int>(KeyCode::A) && value <= static_cast<int>(KeyCode::Z)) {
        return SDLK_a + (value - static_cast<int>(KeyCode::A));
    }
    if (value >= static_cast<int>(KeyCode::Alpha0) && value <= static_cast<int>(KeyCode::Alpha9)) {
        return SDLK_0 + (value - static_cast<int>(KeyCode::Alpha0));
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.code == key) {
            return pair.sdl;
        }
    }
    return SDLK_UNKNOWN;
}

} // namespace engine
