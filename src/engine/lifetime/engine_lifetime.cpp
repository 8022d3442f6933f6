#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"

namespace {

#define RINGSTEP_LIFETIME_NS engine_state

// Linked as an object into every program and test, so the list is in place
// before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Engine, "engine",
                                                          {RINGSTEP_ENGINE_STATE(RINGSTEP_LIFETIME_ENTRY)});

} // namespace
