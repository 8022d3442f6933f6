#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <vector>

namespace {

#define RINGSTEP_ENTRY(name) engine::LifetimeEntry{#name, toolkit_state::Reset##name},
const std::vector<engine::LifetimeEntry> kToolkitState = {RINGSTEP_TOOLKIT_STATE(RINGSTEP_ENTRY)};
#undef RINGSTEP_ENTRY

// Linked as an object into every program and test that uses the toolkit, so
// the list is in place before the first world is made.
const int kRegistered =
    engine::ResetHooks::RegisterLayer(engine::LayerRank::Toolkit, "toolkit", kToolkitState);

} // namespace
