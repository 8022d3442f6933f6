#pragma once

#include "engine/camera/cutscene.h"
#include "engine/objects/ref.h"

namespace engine {
class GameObject;
}

// A level's camera cut-scene: the engine's cut-scene plus the shot it opens
// on. Main thread only.
class LevelCutscene : public engine::Cutscene {
public:
    // The object of the shot camera found by addcam; none until then, or when
    // the scenes hold no shot camera.
    engine::Ref<engine::GameObject> camshot;

    // Takes the first active ShotCamera of the loaded scenes as camshot. With
    // none, logs an error, leaves camshot none and returns false.
    bool addcam();
};
