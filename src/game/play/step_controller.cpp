/*
 * Gives a step its look, either by putting a material on the model in use or by choosing another
 * model first. The choice is stored in meshModel, so a later material change reaches the model
 * that is showing.
 */
#include "game/play/step_controller.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <string>

void StepController::SetUp(const std::shared_ptr<engine::Material>& mat) {
    if (engine::MeshRenderer* model = meshModel.Get()) {
        model->SetSharedMaterial(mat);
    }
}

void StepController::SetUp1(int meshIndex, const std::shared_ptr<engine::Material>& material) {
    const int n = static_cast<int>(listMeshModel.size());
    // An empty slot is refused like an id out of range, before anything is moved or hidden, so
    // chosen below is not null.
    if (meshIndex < 0 || meshIndex >= n || !listMeshModel[static_cast<size_t>(meshIndex)]) {
        engine::Debug::LogError("StepController: no step model " + std::to_string(meshIndex) + " (step '" +
                                gameObject()->name + "' has " + std::to_string(n) + "); step left as it was");
        return;
    }
    const int c = transform()->childCount();
    for (int i = 0; i < n; ++i) {
        if (engine::MeshRenderer* model = listMeshModel[static_cast<size_t>(i)].Get()) {
            // Models go to the back in reverse order: with 4 children and 3 models, they are sent
            // to places 3, 2 and 1. The chosen one is hidden here too, then shown again and moved
            // to the front after the loop.
            model->transform()->SetSiblingIndex(c - 1 - i);
            model->gameObject()->SetActive(false);
        }
    }
    engine::MeshRenderer* chosen = listMeshModel[static_cast<size_t>(meshIndex)].Get();
    chosen->gameObject()->SetActive(true);
    chosen->transform()->SetSiblingIndex(0);
    chosen->SetSharedMaterial(material);
    meshModel = chosen;
}
