#include "ads/lifetime/ads_lifetime.h"

#include "engine/loop/player_loop.h"

#include <vector>

namespace {

#define RINGSTEP_ENTRY(name) engine::LifetimeEntry{#name, ads_lifetime::Reset##name},
const std::vector<engine::LifetimeEntry> kAdsState = {RINGSTEP_ADS_STATE(RINGSTEP_ENTRY)};
#undef RINGSTEP_ENTRY

// Linked as an object into every program and test that uses the ads, so the
// list is in place before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Ads, "ads", kAdsState);

} // namespace
