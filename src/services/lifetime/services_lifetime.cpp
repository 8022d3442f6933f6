#include "engine/loop/player_loop.h"
#include "services/lifetime/services_state.h"

#include <vector>

namespace {

#define RINGSTEP_ENTRY(name) engine::LifetimeEntry{#name, services_state::Reset##name},
const std::vector<engine::LifetimeEntry> kServicesState = {RINGSTEP_SERVICES_STATE(RINGSTEP_ENTRY)};
#undef RINGSTEP_ENTRY

// Linked as an object into every program and test that uses the services, so
// the list is in place before the first world is made.
const int kRegistered =
    engine::ResetHooks::RegisterLayer(engine::LayerRank::Services, "services", kServicesState);

} // namespace
