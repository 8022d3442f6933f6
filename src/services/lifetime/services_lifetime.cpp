#include "engine/loop/player_loop.h"
#include "services/lifetime/services_state.h"

namespace {

#define RINGSTEP_LIFETIME_NS services_state

// Linked as an object into every program and test that uses the services, so
// the list is in place before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Services, "services",
                                                          {RINGSTEP_SERVICES_STATE(RINGSTEP_LIFETIME_ENTRY)});

} // namespace
