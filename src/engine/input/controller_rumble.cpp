/*
 * Sends rumble through one replaceable backend function. Install points it at SDL, SetBackend at
 * any other function, and Play calls whichever is set. A world reset empties it, so one of the two
 * must be called again before Play does anything.
 */
#include "engine/input/controller_rumble.h"

#include "engine/core/log.h"
#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

ControllerRumble::Backend& Current() {
    static ControllerRumble::Backend backend;
    return backend;
}

// The controller that rumbles, opened on first use and again after it is
// unplugged.
SDL_GameController* OpenController() {
    static SDL_GameController* controller = nullptr;
    // An unplugged controller leaves a non-null handle, which has to be closed before another is
    // opened.
    if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_TRUE)
        return controller;
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            controller = SDL_GameControllerOpen(i);
            if (controller != nullptr)
                break;
        }
    }
    return controller;
}

Uint16 Strength(float value) {
    // Clamped before the cast, since a float outside the range of Uint16 has no defined result:
    // 0.5 gives 32767, 2.0 gives 65535.
    return static_cast<Uint16>(std::clamp(value, 0.0f, 1.0f) * 65535.0f);
}

} // namespace

void ControllerRumble::Install() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Debug::LogWarning(std::string("ControllerRumble: no game-controller support (") + SDL_GetError() +
                          "); haptics stay off");
        return;
    }
    // Looks for the controller at each pulse, so one plugged in later is found. A negative
    // duration becomes 0, as the unsigned cast would make it huge.
    Current() = [](int durationMs, float low, float high) {
        SDL_GameController* controller = OpenController();
        return controller != nullptr &&
               SDL_GameControllerRumble(controller, Strength(low), Strength(high),
                                        static_cast<Uint32>(std::max(0, durationMs))) == 0;
    };
}

void ControllerRumble::SetBackend(Backend backend) {
    Current() = std::move(backend);
}

bool ControllerRumble::Play(int durationMs, float low, float high) {
    const Backend& backend = Current();
    return backend && backend(durationMs, low, high);
}

} // namespace engine

void engine_state::ResetControllerRumble() {
    engine::Current() = nullptr;
}
