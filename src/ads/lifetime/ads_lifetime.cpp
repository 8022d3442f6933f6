#include "ads/lifetime/ads_lifetime.h"

#include "engine/loop/player_loop.h"

namespace {

#define RINGSTEP_LIFETIME_NS ads_lifetime

// Linked as an object into every program and test that uses the ads, so the
// list is in place before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Ads, "ads",
                                                          {RINGSTEP_ADS_STATE(RINGSTEP_LIFETIME_ENTRY)});

} // namespace
