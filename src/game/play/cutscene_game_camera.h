#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"

// Sits on the main camera and sets it up for a cut-scene's opening shot.
class CutsceneGameCamera : public engine::Behaviour {
public:
    // Puts this object at tfMove (world) and gives the main camera a field of
    // view of fiew degrees, both at once: the cut-scene's first frame already
    // shows the shot.
    void InitCam(engine::Vector3 tfMove, float fiew);
};
