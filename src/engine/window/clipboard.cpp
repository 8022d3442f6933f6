/*
 * Moves clipboard text to and from the desktop while SDL's video subsystem is up, and otherwise
 * keeps it in one process-wide string.
 */
#include "engine/window/clipboard.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace engine {
namespace {

std::string& ProcessText() {
    static std::string text;
    return text;
}

} // namespace

void Clipboard::SetText(const std::string& text) {
    ProcessText() = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0) {
        Debug::LogWarning(std::string("Clipboard: the desktop refused the text (") + SDL_GetError() +
                          "); kept in the game only");
    }
}

std::string Clipboard::GetText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return ProcessText();
    }
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    // SDL_GetClipboardText hands over memory that the caller must release with SDL_free, which
    // accepts null.
    SDL_free(text);
    return copy;
}

} // namespace engine
