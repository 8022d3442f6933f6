/*
 * Passes each reset function to the engine's reset hooks under one shared name.
 */
#include "toolkit/core/singleton_component.h"

#include "engine/loop/player_loop.h"

namespace detail_singleton {

void ResetWithWorld(void (*reset)()) {
    engine::ResetHooks::Register("SingletonComponent", reset);
}

} // namespace detail_singleton
