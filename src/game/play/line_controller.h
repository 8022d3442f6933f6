#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/scenes/scene.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
} // namespace engine
class SplineSkinData;

// A tube segment between two steps. Its children are, in order, the tube
// body, the start cap and the end cap.
class LineController : public engine::Behaviour {
public:
    int rotationCorrect = 0;
    engine::Ref<engine::MeshRenderer> _startSkinMeshRenderer;
    engine::Ref<engine::MeshRenderer> _endSkinMeshRenderer;
    engine::Ref<engine::MeshRenderer> _splineMeshRenderer;
    engine::Ref<engine::MeshFilter> _startSkinMesh;
    engine::Ref<engine::MeshFilter> _endSkinMesh;
    engine::Scene currentScene;

    // The tube skin table of the content registry, or none.
    static const SplineSkinData* _skinData();

    // Rotation about z to rot degrees, the other two angles kept.
    void RotateLine(int rot);
    // The body glows in the skin's colour; both caps take its mesh and
    // material. An id the table does not hold logs an error and changes nothing.
    void SetSplineSkinID(int splineSkinID);
};
