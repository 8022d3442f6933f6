#pragma once

#include "engine/objects/behaviour.h"

// Marks the object whose pose opens a level's cut-scene: the cut-scene takes
// the first active one it finds in the loaded scenes (LevelCutscene::addcam)
// and the game camera starts from its local position.
class ShotCamera : public engine::Behaviour {};
