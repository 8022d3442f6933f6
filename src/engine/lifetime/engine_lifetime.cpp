#include "engine/lifetime/engine_state.h"
#include "engine/loop/player_loop.h"

#include <vector>

namespace {

#define RINGSTEP_ENTRY(name) engine::LifetimeEntry{#name, engine_state::Reset##name},
const std::vector<engine::LifetimeEntry> kEngineState = {RINGSTEP_ENGINE_STATE(RINGSTEP_ENTRY)};
#undef RINGSTEP_ENTRY

// Linked as an object into every program and test, so the list is in place
// before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Engine, "engine", kEngineState);

} // namespace
