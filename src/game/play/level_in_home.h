#pragma once

#include "engine/objects/behaviour.h"

// Marks the level object of the home screen, which the home screens switch
// back on when they close.
class LevelInHome : public engine::Behaviour {};
