#pragma once

// Registers the player state with the lower layers that read it through
// interfaces of their own: the save engine's record host, the toolkit's sound
// and vibration settings, and the analytics events' player values. Each of
// them reaches the registered GameData on every call, so none outlives it.
// GameData calls this when it wins its registration.
void RegisterGameDataLinks();
