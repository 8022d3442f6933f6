#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

namespace {

#define RINGSTEP_LIFETIME_NS toolkit_state

// Linked as an object into every program and test that uses the toolkit, so
// the list is in place before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Toolkit, "toolkit",
                                                          {RINGSTEP_TOOLKIT_STATE(RINGSTEP_LIFETIME_ENTRY)});

} // namespace
