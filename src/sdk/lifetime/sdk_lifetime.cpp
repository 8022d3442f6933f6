#include "engine/loop/player_loop.h"

#include "sdk/lifetime/sdk_state.h"

#include <vector>

namespace {

#define RINGSTEP_ENTRY(name) engine::LifetimeEntry{#name, sdk_state::Reset##name},
const std::vector<engine::LifetimeEntry> kSdkState = {RINGSTEP_SDK_STATE(RINGSTEP_ENTRY)};
#undef RINGSTEP_ENTRY

// Linked as an object into every program and test that uses the services SDK, so
// the list is in place before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Sdk, "sdk", kSdkState);

} // namespace
