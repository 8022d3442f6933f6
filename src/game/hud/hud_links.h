#pragma once

#include "engine/math/vector.h"

#include "game/play/play_rules.h"

struct PlayLinks;

// How a level reaches the play screen. ConnectHud fills a level's links
// with these, so the play scene wires a level in one call.
namespace HudLinks {

// Fills the heads-up display's part of links: score and its maximum, the
// song start, the life icons, the pause, and the feedback of each tap and
// expired ring (label, combo counter). The tutorial, revive and skin links
// are left as they are.
void ConnectHud(PlayLinks& links);

// A judged tap at a ring: its label rises from one unit above the ring and a
// Perfect shows the combo (the count after the tap).
void ShowTapResult(TapResult result, engine::Vector3 ringPosition, int combo);
// The Perfect, Great or Miss label one unit above a ring.
void ShowLabel(TapResult result, engine::Vector3 ringPosition);
// The life icon at position missOn goes and its animated twin shows.
void LoseLifeIcon(int missOn);
void ResetLifeIcons();

} // namespace HudLinks
