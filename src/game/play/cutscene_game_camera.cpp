/*
 * Moves this object to the opening shot, then sets the field of view when a main camera exists.
 */
#include "game/play/cutscene_game_camera.h"

#include "engine/objects/transform.h"
#include "engine/render/camera.h"

void CutsceneGameCamera::InitCam(engine::Vector3 tfMove, float fiew) {
    transform()->SetPosition(tfMove);
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->fieldOfView = fiew;
    }
}
