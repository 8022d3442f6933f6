#include "game/lifetime/game_lifetime.h"

#include "engine/loop/player_loop.h"

namespace {

#define RINGSTEP_LIFETIME_NS game_lifetime

// Linked as an object into every program and test that uses the game, so the
// list is in place before the first world is made.
const int kRegistered = engine::ResetHooks::RegisterLayer(engine::LayerRank::Game, "game",
                                                          {RINGSTEP_GAME_STATE(RINGSTEP_LIFETIME_ENTRY)});

} // namespace
