#include "engine/loop/player_loop.h"

#include "sdk/lifetime/sdk_state.h"

namespace {

#define RINGSTEP_LIFETIME_NS sdk_state

// Linked as an object into every program and test that uses the services SDK, so
// the list is in place before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Sdk, "sdk",
                                                          {RINGSTEP_SDK_STATE(RINGSTEP_LIFETIME_ENTRY)});

} // namespace
