/*
 * Dresses and turns one tube segment. Changing the skin first fetches the renderers and mesh
 * filters from the segment's children by position, then reads one row of the skin table held by
 * the game configuration and applies it to whichever parts were found. Turning uses none of that
 * state and needs no earlier call.
 */
#include "game/play/line_controller.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include "game/config/game_config.h"
#include "toolkit/general/field_registry.h"

#include <string>

// The tube segment's authored value, for reflection-based copies.
const Varnel::FieldRegistry::Declaration<LineController> kLineControllerFields(
    "LineController",
    {Varnel::FieldRegistry::Field("rotationCorrect", &LineController::rotationCorrect, "int")});

namespace {
constexpr float kGlow = 1000.0f;

// A missing child and a child without the component both give null, so callers test the result
// rather than the child. The parent itself must not be null.
template <class T> T* ChildComponent(const engine::Transform* parent, int index) {
    const engine::Transform* child = parent->GetChild(index);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}
} // namespace

// Validity is tested before Instance() is called. The returned pointer is borrowed from the
// configuration, so use it at once and do not keep it.
const SplineSkinData* LineController::_skinData() {
    if (!GameConfig::IsInstanceValid()) {
        return nullptr;
    }
    return GameConfig::Instance()->SplineSkinData.get();
}

void LineController::RotateLine(int rot) {
    const engine::Vector3 angles = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles(engine::Vector3(angles.x, angles.y, static_cast<float>(rot)));
}

void LineController::SetSplineSkinID(int splineSkinID) {
    engine::Debug::LogError("<color=green> Set Skin ống, ID: " + std::to_string(splineSkinID) + "</color>");
    // The children are looked up again on each call and before the id is checked, so these
    // references are refreshed even when the skin is refused. Reordering the children would dress
    // the wrong part.
    _splineMeshRenderer = ChildComponent<engine::MeshRenderer>(transform(), 0);
    _startSkinMeshRenderer = ChildComponent<engine::MeshRenderer>(transform(), 1);
    _endSkinMeshRenderer = ChildComponent<engine::MeshRenderer>(transform(), 2);
    _startSkinMesh = ChildComponent<engine::MeshFilter>(transform(), 1);
    _endSkinMesh = ChildComponent<engine::MeshFilter>(transform(), 2);
    const SplineSkinData* table = _skinData();
    // The negative test must come before the cast to size_t below. A table of 5 skins accepts ids
    // 0 to 4.
    if (table == nullptr || splineSkinID < 0 || splineSkinID >= static_cast<int>(table->skinData.size())) {
        engine::Debug::LogError("LineController: no tube skin " + std::to_string(splineSkinID) +
                                " (segment '" + gameObject()->name + "'); skin left as it was");
        return;
    }
    const SplineSkinData::SkinData& skin = table->skinData[static_cast<size_t>(splineSkinID)];
    if (engine::MeshRenderer* body = _splineMeshRenderer.Get()) {
        // The body keeps its material and only its emission changes: a red of 0.2 in the skin is
        // sent as 200.
        body->material()->SetColor(engine::Material::kEmission_Color, skin.skinColor * kGlow);
    }
    // Material and mesh are applied independently, so a skin lacking one still sets the other, and
    // a cap keeps what it had for the missing part.
    const std::shared_ptr<engine::Material> material = skin.skinMaterial.Get();
    const std::shared_ptr<engine::Mesh> mesh = skin.skinMesh.Get();
    for (engine::MeshRenderer* cap : {_startSkinMeshRenderer.Get(), _endSkinMeshRenderer.Get()}) {
        if (cap != nullptr && material) {
            cap->SetSharedMaterial(material);
        }
    }
    for (engine::MeshFilter* cap : {_startSkinMesh.Get(), _endSkinMesh.Get()}) {
        if (cap != nullptr && mesh) {
            cap->sharedMesh = mesh;
        }
    }
}
