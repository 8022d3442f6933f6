/*
 * Searches the loaded scenes for a shot camera and keeps its game object for the cut-scene.
 */
#include "game/play/level_cutscene.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"

#include "game/play/shot_camera.h"

bool LevelCutscene::addcam() {
    ShotCamera* shot = engine::FindObjectOfType<ShotCamera>();
    if (shot == nullptr) {
        // Drops any object kept by an earlier call, so a failed search leaves no stale camera.
        camshot = nullptr;
        engine::Debug::LogError("Cutscene: no shot camera in the loaded scenes (cut-scene '" +
                                gameObject()->name + "'); it opens without a shot");
        return false;
    }
    camshot = shot->gameObject();
    return true;
}
